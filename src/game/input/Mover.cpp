/*
 * Drags the picked-up character under the pointer and tells slots when it comes and goes. The
 * selector's pick-up starts a routine and the drag subscription; OnPointerDrag merely stores the
 * newest ray, and the routine uses it in FollowRay at each fixed step. Release, or disabling the
 * mover, stops the routine and clears the held references. The mover changes the character's
 * position but not its slot; the drop is the selector's work.
 */
#include "game/input/Mover.h"

#include <vector>

#include "core/di/DependencyContainer.h"
#include "core/routines/RoutineController.h"
#include "core/routines/Waits.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "game/grid/IGridItem.h"
#include "game/grid/IGridSlot.h"
#include "game/input/IInputSystem.h"
#include "game/input/Selector.h"

namespace Game::Input {

namespace {

using EventSystem::Handler;

constexpr const char* MOVEMENT_ROUTINE_PREFIX = "movement_routine_";

} // namespace

void Mover::Initialize(Selector& selector) {
    if (!_inputSystem) {
        _inputSystem = DependencyInjection::DependencyContainer::Instance().Resolve<IInputSystem>();
    }
    // Drops the subscriptions to an earlier selector first, so a second Initialize doesn't make
    // each pick-up arrive twice.
    Dispose();
    _selector = &selector;
    selector.SubscribeSelected(Selector::SelectedHandler(this, &Mover::OnSelected));
    selector.SubscribeDeselected(Selector::DeselectedHandler(this, &Mover::OnDeselected));
}

void Mover::Dispose() {
    if (Selector* selector = _selector.Get()) {
        selector->UnsubscribeSelected(Selector::SelectedHandler(this, &Mover::OnSelected));
        selector->UnsubscribeDeselected(Selector::DeselectedHandler(this, &Mover::OnDeselected));
    }
    _selector.Reset();
}

std::string Mover::RoutineKey() const {
    return MOVEMENT_ROUTINE_PREFIX + std::to_string(GetInstanceID());
}

void Mover::DeclareInjections(DependencyInjection::InjectionList& list) {
    list.Add(&_inputSystem);
}

void Mover::OnDisable() {
    StopMoving();
}

void Mover::OnDestroy() {
    Dispose();
}

void Mover::OnSelected(Entities::IGridItem* item) {
    // The selector sends null when the picked character is no IGridItem; there is then nothing to
    // carry.
    if (!item) {
        return;
    }
    _heldItem = item;
    Engine::Transform& transform = item->Transform();
    transform.SetPosition(transform.Position() + Engine::Vector3::Up() * MOVEMENT_Y_OFFSET +
                          Engine::Vector3::Forward() * MOVEMENT_Z_OFFSET);
    if (_inputSystem && !_listensToDrag) {
        _inputSystem->SubscribePointerDrag(Handler(this, &Mover::OnPointerDrag));
        _listensToDrag = true;
    }
    // The drag starts over the character's own slot, so that one is hovered at once; no slot, or
    // one that isn't IHoverable, gives null.
    _hovered = dynamic_cast<Entities::IHoverable*>(item->GridSlot());
    if (Entities::IHoverable* hovered = _hovered.Get()) {
        hovered->OnHoverEnter(true);
    }
    const std::string key = RoutineKey();
    RoutineSystem::RoutineController::StopRoutine(key);
    RoutineSystem::RoutineController::StartRoutine(key, MovementRoutine(this, &transform));
}

void Mover::OnDeselected() {
    // Both belong to one hold: a leftover ray would pull the next character to the old spot, and a
    // leftover offset would misplace it under the pointer.
    _ray.reset();
    _holdOffset.reset();
    if (_inputSystem && _listensToDrag) {
        _inputSystem->UnsubscribePointerDrag(Handler(this, &Mover::OnPointerDrag));
        _listensToDrag = false;
    }
    if (Entities::IHoverable* hovered = _hovered.Get()) {
        hovered->OnHoverExit();
    }
    _hovered.Reset();
    StopMoving();
}

void Mover::OnPointerDrag(const PointerEventArgs& e) {
    _ray = e.Ray;
}

void Mover::StopMoving() {
    RoutineSystem::RoutineController::StopRoutine(RoutineKey());
    _heldTransform.Reset();
    _heldItem.Reset();
}

RoutineSystem::Routine Mover::MovementRoutine(Mover* mover, Engine::Handle<Engine::Transform> held) {
    co_await RoutineSystem::WaitForEndOfFrame();
    mover->_heldTransform = held;
    while (true) {
        co_await RoutineSystem::WaitForFixedStep();
        Entities::IGridItem* item = mover->_heldItem.Get();
        // Either reference can go empty while the routine waits, and it then ends by itself.
        if (!item || mover->_heldTransform.IsNone()) {
            co_return;
        }
        mover->FollowRay(*item);
    }
}

void Mover::FollowRay(Entities::IGridItem& item) {
    if (!_ray) {
        return;
    }
    Engine::RaycastHit hit;
    if (!GetWorld().GetPhysics().Raycast(*_ray, hit, RAY_DISTANCE, Engine::LayerMask::GetMask({"Default"}))) {
        return;
    }
    Engine::Transform& transform = *_heldTransform.Get();
    const Engine::Vector3 point = hit.Point;
    if (!_holdOffset) {
        const Engine::Vector3 at = transform.Position();
        // Fixed at the first hit, so the character doesn't jump to the pointer: standing at x 2
        // with the hit at x 1.5 it keeps 0.5, and a later hit at x 4 puts it at 4.5. Height is
        // left out because the lift is added afresh below.
        _holdOffset = Engine::Vector3{at.x - point.x, 0, at.z - point.z};
    }
    transform.SetPosition(point + *_holdOffset + Engine::Vector3::Up() * MOVEMENT_Y_OFFSET);

    const std::vector<Entities::IGridSlot*> under = Selector::SlotsUnder(GetWorld(), transform.Position());
    if (under.empty()) {
        Hover(nullptr, false);
        return;
    }
    // The nearest slot is hovered whether locked or not, whereas the drop takes the nearest
    // unlocked one.
    Entities::IGridSlot* slot = under.front();
    bool success = slot->IsEmpty() || slot == item.GridSlot();
    if (!success) {
        success = slot->GridItem()->IsMergeableWith(item);
    }
    Hover(dynamic_cast<Entities::IHoverable*>(slot), success);
}

void Mover::Hover(Entities::IHoverable* slot, bool success) {
    Entities::IHoverable* current = _hovered.Get();
    // Enter and exit are sent on a change of slot, not at every step, so success is as judged on
    // entering.
    if (slot == current) {
        return;
    }
    if (current) {
        current->OnHoverExit();
    }
    _hovered = slot;
    if (slot) {
        slot->OnHoverEnter(success);
    }
}

} // namespace Game::Input
