// Any bytes as the remote configuration file, fetched and activated by the remote-configuration service and read
// by the game's remote data (ServiceRemoteData) as the intro scene reads it. The file is taken or refused (with the
// reason in the fetch's error), the remote data always becomes ready, and what it gives is usable: the level order
// and loop start always lead to a level of the list, for any level number the player may reach.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/GameConfig.h"
#include "app/IntroSceneInstaller.h"
#include "levels/LevelController.h"
#include "levels/data/LevelData.h"
#include "services/remote/MainThreadQueue.h"
#include "services/remote/RemoteConfigService.h"
#include "services/remote/ServiceRemoteData.h"

namespace {

constexpr int MAX_PUMPS = 100; // the remote data's steps take a handful; more means it never becomes ready

// One file per process, removed when it exits (the path is never destroyed, so the exit handler can read it).
const std::filesystem::path& RemoteFile() {
    static const std::filesystem::path* file = [] {
        auto* made = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                               ("glimmet-fuzz-remote-" + std::to_string(getpid()) + ".json"));
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove(RemoteFile(), ignored);
        });
        return made;
    }();
    return *file;
}

// Levels "1" to "14", as the content has them.
const Game::App::LevelDataList& Levels() {
    static const std::vector<LevelSystem::LevelData> levels = [] {
        std::vector<LevelSystem::LevelData> made(14);
        for (size_t i = 0; i < made.size(); ++i) {
            made[i].id = std::to_string(i + 1);
        }
        return made;
    }();
    static const Game::App::LevelDataList list = [] {
        Game::App::LevelDataList pointers;
        for (const LevelSystem::LevelData& level : levels) {
            pointers.push_back(&level);
        }
        return pointers;
    }();
    return list;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::QuietLog();
    {
        std::ofstream out(RemoteFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    RemoteConfig::RemoteConfigService service(RemoteFile());
    RemoteConfig::MainThreadQueue queue;
    Game::Scripts::Core::ServiceRemoteData remote(&service, &queue);
    bool ready = false;
    remote.Initialize([&ready] { ready = true; });
    for (int i = 0; i < MAX_PUMPS && !ready; ++i) {
        service.WaitForPendingFetch();
        queue.Pump();
    }
    if (!ready) {
        Fuzz::Fail("the remote data never became ready");
    }

    const Game::App::LevelDataList order =
        Game::Installers::IntroSceneInstaller::PlayOrder(remote.LevelOrderByID(), Levels());
    for (const int32_t level : {std::numeric_limits<int32_t>::min(), -1, 0, 1, 2, 13, 14, 15, 28, 29, 1000,
                                std::numeric_limits<int32_t>::max()}) {
        const std::optional<size_t> index =
            Game::Controllers::LevelController::LevelIndexFor(level, order.size(), remote.LoopStartLevel());
        if (!index || *index >= order.size()) {
            Fuzz::Fail("no level of the list for level", std::to_string(level));
        }
    }
    (void)remote.IsDebug();
    (void)remote.IsAdsEnabled();
    (void)remote.IsBannerEnabled();
    return 0;
}
