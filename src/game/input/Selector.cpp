/*
 * Turns pointer events into picking up, dropping and merging characters, and into sliding the
 * camera along the lanes. A press casts a ray for a character; if it finds one, the release places
 * it through Drop, and if not, a drag feeds Update, which pans the camera. The flags _isDown,
 * _isDragging and _hasSelected tell these two uses apart. Presses and drags are heard from a
 * level's load to its completion, releases from a pick-up or first drag to the next release. The
 * mover follows along through the selected and deselected notifications.
 */
#include "game/input/Selector.h"

#include <algorithm>

#include "core/di/DependencyContainer.h"
#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "game/characters/ICharacter.h"
#include "game/grid/IGridItem.h"
#include "game/grid/IGridSlot.h"
#include "game/input/IInputSystem.h"

namespace Game::Input {

namespace {

using EventSystem::Handler;
namespace Events = EventSystem::Events;

constexpr const char* CHARACTER_LAYER = "Character";
constexpr const char* DEFAULT_LAYER = "Default";

} // namespace

void Selector::Initialize() {
    if (_isInitialized) {
        return;
    }
    auto& container = DependencyInjection::DependencyContainer::Instance();
    if (!_eventBus) {
        _eventBus = container.Resolve<EventSystem::EventBus>();
    }
    if (!_inputSystem) {
        _inputSystem = container.Resolve<IInputSystem>();
    }
    if (_eventBus) {
        _eventBus->Subscribe<Events::OnLevelLoaded>(Handler(this, &Selector::OnLevelLoaded));
        _eventBus->Subscribe<Events::OnLevelCompleted>(Handler(this, &Selector::OnLevelCompleted));
    }
    // Defined before any press is heard, as OnPointerDown builds its mask from this layer.
    Engine::LayerMask::Define(CHARACTER_LAYER);
    _mainCamera = Engine::Camera::Main(GetWorld());
    _isInitialized = true;
}

void Selector::Dispose() {
    if (!_isInitialized) {
        return;
    }
    ListenToPresses(false);
    ListenToRelease(false);
    if (_eventBus) {
        _eventBus->Unsubscribe<Events::OnLevelLoaded>(Handler(this, &Selector::OnLevelLoaded));
        _eventBus->Unsubscribe<Events::OnLevelCompleted>(Handler(this, &Selector::OnLevelCompleted));
    }
    _isInitialized = false;
}

Entities::ICharacter* Selector::Selection() const {
    return _selection.Character.Get();
}

void Selector::SetSelection(Entities::ICharacter* character) {
    _selection = Hold(character);
}

Selector::Held Selector::Hold(Entities::ICharacter* character) {
    Held held;
    held.Character = character;
    // Cross-casts to the character's other sides, done once per pick; either may be null, which is
    // why later steps test Item and Selectable separately. A null character gives three empty
    // references.
    held.Item = dynamic_cast<Entities::IGridItem*>(character);
    held.Selectable = dynamic_cast<Entities::ISelectable*>(character);
    return held;
}

std::vector<Entities::IGridSlot*> Selector::SlotsUnder(Engine::World& world, Engine::Vector3 position) {
    // A box swept straight down finds slots that a single ray from the character's middle could
    // miss near an edge.
    const std::vector<Engine::RaycastHit> hits = world.GetPhysics().BoxCastAll(
        position, DROP_HALF_EXTENTS, Engine::Vector3::Down(), Engine::Quaternion::Identity(), DROP_DISTANCE,
        Engine::LayerMask::GetMask({DEFAULT_LAYER}));
    struct Candidate {
        Entities::IGridSlot* Slot;
        float Distance;
    };
    std::vector<Candidate> candidates;
    for (const Engine::RaycastHit& hit : hits) {
        if (auto* slot = hit.GetGameObject().GetComponent<Entities::IGridSlot>()) {
            // Measured to the slot's own position, not to the hit point, so the slot with the
            // nearest position comes first even if the box touched another sooner.
            candidates.push_back({slot, Engine::Vector3::Distance(position, slot->Transform().Position())});
        }
    }
    // Stable, so slots at equal distance keep the order the physics query gave.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.Distance < b.Distance; });
    std::vector<Entities::IGridSlot*> slots;
    slots.reserve(candidates.size());
    for (const Candidate& candidate : candidates) {
        slots.push_back(candidate.Slot);
    }
    return slots;
}

Entities::IGridSlot* Selector::FindDropSlot(Engine::World& world, Engine::Vector3 position) {
    for (Entities::IGridSlot* slot : SlotsUnder(world, position)) {
        // With a locked slot nearest and an unlocked one next, the second is returned. An occupied
        // slot counts too, since Drop decides on merging.
        if (slot->IsAvailable()) {
            return slot;
        }
    }
    return nullptr;
}

void Selector::DeclareInjections(DependencyInjection::InjectionList& list) {
    list.Add(&_eventBus);
    list.Add(&_inputSystem);
}

void Selector::Update() {
    if (!_panIsAvailable || !_isDragging || !_isDown) {
        return;
    }
    Engine::Camera* camera = _mainCamera.Get();
    if (!camera) {
        return;
    }
    Engine::Transform& view = camera->GetTransform();
    const Engine::Vector3 at = view.Position();
    // A finger going down the screen gives a positive _diff.y and moves the camera forward: from y
    // 500 to 480 it is 20. The difference stays in use each frame until the next drag event or the
    // release.
    float z = at.z + _diff.y * PAN_SPEED * GetWorld().GetTime().DeltaTime();
    if (z < MIN_CAMERA_Z) {
        z = MIN_CAMERA_Z;
    } else {
        z = std::min(z, _maxZ);
    }
    _zValue = z;
    // Sliding runs along z alone; x is set to 0 and the height is kept.
    view.SetPosition({0, at.y, z});
    if (_eventBus) {
        _eventBus->Fire(Events::OnSlideCamera());
    }
}

void Selector::OnDestroy() {
    Dispose();
}

void Selector::OnLevelLoaded(const Events::OnLevelLoaded& event) {
    ListenToPresses(true);
    _currentLevel = event.level;
    _maxZ = event.panLimitZ - PAN_LIMIT_MARGIN;
    // Level 1 is played without sliding; from level 2 on Update may pan.
    _panIsAvailable = event.level > 1;
}

void Selector::OnLevelCompleted() {
    ListenToPresses(false);
    ListenToRelease(false);
    // No release reaches the selector until the next level: a press or a slide in progress ends here, or it would go
    // on sliding the camera in the next level.
    _hasSelected = false;
    _isDown = false;
    _isDragging = false;
    const Held held = _selection;
    if (!held.Character) {
        return;
    }
    // The mover must let go first, or its routine could carry the character off again after
    // ResetPosition.
    _deselected.Invoke();
    if (held.Item) {
        held.Item->ResetPosition();
    }
    if (held.Selectable) {
        held.Selectable->Deselect();
    }
    _selection = {};
}

void Selector::OnPointerDown(const PointerEventArgs& e) {
    // Set before the ray cast because a press that hits no character may still become a slide.
    _isDown = true;
    _lastClickedPos = e.ScreenPosition;
    Engine::RaycastHit hit;
    if (!GetWorld().GetPhysics().Raycast(e.Ray, hit, PICK_DISTANCE, Engine::LayerMask::GetMask({CHARACTER_LAYER}))) {
        return;
    }
    auto* character = hit.GetGameObject().GetComponent<Entities::ICharacter>();
    if (!character) {
        return;
    }
    _selection = Hold(character);
    if (_selection.Selectable) {
        _selection.Selectable->Select();
    }
    _hasSelected = true;
    // Releases are heard from here or from a first drag, so a plain tap on empty ground doesn't
    // reach OnPointerUp.
    ListenToRelease(true);
    _selected.Invoke(_selection.Item);
}

void Selector::OnPointerDrag(const PointerEventArgs& e) {
    // With a character in hand the drag belongs to the mover.
    if (_hasSelected) {
        return;
    }
    ListenToRelease(true);
    if (_isDown) {
        _isDragging = true;
        // Previous minus current position, counted from the last event and not from the press.
        _diff = {_lastClickedPos.x - e.ScreenPosition.x, _lastClickedPos.y - e.ScreenPosition.y, 0};
        _lastClickedPos = e.ScreenPosition;
    } else {
        _isDragging = false;
    }
}

void Selector::OnPointerUp(const PointerEventArgs&) {
    ListenToRelease(false);
    // Sent after slides too, and ahead of the drop, so the mover has stopped before Drop places
    // the character.
    _deselected.Invoke();
    if (!_hasSelected) {
        _isDown = false;
        _isDragging = false;
        return;
    }
    _hasSelected = false;
    const Held held = _selection;
    if (held.Character && held.Item) {
        Drop(held);
    }
    if (_eventBus) {
        _eventBus->Fire(Events::OnSaveLevelState());
    }
    // After the drop's slot change: a character taken off a lane slot calls its miner back at normal speed, which
    // replaces the fast return the slot change started.
    if (held.Character && held.Selectable) {
        held.Selectable->Deselect();
    }
    _selection = {};
}

void Selector::Drop(const Held& held) {
    Entities::IGridItem& dropped = *held.Item;
    // The slot is sought under the place where the character was let go, so this must come before
    // any ResetPosition.
    Entities::IGridSlot* target = FindDropSlot(GetWorld(), dropped.Transform().Position());
    if (!target) {
        dropped.ResetPosition();
        return;
    }
    Entities::IGridItem* standing = target->GridItem();
    if (!standing) {
        // The old slot is looked up and emptied before AddToSlot, while the character still
        // belongs to it.
        if (Entities::IGridSlot* from = dropped.GridSlot()) {
            from->ClearSlot();
        }
        target->AddToSlot(dropped);
        dropped.ResetPosition();
        return;
    }
    // Merging keeps the character that stands there, one level up, and gives up the dropped one. A
    // drop on its own slot gets here with standing and dropped the same, so IsMergeableWith has to
    // be false for a character against itself.
    if (standing->IsMergeableWith(dropped)) {
        standing->LevelUp();
        if (Entities::IGridSlot* from = dropped.GridSlot()) {
            from->ClearSlot();
        }
        held.Character->RecycleTemp();
        return;
    }
    dropped.ResetPosition(); // another level, or its own slot: characters are never swapped
}

void Selector::ListenToPresses(bool listen) {
    // The flag keeps one subscription at a time; a handler added twice would be called twice.
    if (!_inputSystem || listen == _listensToPresses) {
        return;
    }
    if (listen) {
        _inputSystem->SubscribePointerDown(Handler(this, &Selector::OnPointerDown));
        _inputSystem->SubscribePointerDrag(Handler(this, &Selector::OnPointerDrag));
    } else {
        _inputSystem->UnsubscribePointerDown(Handler(this, &Selector::OnPointerDown));
        _inputSystem->UnsubscribePointerDrag(Handler(this, &Selector::OnPointerDrag));
    }
    _listensToPresses = listen;
}

void Selector::ListenToRelease(bool listen) {
    // OnPointerDrag asks for this at every sliding drag event, and the flag turns the repeats into
    // nothing.
    if (!_inputSystem || listen == _listensToRelease) {
        return;
    }
    if (listen) {
        _inputSystem->SubscribePointerUp(Handler(this, &Selector::OnPointerUp));
    } else {
        _inputSystem->UnsubscribePointerUp(Handler(this, &Selector::OnPointerUp));
    }
    _listensToRelease = listen;
}

} // namespace Game::Input
