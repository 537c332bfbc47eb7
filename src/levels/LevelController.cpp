/*
 * Runs a level from its building to its end in answer to event bus messages. Init resolves the
 * links and subscribes. A prepare then disposes the old level, picks an entry of the level list,
 * has the loader build it, hands the stored state to the grid, stone, lane and buff controllers as
 * each needs it, and fires OnLevelLoaded, with OnLevelStarted following after a delay. Saves copy
 * the controllers' states to the player data until completion blocks them and clears the stored
 * level. The level list has to arrive before the first prepare.
 */
#include "levels/LevelController.h"

#include <ctime>
#include <string>
#include <utility>

#include "core/di/SceneContext.h"
#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "core/pool/IPoolManager.h"
#include "core/routines/RoutineController.h"
#include "core/routines/Waits.h"
#include "data/BigInt.h"
#include "data/player/IPlayerData.h"
#include "data/records/AreaBuffStateContainer.h"
#include "data/records/BreakableStateContainer.h"
#include "data/records/GridStateContainer.h"
#include "data/records/UpgradeTypes.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "game/buffs/IAreaBuffController.h"
#include "game/grid/IGrid.h"
#include "game/input/Selector.h"
#include "game/lanes/ILaneController.h"
#include "game/stones/EndStone.h"
#include "game/stones/IBreakableController.h"
#include "game/tables/EconomyContainer.h"
#include "levels/LevelLoader.h"
#include "levels/data/LevelData.h"
#include "services/analytics/IAnalyticsManager.h"
#include "services/analytics/LevelAnalyticsController.h"
#include "services/remote/IRemoteData.h"
#include "ui/game/LevelEndParams.h"
#include "ui/navigation/Navigation.h"
#include "ui/navigation/PanelManager.h"
#include "ui/navigation/ViewTypes.h"

namespace Game::Controllers {

namespace Events = EventSystem::Events;
using EventSystem::Handler;
using Scripts::Core::Interfaces::IPlayerData;

namespace {

// The delayed steps of a level run as routines so that they wait in real time, whatever the time scale; each
// schedule gets its own key, so a level prepared again inside the delay still announces both loads.
RoutineSystem::Routine AfterRealtime(float seconds, Engine::Handle<LevelController> controller,
                                     void (*run)(LevelController&)) {
    co_await RoutineSystem::WaitForSecondsRealtime(seconds);
    // The controller may be destroyed during the wait, so the handle is resolved only afterwards
    // and a dead controller ends the routine quietly. The step is a plain function pointer, so the
    // lambdas passed in cannot capture anything and get the live controller as their argument.
    if (LevelController* alive = controller.Get()) {
        run(*alive);
    }
}

// The panel layer switched to a view; a scene without a panel manager shows nothing.
void ChangePanel(const Quill::Navigation::ViewParamsPtr& params) {
    if (Quill::Navigation::PanelManager* panels = Quill::Navigation::Navigation::Panel()) {
        panels->Change(params);
    }
}

void ShowGamePanel() {
    ChangePanel(std::make_shared<Quill::Navigation::ViewParams>(Quill::Navigation::ViewTypes::GamePanel));
}

std::string RoutineKey(const LevelController& controller, std::string_view what) {
    // The counter is shared by all controllers and never reset, so two schedules of the same step
    // differ in their last part, as in "level_controller_7_level_started_1" and
    // "level_controller_7_level_started_2".
    static uint64_t counter = 0;
    return "level_controller_" + std::to_string(controller.GetGameObject().GetInstanceID()) + "_" + std::string(what) +
           "_" + std::to_string(++counter);
}

} // namespace

LevelController::LevelController(DependencyInjection::SceneContext* sceneContext, LevelSystem::LevelLoader* levelLoader,
                                 std::vector<Engine::ParticleEffect*> endGameParticles)
    : _sceneContext(sceneContext), _levelLoader(levelLoader) {
    for (Engine::ParticleEffect* effect : endGameParticles) {
        this->endGameParticles.emplace_back(effect);
    }
}

LevelController::~LevelController() {
    Unsubscribe();
}

// The destructor unsubscribes as well; whichever runs second finds the flag lowered and does
// nothing.
void LevelController::OnDestroy() {
    Unsubscribe();
}

void LevelController::Init(IGrid& grid, ILaneController& laneController, IBreakableController& breakableController,
                           IAreaBuffController& areaBuffController) {
    _grid = &grid;
    _laneController = &laneController;
    _breakableController = &breakableController;
    _areaBuffController = &areaBuffController;
    DependencyInjection::SceneContext* context = _sceneContext.Get();
    if (!context) {
        Engine::Log::Error("LevelController: no scene context; the level flow does not run");
        return;
    }
    // The links are resolved before the first subscription, so no handler can run with them half
    // set. Apart from the bus, a link may stay null, which is why the handlers test those they
    // use.
    _eventBus = context->Resolve<EventSystem::EventBus>();
    _playerData = context->Resolve<IPlayerData>();
    _remoteData = context->Resolve<Scripts::Core::Interfaces::IRemoteData>();
    _analyticsManager = context->Resolve<AnalyticSystem::IAnalyticsManager>();
    _poolManager = context->Resolve<PoolSystem::IPoolManager>();
    _economyContainer = context->Resolve<Models::EconomyContainer>();
    _levelAnalyticsController = context->Resolve<AnalyticSystem::LevelAnalyticsController>();
    if (!_eventBus) {
        return; // the container said what is missing; nothing could reach this controller anyway
    }
    _eventBus->Subscribe<Events::OnLevelStarted>(Handler(this, &LevelController::OnLevelStarted));
    _eventBus->Subscribe<Events::OnLevelCompleted>(Handler(this, &LevelController::OnLevelCompleted));
    _eventBus->Subscribe<Events::OnLevelFailed>(Handler(this, &LevelController::OnLevelFailed));
    _eventBus->Subscribe<Events::OnDisposeCurrentLevel>(Handler(this, &LevelController::OnDisposeCurrentLevel));
    _eventBus->Subscribe<Events::OnPrepareLevel>(Handler(this, &LevelController::PrepareLevel));
    _eventBus->Subscribe<Events::OnSaveLevelState>(Handler(this, &LevelController::OnSaveLevelState));
    _eventBus->Subscribe<Events::OnSetLevelDataList>(Handler(this, &LevelController::OnSetLevelDataList));
    _eventBus->Subscribe<Events::OnReturnToMain>(Handler(this, &LevelController::OnReturnToMain));
    _subscribed = true;
}

void LevelController::Unsubscribe() {
    if (!_subscribed || !_eventBus) {
        return;
    }
    // The handlers below must match those subscribed in Init one for one: one left out would leave
    // the bus calling a destroyed controller.
    _subscribed = false;
    _eventBus->Unsubscribe<Events::OnLevelStarted>(Handler(this, &LevelController::OnLevelStarted));
    _eventBus->Unsubscribe<Events::OnLevelCompleted>(Handler(this, &LevelController::OnLevelCompleted));
    _eventBus->Unsubscribe<Events::OnLevelFailed>(Handler(this, &LevelController::OnLevelFailed));
    _eventBus->Unsubscribe<Events::OnDisposeCurrentLevel>(Handler(this, &LevelController::OnDisposeCurrentLevel));
    _eventBus->Unsubscribe<Events::OnPrepareLevel>(Handler(this, &LevelController::PrepareLevel));
    _eventBus->Unsubscribe<Events::OnSaveLevelState>(Handler(this, &LevelController::OnSaveLevelState));
    _eventBus->Unsubscribe<Events::OnSetLevelDataList>(Handler(this, &LevelController::OnSetLevelDataList));
    _eventBus->Unsubscribe<Events::OnReturnToMain>(Handler(this, &LevelController::OnReturnToMain));
}

// Levels past the end of the list repeat its tail from the loop start. With 10 levels and a loop
// start of 4 the loop is 7 long: level 11 gives (11 − 4) % 7 + 4 − 1 = index 3, level 17 gives
// index 9, and level 18 is back at index 3. Levels up to 10 map straight to level − 1.
std::optional<size_t> LevelController::LevelIndexFor(int32_t level, size_t levelCount, int32_t loopStartLevel) {
    if (levelCount == 0) {
        return std::nullopt;
    }
    const int64_t count = static_cast<int64_t>(levelCount);
    const int64_t number = level < 1 ? 1 : level;
    if (number <= count) {
        return static_cast<size_t>(number - 1);
    }
    // A loop start outside 1 to count falls back to 1, which repeats the whole list. That also
    // keeps the loop length at 1 or more, so the modulo never divides by zero.
    const int64_t loopStart = loopStartLevel < 1 || loopStartLevel > count ? 1 : loopStartLevel;
    const int64_t loopLength = count - loopStart + 1;
    return static_cast<size_t>((number - loopStart) % loopLength + loopStart - 1);
}

std::string LevelController::LocalTimeStamp() {
    const std::time_t now = std::time(nullptr);
    // localtime_r writes into this local struct, whereas localtime would return a buffer shared by
    // the whole process.
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

int32_t LevelController::LoopStartLevel() const {
    return _remoteData ? _remoteData->LoopStartLevel() : 1;
}

void LevelController::Update() {
    // The keys fire the same events as the game itself, so other subscribers answer them too: D,
    // for instance, also makes CharacterPurchase reset the spawner count. The tests are
    // independent, so keys pressed in the same frame all take effect, in this order.
    Engine::Input& input = GetWorld().GetInput();
    if (!_eventBus) {
        return;
    }
    if (input.GetKeyDown(Engine::KeyCode::A)) {
        _eventBus->Fire(Events::OnLevelFailed());
    }
    if (input.GetKeyDown(Engine::KeyCode::D)) {
        _eventBus->Fire(Events::OnLevelCompleted());
    }
    if (input.GetKeyDown(Engine::KeyCode::R)) {
        _eventBus->Fire(Events::OnPrepareLevel());
    }
    if (input.GetKeyDown(Engine::KeyCode::C)) {
        _eventBus->Fire(Events::OnDisposeCurrentLevel());
    }
}

void LevelController::DisposeLevel() {
    Engine::GameObject* root = _currentLevelObject.Get();
    // The root stands for the whole level: without one, nothing below is recycled or cleared. A
    // second call is therefore harmless, but a partly built level needs its root set before it can
    // be disposed.
    if (!root) {
        return;
    }
    // Pooled objects go back before the root is destroyed, so that none still attached to it is
    // lost to the pool.
    if (_poolManager) {
        _poolManager->RecycleAll();
    }
    GetWorld().Destroy(*root);
    _currentLevelObject.Reset();
    // The pointer to the end stone and the lists refer to parts of the destroyed level, so they
    // are emptied with it.
    _currentLevelData = nullptr;
    _endStone = nullptr;
    _gridSlots.clear();
    _lanes.clear();
    _breakables.clear();
    _areaBuffs.clear();
}

void LevelController::PrepareLevel() {
    // The old level goes before the checks, and the loader then fills lists that DisposeLevel has
    // emptied.
    DisposeLevel();
    // Init sets the grid together with the three other controllers, so testing the grid covers
    // them all.
    if (!_playerData || !_poolManager || !_levelLoader || !_grid) {
        Engine::Log::Error("LevelController: Init has not wired the level flow; no level is built");
        return;
    }
    const int32_t level = _playerData->Level();
    const std::optional<size_t> index = LevelIndexFor(level, _levelDataList.size(), LoopStartLevel());
    if (!index || !_levelDataList[*index]) {
        Engine::Log::Error(EMPTY_LEVEL_LIST);
        return;
    }
    const LevelSystem::LevelData& levelData = *_levelDataList[*index];
    try {
        _currentLevelObject =
            &_levelLoader->LoadLevel(*_poolManager, levelData, _gridSlots, _lanes, _breakables, _areaBuffs, _endStone);
    } catch (const LevelSystem::LevelLoadError& error) {
        // What was built goes back, so the next prepare starts from clean pools.
        Engine::Log::Error(std::string(LOAD_FAILED) + levelData.id + ": " + error.what());
        // When LoadLevel throws, the assignment above has not happened and the handle is still
        // empty. DisposeLevel would return at once, so the loader's unfinished root is taken over
        // first.
        _currentLevelObject = _levelLoader->CurrentLevelObject();
        DisposeLevel();
        return;
    }
    _currentLevelData = &levelData;

    // The controllers get the new objects, and the grid, stones and buffs their stored state too,
    // before OnLevelLoaded is fired, so its listeners find a restored level.
    _grid->Initialize(*_eventBus, _playerData->GridStateContainer().GridState, _gridSlots);
    _breakableController->Initialize(*_eventBus, _playerData->BreakableStateContainer().BreakableState, _breakables);
    _laneController->Initialize(*_eventBus, _lanes);
    _areaBuffController->Initialize(*_eventBus, _playerData->AreaBuffStateContainer().AreaBuffState, _areaBuffs);

    float panLimitZ = Input::Selector::MIN_CAMERA_Z + Input::Selector::PAN_LIMIT_MARGIN; // no panning
    if (_endStone) {
        // The end stone's z is the far limit for panning, sent along with OnLevelLoaded; a level
        // without one is reported but still played.
        panLimitZ = _endStone->GetTransform().Position().z;
    } else {
        Engine::Log::Error(std::string(NO_END_STONE) + levelData.id);
    }
    _eventBus->Fire(Events::OnLevelLoaded(level, panLimitZ));
    // A level load is a quiet moment: what the restore wrote reaches the disk before play.
    Engine::Preferences::Current().Flush(Engine::FlushReason::LevelLoad);
    ShowGamePanel();

    RoutineSystem::RoutineController::StartRoutine(
        RoutineKey(*this, "level_started"),
        AfterRealtime(LEVEL_STARTED_DELAY, this, [](LevelController& controller) { controller.AnnounceLevelStart(); }));
}

void LevelController::AnnounceLevelStart() {
    if (_eventBus && _playerData) {
        // The level number is read when the delay is over, not when the routine was scheduled.
        _eventBus->Fire(Events::OnLevelStarted(_playerData->Level()));
    }
}

void LevelController::OnLevelStarted(const Events::OnLevelStarted&) {
    ShowGamePanel();
    if (!_playerData) {
        return;
    }
    // The stored start time marks a level already announced. Returning here keeps a resumed level
    // from sending a second start event or replacing its analytics record.
    if (_playerData->LevelAnalyticsData().levelStartedAt.has_value()) {
        return; // started before (the game was left in this level): it is being resumed
    }
    const int32_t level = _playerData->Level();
    if (_levelAnalyticsController) {
        _levelAnalyticsController->Create(level, TimeStamp());
    }
    if (_analyticsManager) {
        const Scripts::Core::Models::UpgradeStateContainer upgrades = _playerData->UpgradeStateContainer();
        // The upgrades played are the table's "1", "2" and "3"; the first-run entries under the analytics names
        // stand in only where the table's entry is missing.
        const auto upgradeLevel = [&upgrades](std::string_view tableId, std::string_view name) {
            // The pointer refers into the local copy of the container, which outlives the calls
            // below. An upgrade found under neither key is sent as level 0.
            const Models::UpgradeState* state = upgrades.GetUpgradeState(tableId);
            if (!state) {
                state = upgrades.GetUpgradeState(name);
            }
            return state ? state->level : 0;
        };
        _analyticsManager->SendLevelStartEvent(level, upgradeLevel("1", Models::UpgradeTypes::MovementSpeed),
                                               upgradeLevel("2", Models::UpgradeTypes::DigSpeed),
                                               upgradeLevel("3", Models::UpgradeTypes::Income),
                                               PlayerDataSystem::SaturatingToInt32(_playerData->Diamond()));
    }
}

void LevelController::OnSaveLevelState(const Events::OnSaveLevelState&) {
    // Completion has cleared the stored level while its objects still stand in the scene. A save
    // arriving now would write the finished grid back, and the next level would be restored from
    // it.
    if (isLevelCompleted || !_playerData) {
        return;
    }
    // An empty answer from a controller means there is nothing to store, so the state saved
    // earlier is kept rather than overwritten; the stones and buffs follow the same rule.
    if (std::vector<Scripts::Core::Models::SlotState> slots = _grid->GetSlotStates(); !slots.empty()) {
        _playerData->SaveGridState(Scripts::Core::Models::GridState{std::move(slots)});
    }
    // Only the stones that changed since the last save are read again.
    if (const auto stones = _breakableController->TakeStoneChanges(); !stones.records.empty()) {
        _playerData->SaveBreakableChanges(stones);
    }
    if (std::vector<Scripts::Core::Models::AreaBuffInfo> buffs = _areaBuffController->GetAreaBuffStates();
        !buffs.empty()) {
        _playerData->SaveAreaBuffState(Scripts::Core::Models::AreaBuffState{std::move(buffs)});
    }
}

void LevelController::OnLevelCompleted(const Events::OnLevelCompleted&) {
    // Raised before anything else, so that a save requested while completion is being handled is
    // already ignored.
    isLevelCompleted = true;
    if (!_playerData) {
        return;
    }
    if (_analyticsManager) {
        // The record is copied and sent before the analytics controller is reset below; the other
        // way round, the event could report emptied counts.
        const ::LevelAnalyticsData record = _playerData->LevelAnalyticsData();
        _analyticsManager->SendLevelCompletedEvent(record.level, record.brokenGlimmetsAmount, record.collectedGemCount,
                                                   record.spawnCount, record.movementSpeedUpgradeCount,
                                                   record.diggingSpeedUpgradeCount, record.incomeUpgradeCount,
                                                   record.upgradeButtonPressCount, record.coinAmount, record.gemAmount,
                                                   record.mergeCount, record.levelStartedAt.value_or(""), TimeStamp());
    }
    if (_levelAnalyticsController) {
        _levelAnalyticsController->Reset();
    }

    // The next PrepareLevel passes these containers to the controllers, so whatever stayed in them
    // would turn up in the next level. Coin is cleared with them, while diamonds and upgrade
    // levels are left alone and carry over.
    Scripts::Core::Models::GridStateContainer grid;
    grid.GridState = Scripts::Core::Models::GridState{};
    _playerData->SetGridStateContainer(grid);
    _playerData->SetBreakableStateContainer({});
    _playerData->SetAreaBuffStateContainer({});
    _playerData->SetCoin(0);

    PlayEndGameParticles();
    // The panel waits so that the particles started above can be seen first.
    RoutineSystem::RoutineController::StartRoutine(
        RoutineKey(*this, "level_end_panel"),
        AfterRealtime(LEVEL_END_PANEL_DELAY, this,
                      [](LevelController& controller) { controller.ShowLevelEndPanel(true); }));
}

void LevelController::PlayEndGameParticles() {
    Engine::Camera* camera = Engine::Camera::Main(GetWorld());
    // Without a main camera the effects are placed as if it stood at z 0.
    const float cameraZ = camera ? camera->GetTransform().Position().z : 0;
    for (const Engine::Handle<Engine::ParticleEffect>& handle : endGameParticles) {
        // The effects are held by handle, so one that has been destroyed is skipped and the rest
        // still play. Each keeps its own x, while y and z are set to follow the camera.
        if (Engine::ParticleEffect* effect = handle.Get()) {
            Engine::Transform& transform = effect->GetTransform();
            transform.SetPosition({transform.Position().x, 0, cameraZ + END_PARTICLES_CAMERA_OFFSET});
            effect->Play();
        }
    }
}

void LevelController::ShowLevelEndPanel(bool isSuccess) {
    int32_t reward = 0;
    if (_economyContainer && _playerData) {
        // The pair holds the reward for winning first and for losing second. The level is read
        // when the panel opens, so a level number raised during the delay would pick the wrong
        // row. Without the table the reward stays 0.
        const std::pair<int32_t, int32_t> earning = _economyContainer->GetEarning(_playerData->Level());
        reward = isSuccess ? earning.first : earning.second;
    }
    ChangePanel(std::make_shared<UI::LevelEndParams>(isSuccess, reward));
}

// Unlike completion, a failure leaves the stored grid, stones, buffs and coin as they are and does
// not block saves, and its panel opens without a delay.
void LevelController::OnLevelFailed(const Events::OnLevelFailed&) {
    if (_analyticsManager && _playerData) {
        _analyticsManager->SendLevelFailEvent(_playerData->Level());
    }
    ShowLevelEndPanel(false);
}

void LevelController::OnReturnToMain() {
    // This is the one place that lets saves through again after a completed level; preparing a
    // level does not do it.
    isLevelCompleted = false;
}

void LevelController::OnSetLevelDataList(const Events::OnSetLevelDataList& event) {
    // A new list does not touch the level in play; it counts from the next PrepareLevel, which
    // reports an error and builds nothing while the list is empty.
    _levelDataList = event.LevelDataList;
}

void LevelController::OnDisposeCurrentLevel(const Events::OnDisposeCurrentLevel&) {
    DisposeLevel();
}

} // namespace Game::Controllers
