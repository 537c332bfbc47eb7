/*
 * Assembles the game scene's object graph: Install checks what the scene wired, makes the
 * remaining services, registers them in the container and finally starts the GameController.
 * Services made here are held by the ServiceKeeper, while the container is where other code finds
 * them by type. The order follows the dependencies, as several constructors take objects made a
 * few lines earlier. Because GameController::Init resolves its services and builds the first level
 * before it returns, it has to be the last step.
 */
#include "app/GameSceneInstaller.h"

#include <stdexcept>
#include <utility>

#include "app/GameConfig.h"
#include "app/GameController.h"
#include "app/IntroSceneInstaller.h"
#include "app/ServiceKeeper.h"
#include "core/di/DependencyContainer.h"
#include "core/events/EventBus.h"
#include "core/pool/IPoolManager.h"
#include "core/pool/PoolManager.h"
#include "data/player/IPlayerData.h"
#include "data/player/PlayerData.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "game/buffs/AreaBuffController.h"
#include "game/feedback/SoundEffectContainer.h"
#include "game/grid/GridController.h"
#include "game/input/IInputSystem.h"
#include "game/input/InputSystem.h"
#include "game/input/Player.h"
#include "game/lanes/LaneController.h"
#include "game/random/GameRandom.h"
#include "game/stones/BreakableController.h"
#include "game/tables/BreakableStatContainer.h"
#include "game/tables/CharacterStatContainer.h"
#include "game/tables/EconomyContainer.h"
#include "game/upgrades/CharacterPurchase.h"
#include "game/upgrades/UpgradeController.h"
#include "game/upgrades/UpgradeDataContainer.h"
#include "services/ads/InGameTimeCounter.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/IAnalyticsManager.h"
#include "services/analytics/LevelAnalyticsController.h"
#include "services/remote/IRemoteData.h"
#include "services/remote/TestRemoteData.h"

namespace Game::Installers {

using Scripts::Core::Interfaces::IPlayerData;
using Scripts::Core::Interfaces::IRemoteData;

// Only stores both values; the pointers among the references are tested in Install, not here.
GameSceneInstaller::GameSceneInstaller(GameSceneReferences references, GameSceneSettings settings)
    : _references(references), _settings(settings) {}

// Registered remote data is taken as the sign that the level list is there as well, so both are
// skipped together. Otherwise test remote data and the levels in the default order are put in,
// enough to start the game scene on its own. No ad manager is added here, and GameController copes
// without one.
void GameSceneInstaller::EnsureDependenciesOfIntroScene(DependencyInjection::DependencyContainer& container) {
    if (container.IsRegistered<IRemoteData>()) {
        return;
    }
    App::ServiceKeeper& keeper = App::ServiceKeeper::Instance();
    container.Register<IRemoteData>(keeper.Make<Scripts::Core::TestRemoteData>());
    container.Register(
        keeper.Keep(IntroSceneInstaller::OrderLevels(DEFAULT_LEVEL_ORDER, IntroSceneInstaller::LoadAllLevels())));
}

void GameSceneInstaller::Install(DependencyInjection::DependencyContainer& container) {
    App::ServiceKeeper& keeper = App::ServiceKeeper::Instance();
    const GameSceneReferences& scene = _references;
    // Tested before anything is made or registered, so a badly wired scene throws with the
    // container still untouched. The lines below dereference these pointers without further
    // checks.
    if (!scene.gameController || !scene.poolManager || !scene.inputSystem || !scene.player || !scene.camera ||
        !scene.economyContainer || !scene.characterStatContainer || !scene.breakableStatContainer ||
        !scene.upgradeDataContainer) {
        throw std::logic_error("GameSceneInstaller: the scene did not wire every object and table it needs");
    }

    // The player data, with a state for every upgrade of the table (saved levels stay as they are).
    auto& playerData = keeper.Make<Scripts::Core::Models::PlayerData>();
    // Init comes before EnsureStates, which works on the player data and fills in states for the
    // table's upgrades.
    playerData.Init();
    if (scene.upgradeDataContainer) {
        Controllers::UpgradeController::EnsureStates(playerData, *scene.upgradeDataContainer);
    }
    container.Register<IPlayerData>(playerData);
    // One pool manager under two types, so code that asks for the class and code that asks for the
    // interface reach the same object.
    container.Register<PoolSystem::PoolManager>(*scene.poolManager);
    container.Register<PoolSystem::IPoolManager>(*scene.poolManager);
    scene.poolManager->Init();

    auto& eventBus = keeper.Make<EventSystem::EventBus>();
    container.Register<EventSystem::EventBus>(eventBus);
    container.Register<Input::Player>(*scene.player);
    container.Register<Input::IInputSystem>(*scene.inputSystem);
    container.Register<Models::EconomyContainer>(*scene.economyContainer);
    container.Register<Models::CharacterStatContainer>(*scene.characterStatContainer);
    container.Register<Models::BreakableStatContainer>(*scene.breakableStatContainer);
    // Loaded here instead of wired by the scene, which is why the check at the top does not name
    // it.
    container.Register<Models::SoundEffectContainer>(keeper.Keep(Models::SoundEffectContainer::Load()));
    container.Register<Models::UpgradeDataContainer>(*scene.upgradeDataContainer);

    container.Register(keeper.Make<AnalyticSystem::LevelAnalyticsController>(playerData, eventBus));
    auto& upgradeController = keeper.Make<Controllers::UpgradeController>();
    // Initialised before it is registered, and ahead of CharacterPurchase, which takes a reference
    // to it further down.
    upgradeController.Initialize(playerData, eventBus, *scene.upgradeDataContainer);
    container.Register(upgradeController);
    container.Register<Engine::Camera>(*scene.camera);

    auto& analyticsManager = keeper.Make<AnalyticSystem::AnalyticsManager>(_settings.analyticsSink);
    analyticsManager.Initialize();
    container.Register<AnalyticSystem::IAnalyticsManager>(analyticsManager);

    // Has to run before the level list is resolved below; when the game scene starts alone, this
    // call is what supplies that list.
    EnsureDependenciesOfIntroScene(container);

    container.Register<Controllers::GameController>(*scene.gameController);
    // These four are registered by interface, and GameController::Init refuses to start if one of
    // them is missing.
    container.Register<Controllers::IGrid>(keeper.Make<Controllers::GridController>());
    container.Register<Controllers::ILaneController>(keeper.Make<Controllers::LaneController>());
    container.Register<Controllers::IBreakableController>(keeper.Make<Controllers::BreakableController>());
    container.Register<Controllers::IAreaBuffController>(keeper.Make<Controllers::AreaBuffController>());

    // Beyond the scene's own registrations: the run's random source, the spawner button's purchase, and the
    // play-time count the ad rules read.
    container.Register(keeper.Make<GameRandom>(_settings.seed));
    // Resolving IGrid gives a valid pointer only because the grid was registered just above;
    // moving this line before that would dereference null.
    container.Register(keeper.Make<Controllers::CharacterPurchase>(playerData, eventBus, upgradeController,
                                                                   *scene.upgradeDataContainer,
                                                                   *container.Resolve<Controllers::IGrid>()));
    // Not registered, so it cannot be resolved from the container; the keeper alone holds it.
    keeper.Make<Ads::InGameTimeCounter>(playerData, eventBus).Initialize();

    App::GameConfig config;
    // Without a registered list the config stays empty. The list is copied, so the container's own
    // survives the move into Init; the copy holds only pointers, not the level assets.
    if (const App::LevelDataList* levels = container.Resolve<App::LevelDataList>()) {
        config.levelDataList = *levels;
    }
    scene.gameController->Init(std::move(config));
}

} // namespace Game::Installers
