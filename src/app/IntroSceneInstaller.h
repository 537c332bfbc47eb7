#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/AttributionService.h"
#include "app/GameConfig.h"
#include "core/di/BaseInstaller.h"
#include "engine/core/Object.h"

namespace Engine::UI {
class Text;
} // namespace Engine::UI

namespace RoutineSystem {
class Routine;
} // namespace RoutineSystem

namespace Game::Scripts::Core::Interfaces {
class IRemoteData;
} // namespace Game::Scripts::Core::Interfaces

namespace Game::Installers {

// Which phone platform's attribution token the build starts the service with.
enum class AppPlatform { Android, Ios };

// The intro scene's settings: scene and build values, not code. The tokens are the attribution service's app
// tokens, one per phone platform (twelve lower-case letters and digits each), supplied by the build or the front
// end; none is built in.
struct IntroSceneSettings {
    Services::AttributionEnvironment attributionEnvironment = Services::AttributionEnvironment::Sandbox;
    AppPlatform platform = AppPlatform::Android;
    std::string androidAppToken;
    std::string iosAppToken;
    // The remote configuration's file; none for the fixed values the game ships with.
    std::optional<std::filesystem::path> remoteDataFile;
};

// Installs the intro scene: every level asset, the attribution and game-analytics services, the remote data, the
// ordered level list and the ad manager; then loads the game scene in the background and lets it replace this one.
// What it creates lives for the session (App::ServiceKeeper), long after this component is gone with its scene.
class IntroSceneInstaller final : public DependencyInjection::BaseInstaller {
public:
    static constexpr std::string_view ALL_LEVEL_DATA_LIST = "AllLevelDataList";
    static constexpr std::string_view GAME_SCENE = "GameScene";
    static constexpr std::string_view INSTALL_LOG = "Install introscene /";
    static constexpr std::string_view ATTRIBUTION_INITIALIZED = "Attribution service initialized";
    static constexpr std::string_view FETCHING_DATA = "Fetching data...";
    static constexpr std::string_view REMOTE_DATA_INIT = "Remote Data init";
    static constexpr std::string_view AD_SDK_READY = "Ad SDK is ready";
    static constexpr std::string_view LOADING_GAME_SCENE = "Loading game scene...";
    static constexpr std::string_view LOADING_GAME_SCENE_LOG = "Loading Game Scene";

    IntroSceneInstaller() = default;
    IntroSceneInstaller(Engine::UI::Text* statusText, IntroSceneSettings settings);

    void Install(DependencyInjection::DependencyContainer& container) override;

    // The levels an order names, in its order: the order is split at every "," (pieces are neither trimmed nor
    // dropped when empty) and each piece takes the first level whose id is exactly that piece; a level named twice
    // comes twice, a piece that names no level is left out.
    static App::LevelDataList OrderLevels(std::string_view levelOrder, const App::LevelDataList& allLevels);
    // The levels the game plays for an order: OrderLevels, or, when the order names none of them, the built-in
    // order (all the levels when that names none either) after a warning naming the remote value.
    static App::LevelDataList PlayOrder(std::string_view levelOrder, const App::LevelDataList& allLevels);
    // Every level asset of the level folder, kept for the session.
    static App::LevelDataList LoadAllLevels();

    const App::LevelDataList& AllLevelDataList() const { return _allLevelDataList; }

private:
    Scripts::Core::Interfaces::IRemoteData& GetRemoteData();
    void OnRemoteDataReady(Scripts::Core::Interfaces::IRemoteData& remoteData);
    void SetStatus(std::string_view status);
    static RoutineSystem::Routine TransitionRoutine(Engine::Handle<IntroSceneInstaller> installer);

    Engine::Handle<Engine::UI::Text> _statusText;
    IntroSceneSettings _settings;
    App::LevelDataList _allLevelDataList;
    DependencyInjection::DependencyContainer* _container = nullptr;
};

} // namespace Game::Installers
