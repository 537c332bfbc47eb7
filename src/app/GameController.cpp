/*
 * Builds the gameplay side of the scene in one pass of Init and then lives on two bus events. Init
 * resolves the services from the scene context, starts the spawners, prepares the level controller
 * and fires the events that bring the first level. After that a loaded level leads to a banner,
 * and a return to main leads to an interstitial and the next level. Dispose undoes the
 * subscriptions and drops the spawners; both OnDestroy and the destructor go through it.
 */
#include "app/GameController.h"

#include <utility>

#include "core/di/SceneContext.h"
#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "core/pool/IPoolManager.h"
#include "data/player/IPlayerData.h"
#include "engine/core/Log.h"
#include "game/buffs/AreaBuffSpawner.h"
#include "game/buffs/IAreaBuffController.h"
#include "game/characters/CharacterSpawner.h"
#include "game/feedback/SoundEffectContainer.h"
#include "game/feedback/SoundEffectSpawner.h"
#include "game/feedback/TapticController.h"
#include "game/grid/IGrid.h"
#include "game/input/Player.h"
#include "game/lanes/ILaneController.h"
#include "game/lanes/MinerSpawner.h"
#include "game/stones/IBreakableController.h"
#include "game/stones/StoneSpawner.h"
#include "game/tables/BreakableStatContainer.h"
#include "game/tables/CharacterStatContainer.h"
#include "levels/LevelController.h"
#include "services/ads/IAdManager.h"
#include "services/remote/IRemoteData.h"

namespace Game::Controllers {

namespace Events = EventSystem::Events;
using EventSystem::Handler;

// Both objects are held through handles, which Init reads once and tests for null before it uses
// them.
GameController::GameController(DependencyInjection::SceneContext* sceneContext, LevelController* levelController)
    : _sceneContext(sceneContext), _levelController(levelController) {}

GameController::~GameController() {
    Dispose();
}

void GameController::OnDestroy() {
    Dispose();
}

// May run twice, from OnDestroy and again from the destructor: the second time the flag is false
// and resetting an empty pointer does nothing. It is also harmless when Init stopped early, since
// nothing was subscribed or made by then.
void GameController::Dispose() {
    if (_subscribed && _eventBus) {
        _eventBus->Unsubscribe<Events::OnLevelLoaded>(Handler(this, &GameController::OnLevelLoaded));
        _eventBus->Unsubscribe<Events::OnReturnToMain>(Handler(this, &GameController::OnReturnToMain));
    }
    // _eventBus keeps its address after this, so the cleared flag is what stops a later call from
    // using the bus again.
    _subscribed = false;
    // The spawners leave the bus before it goes (the bus is a service of the session and outlives this scene).
    _soundEffectSpawner.reset();
    _tapticController.reset();
    _characterSpawner.reset();
    _minerSpawner.reset();
    _stoneSpawner.reset();
    _areaBuffSpawner.reset();
}

// The order matters throughout: services, then spawners, then this object's level handler, then
// the level controller, and only then the events that build a level. Either early return leaves
// the controller idle, with an error in the log and no subscription to undo.
void GameController::Init(App::GameConfig gameConfig) {
    DependencyInjection::SceneContext* context = _sceneContext.Get();
    LevelController* levelController = _levelController.Get();
    if (!context || !levelController) {
        Engine::Log::Error("GameController: no scene context or level controller; the game does not start");
        return;
    }
    _player = context->Resolve<Input::Player>();
    _playerData = context->Resolve<Scripts::Core::Interfaces::IPlayerData>();
    _remoteData = context->Resolve<Scripts::Core::Interfaces::IRemoteData>();
    _eventBus = context->Resolve<EventSystem::EventBus>();
    _poolManager = context->Resolve<PoolSystem::IPoolManager>();
    _grid = context->Resolve<IGrid>();
    _breakableController = context->Resolve<IBreakableController>();
    _laneController = context->Resolve<ILaneController>();
    _areaBuffController = context->Resolve<IAreaBuffController>();
    _adManager = context->Resolve<Ads::IAdManager>();
    // The player and the ad manager are left out on purpose of this test: each is checked where it
    // is used, so the game runs without them.
    if (!_eventBus || !_poolManager || !_grid || !_breakableController || !_laneController || !_areaBuffController) {
        Engine::Log::Error("GameController: the game scene's services are missing; the game does not start");
        return;
    }

    auto* characterStats = context->Resolve<Models::CharacterStatContainer>();
    _characterSpawner = std::make_unique<CharacterSpawner>(characterStats, _grid, _eventBus, _poolManager);
    _characterSpawner->Initialize();

    auto* breakableStats = context->Resolve<Models::BreakableStatContainer>();
    _stoneSpawner = std::make_unique<StoneSpawner>(breakableStats, _breakableController, _eventBus, _poolManager);
    _stoneSpawner->Initialize();

    _minerSpawner = std::make_unique<MinerSpawner>(_eventBus, _poolManager);
    _minerSpawner->Initialize();

    _areaBuffSpawner = std::make_unique<AreaBuffSpawner>(_eventBus, _poolManager);
    _areaBuffSpawner->Initialize();

    // Subscribed before the first level is asked for; any later and that level would load without
    // its banner.
    _eventBus->Subscribe<Events::OnLevelLoaded>(Handler(this, &GameController::OnLevelLoaded));
    _subscribed = true;

    if (_player) {
        _player->Initialize();
    }
    // The four references are valid because the check above has already returned on a null one.
    levelController->Init(*_grid, *_laneController, *_breakableController, *_areaBuffController);

    // The list must go out before OnPrepareLevel, which asks for a level from it. It is moved, so
    // gameConfig's list is not to be read after this.
    _eventBus->Fire(Events::OnSetLevelDataList(std::move(gameConfig.levelDataList)));
    // The first level is chosen, built and announced inside this call, so the spawners above hear its spawn events.
    _eventBus->Fire(Events::OnPrepareLevel());

    // Haptics and sound effects start listening after the first load: they hear everything from its start on.
    _tapticController = std::make_unique<TapticController>();
    _tapticController->Initialize(_playerData, _eventBus);
    auto* soundEffectContainer = context->Resolve<Models::SoundEffectContainer>();
    _soundEffectSpawner =
        std::make_unique<SoundEffectSpawner>(soundEffectContainer, _playerData, _eventBus, _poolManager);
    _soundEffectSpawner->Initialize();

    // The flag set earlier covers this subscription too, and Dispose removes both together.
    _eventBus->Subscribe<Events::OnReturnToMain>(Handler(this, &GameController::OnReturnToMain));
}

void GameController::OnLevelLoaded(const Events::OnLevelLoaded&) {
    if (_adManager) {
        _adManager->ShowBanner();
    }
}

// Fires the same event that Init uses for the first level, so each later level takes the same
// path.
void GameController::OnReturnToMain(const Events::OnReturnToMain&) {
    if (_adManager) {
        _adManager->ShowInterstitial(nullptr);
    }
    // Not waiting for the ad: its own rules decide whether one shows, and the next level comes either way.
    _eventBus->Fire(Events::OnPrepareLevel());
}

} // namespace Game::Controllers
