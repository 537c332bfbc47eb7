/*
 * Fills the dependency container while the intro scene is up, then moves on to the game scene.
 * Install does the synchronous part: levels, then attribution and analytics, then the remote data
 * source. The rest hangs on that source's callback, which orders the levels, creates the ad
 * manager and starts the routine that loads the next scene. The level list and the container
 * pointer must be set before the source is initialized, because the callback reads both.
 */
#include "app/IntroSceneInstaller.h"

#include <memory>
#include <string>
#include <utility>

#include "app/ServiceKeeper.h"
#include "core/di/DependencyContainer.h"
#include "core/routines/RoutineController.h"
#include "core/routines/Waits.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Text.h"
#include "levels/data/LevelData.h"
#include "services/ads/TestAdManager.h"
#include "services/remote/DefaultRemoteData.h"
#include "services/remote/MainThreadQueue.h"
#include "services/remote/RemoteConfigService.h"
#include "services/remote/ServiceRemoteData.h"
#include "services/remote/TestRemoteData.h"

namespace Game::Installers {

using Scripts::Core::Interfaces::IRemoteData;

IntroSceneInstaller::IntroSceneInstaller(Engine::UI::Text* statusText, IntroSceneSettings settings)
    : _statusText(statusText), _settings(std::move(settings)) {}

App::LevelDataList IntroSceneInstaller::LoadAllLevels() {
    // The vector goes to the keeper because the returned list holds pointers into it; they stay
    // valid as long as that vector is neither resized nor cleared.
    auto& levels = App::ServiceKeeper::Instance().Make<std::vector<LevelSystem::LevelData>>(
        LevelSystem::LevelData::LoadAll(LevelSystem::LevelsResourcesPath));
    App::LevelDataList list;
    list.reserve(levels.size());
    for (const LevelSystem::LevelData& level : levels) {
        list.push_back(&level);
    }
    return list;
}

// With levels a, b and c, the order "c,,a,x" gives c, a: the empty piece and x match no id.
App::LevelDataList IntroSceneInstaller::OrderLevels(std::string_view levelOrder, const App::LevelDataList& allLevels) {
    App::LevelDataList ordered;
    size_t start = 0;
    while (true) {
        const size_t comma = levelOrder.find(',', start);
        // The last piece has no comma after it, so its length is npos and substr runs to the end.
        // For "12,7" the first pass takes 2 characters from 0, the second takes the rest from 3.
        const std::string_view piece =
            levelOrder.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        for (const LevelSystem::LevelData* level : allLevels) {
            if (level && level->id == piece) {
                ordered.push_back(level);
                break;
            }
        }
        if (comma == std::string_view::npos) {
            break;
        }
        // After a trailing comma start equals the string's size, which substr still accepts; one
        // empty piece is read and the loop ends.
        start = comma + 1;
    }
    return ordered;
}

void IntroSceneInstaller::SetStatus(std::string_view status) {
    // The text is held by handle; once it is gone, the status is dropped.
    if (Engine::UI::Text* text = _statusText.Get()) {
        text->SetText(std::string(status));
    }
}

void IntroSceneInstaller::Install(DependencyInjection::DependencyContainer& container) {
    GetWorld().GetInput().SetMultiTouchEnabled(false);
    // Stored before GetRemoteData, since OnRemoteDataReady may run inside that call and registers
    // through this pointer.
    _container = &container;

    _allLevelDataList = LoadAllLevels();
    // Keeps a copy for the session. The name tells this list apart from the play order, which
    // OnRemoteDataReady registers with the same type and no name.
    container.Register(App::ServiceKeeper::Instance().Keep(_allLevelDataList), std::string(ALL_LEVEL_DATA_LIST));

    Services::AttributionConfig attribution;
    attribution.appToken = _settings.platform == AppPlatform::Ios ? _settings.iosAppToken : _settings.androidAppToken;
    attribution.environment = _settings.attributionEnvironment;
    attribution.logLevel = Services::AttributionLogLevel::Verbose;
    Services::AttributionService::Start(attribution);
    Services::GameAnalyticsService::Initialize();
    Engine::Log::Info(ATTRIBUTION_INITIALIZED);

    Engine::Log::Info(INSTALL_LOG);

    IRemoteData& remoteData = GetRemoteData();
    // With the fixed values OnRemoteDataReady has already run at this point, which is why it gets
    // the source as an argument and not from the container.
    container.Register<IRemoteData>(remoteData);
}

IRemoteData& IntroSceneInstaller::GetRemoteData() {
    SetStatus(FETCHING_DATA);
    App::ServiceKeeper& keeper = App::ServiceKeeper::Instance();
    IRemoteData* remoteData = nullptr;
    if (_settings.remoteDataFile) {
        auto& service = keeper.Make<RemoteConfig::RemoteConfigService>(*_settings.remoteDataFile);
        // Made after the service it points to, so the keeper, clearing newest first, destroys it
        // before the service.
        remoteData = &keeper.Make<Scripts::Core::ServiceRemoteData>(&service, &RemoteConfig::MainThreadQueue::Main());
    } else {
        remoteData = &keeper.Make<Scripts::Core::TestRemoteData>();
    }
    // The fixed values call back at once, inside Initialize; the service's values a few frames later.
    Engine::Handle<IntroSceneInstaller> self(this);
    // The callback can outlive this component, so it holds a handle to the installer; the source
    // itself is kept for the session and a plain pointer will do.
    remoteData->Initialize([self, remoteData] {
        if (IntroSceneInstaller* installer = self.Get()) {
            installer->OnRemoteDataReady(*remoteData);
        }
    });
    Engine::Log::Info(REMOTE_DATA_INIT);
    return *remoteData;
}

App::LevelDataList IntroSceneInstaller::PlayOrder(std::string_view levelOrder, const App::LevelDataList& allLevels) {
    App::LevelDataList ordered = OrderLevels(levelOrder, allLevels);
    // With no levels at all, no order could help, so the empty list is returned without a warning.
    if (!ordered.empty() || allLevels.empty()) {
        return ordered;
    }
    // An order that names no level would leave nothing to play: the built-in order stands in for it.
    Engine::Log::Warning("Remote value \"LevelOrderByID\" is \"" + std::string(levelOrder) +
                         "\", which names no level; playing the built-in order");
    ordered = OrderLevels(Scripts::Core::DefaultRemoteData::LevelOrderByID, allLevels);
    // The result is therefore empty only when allLevels is.
    return ordered.empty() ? allLevels : ordered;
}

void IntroSceneInstaller::OnRemoteDataReady(IRemoteData& remoteData) {
    App::ServiceKeeper& keeper = App::ServiceKeeper::Instance();
    _container->Register(keeper.Keep(PlayOrder(remoteData.LevelOrderByID(), _allLevelDataList)));

    auto& adManager = keeper.Make<Ads::TestAdManager>();
    // The callback captures nothing, so it does not depend on this component still being there.
    adManager.Initialize(remoteData, [] { Engine::Log::Info(AD_SDK_READY); });
    _container->Register<Ads::IAdManager>(adManager);

    // Started last, so the play order and the ad manager are registered before the game scene is
    // allowed to activate.
    RoutineSystem::RoutineController::StartRoutine(TransitionRoutine(this));
}

// A static coroutine with its own copy of the handle: the installer may go away while the load is
// waiting, and it is touched only before the first wait.
RoutineSystem::Routine IntroSceneInstaller::TransitionRoutine(Engine::Handle<IntroSceneInstaller> installer) {
    if (IntroSceneInstaller* self = installer.Get()) {
        self->SetStatus(LOADING_GAME_SCENE);
    }
    Engine::Log::Info(LOADING_GAME_SCENE_LOG);
    Engine::World* world = Engine::World::Current();
    if (!world) {
        co_return;
    }
    std::shared_ptr<Engine::SceneLoadOperation> load =
        world->GetSystem<Engine::SceneManager>().LoadSceneAsync(GAME_SCENE);
    load->SetAllowSceneActivation(false);
    // Activation is held back during the load, so reaching LOADED_PROGRESS is enough to leave the
    // loop; progress is looked at once a frame.
    while (!load->IsDone() && load->Progress() < Engine::SceneLoadOperation::LOADED_PROGRESS) {
        co_await RoutineSystem::WaitForNextFrame();
    }
    load->SetAllowSceneActivation(true);
}

} // namespace Game::Installers
