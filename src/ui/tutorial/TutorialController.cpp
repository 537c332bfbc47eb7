/*
 * Runs the tutorial as a state machine over the step stored in the player data. Evaluate picks the
 * hint for the step; a Show method watches for the event that completes it, sends the hand over
 * the event bus and may freeze time. The matching handler stops watching, closes the hand,
 * restores time and calls AdvanceAfter, which stores the next step after a real-time delay. The
 * change of the stored step then leads back to Evaluate. Handlers test the step first, so an event
 * that arrives in another step is ignored.
 */
#include "ui/tutorial/TutorialController.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/di/DependencyContainer.h"
#include "core/events/EventBus.h"
#include "core/routines/RoutineController.h"
#include "core/routines/Waits.h"
#include "data/player/IPlayerData.h"
#include "data/player/PrefKeys.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/grid/IGrid.h"
#include "game/grid/IGridItem.h"
#include "game/grid/IGridSlot.h"
#include "game/lanes/ILane.h"
#include "game/lanes/ILaneController.h"
#include "ui/game/SpawnerButton.h"
#include "ui/game/UpgradeButton.h"
#include "ui/tutorial/TutorialOverlay.h"

namespace Game::UI {

namespace Events = EventSystem::Events;
using Engine::Vector2;
using EventSystem::Handler;
using PlayerDataSystem::ChangeListener;
using Scripts::Core::Models::PrefKeys;

namespace {

// Real seconds from completing a hint to the next step. The merge step has two: lanes move again
// after 0.2 and step 4 begins after 1.
constexpr float SPAWN_EXIT_DELAY = 0.5f;
constexpr float PLACE_EXIT_DELAY = 0.2f;
constexpr float MERGE_RESUME_DELAY = 0.2f;
constexpr float MERGE_EXIT_DELAY = 1;
constexpr float SLIDE_EXIT_DELAY = 2;
constexpr float OPEN_PANEL_EXIT_DELAY = 0.1f;
constexpr float UPGRADE_EXIT_DELAY = 0.2f;

// The handle is checked after the wait, as the controller may be destroyed meanwhile; then nothing
// runs. The arguments are taken by value because the coroutine outlives the call that started it.
RoutineSystem::Routine RunAfterRealtime(float seconds, Engine::Handle<TutorialController> controller,
                                        void (*run)(TutorialController&)) {
    co_await RoutineSystem::WaitForSecondsRealtime(seconds);
    if (TutorialController* alive = controller.Get()) {
        run(*alive);
    }
}

// Every character standing on the level's slots, ordinary slots first, in the grid's order.
std::vector<Entities::IGridItem*> Characters(const Controllers::IGrid* grid,
                                             const Controllers::ILaneController* lanes) {
    std::vector<Entities::IGridSlot*> slots;
    if (grid) {
        slots = grid->GridSlots();
    }
    if (lanes) {
        for (Entities::ILane* lane : lanes->Lanes()) {
            Entities::IGridSlot* slot = &lane->GetGridSlot();
            // A lane slot may already be in the grid's list; adding it again would return its
            // character twice.
            if (std::find(slots.begin(), slots.end(), slot) == slots.end()) {
                slots.push_back(slot);
            }
        }
    }
    std::vector<Entities::IGridItem*> items;
    for (Entities::IGridSlot* slot : slots) {
        if (Entities::IGridItem* item = slot ? slot->GridItem() : nullptr) {
            items.push_back(item);
        }
    }
    return items;
}

} // namespace

void TutorialController::SetParts(const Parts& parts) {
    _spawnerButton = parts.spawnerButton;
    _upgradeButtons.clear();
    for (UpgradeButton* button : parts.upgradeButtons) {
        _upgradeButtons.emplace_back(button);
    }
}

void TutorialController::Awake() {
    ResolveServices();
    // Without the bus or the player data nothing is subscribed, and _subscribed is not set, so
    // OnDestroy leaves both alone.
    if (!_eventBus || !_playerData) {
        return;
    }
    _eventBus->Subscribe<Events::OnLevelStarted>(Handler(this, &TutorialController::OnLevelStarted));
    (*_playerData)[PrefKeys::TutorialStep].Changed.Subscribe(
        ChangeListener(this, &TutorialController::OnTutorialStepChanged));
    _subscribed = true;
}

void TutorialController::OnDestroy() {
    // Visits the flags by shifting one bit at a time, so ADD_BUTTON must be the lowest and LEVEL
    // the highest. A flag outside that range would stay subscribed after destruction; one that is
    // not watched is skipped by Watch.
    for (unsigned what = ADD_BUTTON; what <= LEVEL; what <<= 1) {
        Watch(what, false);
    }
    if (_subscribed) {
        _eventBus->Unsubscribe<Events::OnLevelStarted>(Handler(this, &TutorialController::OnLevelStarted));
        (*_playerData)[PrefKeys::TutorialStep].Changed.Unsubscribe(
            ChangeListener(this, &TutorialController::OnTutorialStepChanged));
        _subscribed = false;
    }
    // Whatever the tutorial froze does not outlive it.
    if (_froze) {
        Freeze(false);
    }
}

void TutorialController::ResolveServices() {
    auto& container = DependencyInjection::DependencyContainer::Instance();
    _eventBus = container.Resolve<EventSystem::EventBus>();
    _playerData = container.Resolve<Scripts::Core::Interfaces::IPlayerData>();
    if (container.IsRegistered<Controllers::ILaneController>()) {
        _laneController = container.Resolve<Controllers::ILaneController>();
    }
    if (container.IsRegistered<Controllers::IGrid>()) {
        _grid = container.Resolve<Controllers::IGrid>();
    }
}

int TutorialController::Step() const {
    // Without player data the tutorial counts as finished, so handlers that belong to an earlier
    // step return at once.
    return _playerData ? _playerData->TutorialStep() : LAST_STEP;
}

// Subscribes or unsubscribes one kind of notification and records it in the _watching bits. Asking
// for the state it already has does nothing, so a hint shown twice does not subscribe twice. The
// argument must be a single flag: a combination matches no case and changes nothing.
void TutorialController::Watch(unsigned what, bool on) {
    if (Watches(what) == on || !_eventBus || !_playerData) {
        return;
    }
    using C = TutorialController;
    // The event argument only carries its type; its value is never fired, which is why null
    // arguments are enough in the calls below.
    const auto bus = [&](auto event, auto handler) {
        using E = decltype(event);
        if (on) {
            _eventBus->Subscribe<E>(handler);
        } else {
            _eventBus->Unsubscribe<E>(handler);
        }
    };
    const auto stat = [&](std::string_view key, void (C::*method)()) {
        auto& changed = (*_playerData)[key].Changed;
        if (on) {
            changed.Subscribe(ChangeListener(this, method));
        } else {
            changed.Unsubscribe(ChangeListener(this, method));
        }
    };
    switch (what) {
    case ADD_BUTTON:
        bus(Events::OnAddButtonClicked(), Handler(this, &C::OnAddButtonClicked));
        break;
    case CHARACTER_SPAWN:
        bus(Events::OnCharacterSpawn(nullptr, nullptr, nullptr), Handler(this, &C::OnCharacterSpawn));
        break;
    case LEVEL_UP:
        bus(Events::OnCharacterLevelUp(), Handler(this, &C::OnCharacterLevelUp));
        break;
    case SLIDE:
        bus(Events::OnSlideCamera(), Handler(this, &C::OnSlideCamera));
        break;
    case PANEL_SHOWN:
        bus(Events::OnUpgradePanelShown(), Handler(this, &C::OnUpgradePanelShown));
        break;
    case UPGRADED:
        bus(Events::OnUpgraded(nullptr), Handler(this, &C::OnUpgraded));
        break;
    case PANEL_HIDDEN:
        bus(Events::OnUpgradePanelHidden(), Handler(this, &C::OnUpgradePanelHidden));
        break;
    case COIN:
        stat(PrefKeys::Coin, &C::OnCoinChanged);
        break;
    case DIAMOND:
        stat(PrefKeys::Diamond, &C::OnDiamondChanged);
        break;
    case LEVEL:
        stat(PrefKeys::Level, &C::OnLevelChanged);
        break;
    default:
        return;
    }
    _watching = on ? (_watching | what) : (_watching & ~what);
}

void TutorialController::OnTutorialStepChanged() {
    Evaluate();
}

void TutorialController::OnLevelStarted(const Events::OnLevelStarted& e) {
    if (e.Level != SKIPPED_LEVEL) {
        Evaluate();
    }
}

// Shows the hint for the current step, or waits for what the step needs first. Step 2 needs coins,
// step 4 a level above 1, and step 5 both a level above 1 and a diamond; when one is lacking, a
// watch is set instead and no hint appears. Step changes, level starts and some handlers call it
// again.
void TutorialController::Evaluate() {
    if (!_playerData) {
        return;
    }
    switch (Step()) {
    case 0:
        ShowSpawnerHint();
        break;
    case 1:
        ShowPlaceHint();
        break;
    case 2:
        if (_playerData->Coin() >= SPAWN_COIN_THRESHOLD) {
            ShowSpawnerHint();
        } else {
            Watch(COIN, true);
        }
        break;
    case 3:
        ShowMergeHint();
        break;
    case 4:
        if (_playerData->Level() > 1) {
            ShowSlideHint();
        } else {
            Watch(ADD_BUTTON, true);
        }
        break;
    case 5:
        if (_playerData->Level() <= 1) {
            Watch(LEVEL, true);
        } else if (_playerData->Diamond() >= 1) {
            ShowUpgradePanelHint();
        } else {
            Watch(DIAMOND, true);
        }
        break;
    case 6:
        ShowUpgradeHint();
        break;
    default:
        break; // over
    }
}

void TutorialController::ShowSpawnerHint() {
    SpawnerButton* spawner = _spawnerButton.Get();
    Watch(ADD_BUTTON, true);
    // Time stops only if there was a control to point at; otherwise the game keeps running and the
    // watched click can still complete the step.
    if (PointAt(spawner ? &spawner->GetTransform() : nullptr, SPAWN_TEXT)) {
        Freeze(true);
    }
}

void TutorialController::ShowPlaceHint() {
    Vector2 from;
    Vector2 to;
    // The first character in grid order is enough; with none, or with no lane, that end of the
    // gesture keeps its default value.
    for (Entities::IGridItem* item : Characters(_grid, nullptr)) {
        from = TutorialScreenPoint(item->Transform());
        break;
    }
    if (_laneController && !_laneController->Lanes().empty()) {
        to = TutorialScreenPoint(_laneController->Lanes().front()->GetGridSlot().Transform());
    }
    Watch(CHARACTER_SPAWN, true);
    ShowGesture(from, to, PLACE_TEXT, POINT_DURATION, nullptr);
}

void TutorialController::ShowMergeHint() {
    Vector2 from;
    Vector2 to;
    // Characters on a lane set the target and the others the start, the last of each kind winning:
    // with one on an ordinary slot and one on a lane, the gesture runs from the first to the
    // second.
    for (Entities::IGridItem* item : Characters(_grid, _laneController)) {
        const Entities::IGridSlot* slot = item->GridSlot();
        (slot && slot->IsLaneGrid() ? to : from) = TutorialScreenPoint(item->Transform());
    }
    Watch(LEVEL_UP, true);
    // Lanes are held while time itself runs on; OnCharacterLevelUp releases them.
    PauseLanes(true);
    ShowGesture(from, to, MERGE_TEXT, POINT_DURATION, nullptr);
}

void TutorialController::ShowSlideHint() {
    const Vector2 screen = GetWorld().ScreenSize();
    // On a 1080 by 1920 screen the halves are 540 and 960, so the hand moves from (810, 1152) to
    // (810, 672).
    const int halfWidth = static_cast<int>(screen.x) / 2;
    const int halfHeight = static_cast<int>(screen.y) / 2;
    const Vector2 from{halfWidth * 1.5f, halfHeight * 1.2f};
    const Vector2 to{halfWidth * 1.5f, halfHeight * 0.7f};
    Watch(SLIDE, true);
    Engine::Handle<TutorialController> self(this);
    // The end of the shown gesture counts as a slide too, so the step can finish without an
    // OnSlideCamera event.
    ShowGesture(from, to, SLIDE_TEXT, SLIDE_DURATION, [self] {
        if (TutorialController* controller = self.Get()) {
            controller->OnSlideCamera();
        }
    });
}

void TutorialController::ShowUpgradePanelHint() {
    Watch(PANEL_SHOWN, true);
    if (PointAt(FindNamed("UpgradeButton"), OPEN_UPGRADES_TEXT)) {
        Freeze(true);
    }
}

void TutorialController::ShowUpgradeHint() {
    UpgradeButton* taught = nullptr;
    for (const auto& button : _upgradeButtons) {
        if (UpgradeButton* found = button.Get(); found && found->GetId() == TAUGHT_UPGRADE_ID) {
            taught = found;
        }
    }
    if (taught && taught->GetGameObject().ActiveInHierarchy()) {
        Watch(UPGRADED, true);
        if (PointAt(&taught->GetTransform(), UPGRADE_TEXT)) {
            Freeze(true);
        }
        return;
    }
    // The upgrade panel is closed (a game resumed at this step): point at the button that opens it first, with
    // time running, and show this step again once the panel is open.
    Watch(PANEL_SHOWN, true);
    PointAt(FindNamed("UpgradeButton"), OPEN_UPGRADES_TEXT);
}

void TutorialController::ShowBackHint() {
    Watch(PANEL_HIDDEN, true);
    PointAt(FindNamed("BackButton"), CLOSE_UPGRADES_TEXT);
}

// Points the hand at one control, given as both ends so the hand has nowhere to travel, with the
// blocker setting on. Returns whether the event was fired, which callers use to decide on
// freezing.
bool TutorialController::PointAt(Engine::Transform* control, const char* text) {
    if (!control || !_eventBus) {
        return false;
    }
    Events::TutorialHandMoveSettings settings;
    settings.Text = text;
    settings.Duration = POINT_DURATION;
    settings.TransitionTime = 0;
    settings.IsMovementLoop = false;
    settings.IsBlockerActive = true;
    settings.IsBottomBlockerActive = false;
    _eventBus->Fire(Events::OnTutorialHandMove(control, control, std::move(settings)));
    return true;
}

// Loops the hand between two screen points. The blocker settings are the reverse of PointAt: the
// field stays open for the drag and the strip over the spawner row is on.
void TutorialController::ShowGesture(Vector2 from, Vector2 to, const char* text, float duration,
                                     Events::Callback completed, float transition) {
    if (!_eventBus) {
        return;
    }
    Events::TutorialHandMoveSettings settings;
    settings.Text = text;
    settings.Duration = duration;
    settings.TransitionTime = transition;
    settings.OnTutorialHandMoveCompleted = std::move(completed);
    settings.IsMovementLoop = true;
    settings.IsBlockerActive = false;
    settings.IsBottomBlockerActive = true;
    _eventBus->Fire(Events::OnTutorialHandMove({from.x, from.y, 0}, {to.x, to.y, 0}, std::move(settings)));
}

void TutorialController::CloseHand() {
    if (_eventBus) {
        _eventBus->Fire(Events::OnTutorialHandClose());
    }
}

void TutorialController::Freeze(bool frozen) {
    // Unfreezing sets the scale to 1, not to the value it had before. _froze tells OnDestroy
    // whether there is a freeze to undo.
    GetWorld().GetTime().SetTimeScale(frozen ? 0.0f : 1.0f);
    _froze = frozen;
}

void TutorialController::AfterRealtime(float seconds, void (*run)(TutorialController&)) {
    // The name joins the instance id and a counter, so for id 42 Tutorial.42.3 is followed by
    // Tutorial.42.4. The two delays of the merge step thus wait under different names.
    RoutineSystem::RoutineController::StartRoutine("Tutorial." + std::to_string(GetInstanceID()) + "." +
                                                       std::to_string(++_delayCount),
                                                   RunAfterRealtime(seconds, this, run));
}

void TutorialController::AdvanceAfter(int step, float seconds) {
    // A delayed call takes a plain function, so each step has its own: advance only if the step is still the one
    // being left (a step shown twice never advances twice).
    static constexpr void (*ADVANCE_FROM[])(TutorialController&) = {
        [](TutorialController& c) { c.Step() == 0 ? c._playerData->SetTutorialStep(1) : void(); },
        [](TutorialController& c) { c.Step() == 1 ? c._playerData->SetTutorialStep(2) : void(); },
        [](TutorialController& c) { c.Step() == 2 ? c._playerData->SetTutorialStep(3) : void(); },
        [](TutorialController& c) { c.Step() == 3 ? c._playerData->SetTutorialStep(4) : void(); },
        [](TutorialController& c) { c.Step() == 4 ? c._playerData->SetTutorialStep(5) : void(); },
        [](TutorialController& c) { c.Step() == 5 ? c._playerData->SetTutorialStep(6) : void(); },
        [](TutorialController& c) {
            if (c.Step() == 6) {
                // Stored first, because OnUpgradePanelHidden accepts only the last step. Evaluate
                // shows nothing for 7, so the hint to go back is started from here.
                c._playerData->SetTutorialStep(7);
                c.ShowBackHint();
            }
        },
    };
    // The table has entries for steps 0 to 6, so LAST_STEP must not exceed 7.
    if (step >= 0 && step < LAST_STEP) {
        AfterRealtime(seconds, ADVANCE_FROM[step]);
    }
}

void TutorialController::PauseLanes(bool paused) {
    if (!_laneController) {
        return;
    }
    for (Entities::ILane* lane : _laneController->Lanes()) {
        lane->SetPaused(paused);
    }
}

Engine::Transform* TutorialController::FindNamed(const char* name) const {
    Engine::GameObject* found = GetGameObject().GetScene().Find(name);
    return found ? &found->GetTransform() : nullptr;
}

void TutorialController::OnAddButtonClicked() {
    const int step = Step();
    if (step != 0 && step != 2 && step != 4) {
        return;
    }
    // Removed before Evaluate, which may set the same watch again; the other way round the new one
    // would be lost.
    Watch(ADD_BUTTON, false);
    if (step == 4) {
        Evaluate(); // still level 1: wait for the next purchase or a level above 1
        return;
    }
    CloseHand();
    Freeze(false);
    AdvanceAfter(step, SPAWN_EXIT_DELAY);
}

void TutorialController::OnCharacterSpawn() {
    if (Step() != 1) {
        return;
    }
    Watch(CHARACTER_SPAWN, false);
    CloseHand();
    Freeze(false);
    AdvanceAfter(1, PLACE_EXIT_DELAY);
}

void TutorialController::OnCharacterLevelUp() {
    if (Step() != 3) {
        return;
    }
    Watch(LEVEL_UP, false);
    CloseHand();
    Freeze(false);
    AfterRealtime(MERGE_RESUME_DELAY, [](TutorialController& c) { c.PauseLanes(false); });
    AdvanceAfter(3, MERGE_EXIT_DELAY);
}

void TutorialController::OnSlideCamera() {
    if (Step() != 4) {
        return;
    }
    Watch(SLIDE, false);
    CloseHand();
    Freeze(false);
    AdvanceAfter(4, SLIDE_EXIT_DELAY);
}

void TutorialController::OnUpgradePanelShown() {
    const int step = Step();
    if (step == 6) {
        // The watch goes before Evaluate here too, since ShowUpgradeHint sets it again if the
        // taught button is still inactive.
        Watch(PANEL_SHOWN, false);
        Evaluate(); // resumed with the panel closed: the panel is open now
        return;
    }
    if (step != 5) {
        return;
    }
    Watch(PANEL_SHOWN, false);
    CloseHand();
    Freeze(false);
    AdvanceAfter(5, OPEN_PANEL_EXIT_DELAY);
}

void TutorialController::OnUpgraded() {
    if (Step() != 6) {
        return;
    }
    Watch(UPGRADED, false);
    CloseHand();
    Freeze(false);
    AdvanceAfter(6, UPGRADE_EXIT_DELAY);
}

void TutorialController::OnUpgradePanelHidden() {
    // The step is already stored as finished, so closing the panel only takes the hand away and
    // advances nothing.
    if (Step() != LAST_STEP) {
        return;
    }
    Watch(PANEL_HIDDEN, false);
    CloseHand();
}

void TutorialController::OnCoinChanged() {
    // The watch stays on through smaller changes and ends with the one that reaches the threshold.
    if (Step() == 2 && _playerData->Coin() >= SPAWN_COIN_THRESHOLD) {
        Watch(COIN, false);
        Evaluate();
    }
}

void TutorialController::OnDiamondChanged() {
    if (Step() == 5 && _playerData->Level() > 1 && _playerData->Diamond() >= 1) {
        Watch(DIAMOND, false);
        Evaluate();
    }
}

void TutorialController::OnLevelChanged() {
    if (Step() == 5 && _playerData->Level() > 1) {
        // Only the watch ends here; step 5 is evaluated again by OnLevelStarted.
        Watch(LEVEL, false);
    }
}

} // namespace Game::UI
