#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/di/BaseInstaller.h"
#include "engine/core/Object.h"

namespace Engine {
class Camera;
} // namespace Engine

namespace PoolSystem {
class PoolManager;
} // namespace PoolSystem

namespace AnalyticSystem {
class IAnalyticsEventSink;
} // namespace AnalyticSystem

namespace Game::Input {
class InputSystem;
class Player;
} // namespace Game::Input

namespace Game::Models {
class BreakableStatContainer;
class CharacterStatContainer;
class EconomyContainer;
class UpgradeDataContainer;
} // namespace Game::Models

namespace Game::Controllers {
class GameController;
} // namespace Game::Controllers

namespace Game::Installers {

// The game scene's objects and assets the installer registers, set up by the scene's builder. The tables belong to
// the session (App::ServiceKeeper); the rest to the scene.
struct GameSceneReferences {
    Controllers::GameController* gameController = nullptr;
    PoolSystem::PoolManager* poolManager = nullptr;
    Input::InputSystem* inputSystem = nullptr;
    Input::Player* player = nullptr;
    Engine::Camera* camera = nullptr;
    Models::EconomyContainer* economyContainer = nullptr;
    Models::CharacterStatContainer* characterStatContainer = nullptr;
    Models::BreakableStatContainer* breakableStatContainer = nullptr;
    Models::UpgradeDataContainer* upgradeDataContainer = nullptr;
};

// Scene settings of the run.
struct GameSceneSettings {
    uint64_t seed = 1; // the one source of randomness in game code starts from it
    // Where the analytics service's events go (not owned; outlives the session); none sends them nowhere.
    AnalyticSystem::IAnalyticsEventSink* analyticsSink = nullptr;
    // The local time analytics records are stamped with; none for the wall clock. A simulation gives its own.
    std::function<std::string()> timeStampClock;
    // The first-time tutorial is built into the scene. Off for a run that starts as a player who finished it.
    bool tutorial = true;
};

// Installs the game scene: the player data, the pools, the event bus, the tables, the level analytics, the upgrade
// and analytics managers, the game controller and the four gameplay controllers, in that order, then hands the
// ordered level list to the game controller, which starts the first level. The plain services it creates live for
// the session (App::ServiceKeeper). Started without the intro scene, it stands in for what that scene registers.
class GameSceneInstaller final : public DependencyInjection::BaseInstaller {
public:
    static constexpr std::string_view DEFAULT_LEVEL_ORDER = "1,2,3,4,5,6,7,8,9,10,11,12,13,14";

    GameSceneInstaller() = default;
    GameSceneInstaller(GameSceneReferences references, GameSceneSettings settings);

    // Throws what the container throws for a key registered twice, which ends the installation there.
    void Install(DependencyInjection::DependencyContainer& container) override;

    // Without the intro scene's remote data (the game scene started on its own): fixed remote values and the levels
    // "1" to "14" that exist, in that order. No ad manager and no full level list.
    static void EnsureDependenciesOfIntroScene(DependencyInjection::DependencyContainer& container);

private:
    GameSceneReferences _references;
    GameSceneSettings _settings;
};

} // namespace Game::Installers
