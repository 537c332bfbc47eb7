// The one start-up path of every front end: the intro scene, the game scene, the first level; the registrations of
// both installers; the game controller's ads; the store across sessions; what a session refuses to start with.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameConfig.h"
#include "app/GameController.h"
#include "app/GameSession.h"
#include "core/di/DependencyContainer.h"
#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "core/pool/IPoolManager.h"
#include "core/pool/PoolManager.h"
#include "data/player/IPlayerData.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/prefs/InMemoryPreferences.h"
#include "engine/prefs/SqlitePreferences.h"
#include "engine/prefs/TempFolder.h"
#include "engine/scenes/SceneManager.h"
#include "game/buffs/IAreaBuffController.h"
#include "game/grid/IGrid.h"
#include "game/input/IInputSystem.h"
#include "game/input/Player.h"
#include "game/lanes/ILaneController.h"
#include "game/random/GameRandom.h"
#include "game/stones/IBreakableController.h"
#include "game/tables/BreakableStatContainer.h"
#include "game/tables/CharacterStatContainer.h"
#include "game/tables/EconomyContainer.h"
#include "game/upgrades/CharacterPurchase.h"
#include "game/upgrades/UpgradeController.h"
#include "game/upgrades/UpgradeDataContainer.h"
#include "levels/LevelController.h"
#include "levels/data/LevelData.h"
#include "services/ads/IAdManager.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/IAnalyticsManager.h"
#include "services/analytics/LevelAnalyticsController.h"
#include "services/remote/IRemoteData.h"
#include "services/remote/TestRemoteData.h"

namespace Game::App {
namespace {

using DependencyInjection::DependencyContainer;
using Scripts::Core::Interfaces::IPlayerData;
namespace Events = EventSystem::Events;

constexpr float FRAME = 1.0f / 60.0f;

GameOptions OptionsOn(Engine::Preferences& store, AnalyticSystem::IAnalyticsEventSink* analytics = nullptr) {
    GameOptions options;
    options.assetsDir = GLIMMET_SOURCE_DIR "/assets";
    options.store = &store;
    options.analyticsSink = analytics;
    return options;
}

// Frames until the game scene is up; whether it came.
bool RunUntilGameScene(GameSession& session) {
    for (int i = 0; i < 120 && !session.GameScene(); ++i) {
        session.Frame(FRAME);
    }
    return session.GameScene() != nullptr;
}

int EventCount(const AnalyticSystem::CapturingAnalyticsSink& sink, const std::string& name) {
    int count = 0;
    for (const AnalyticSystem::AnalyticsEvent& event : sink.Events()) {
        count += event.Name == name ? 1 : 0;
    }
    return count;
}

IPlayerData& PlayerData() {
    return *DependencyContainer::Instance().Resolve<IPlayerData>();
}

EventSystem::EventBus& Bus() {
    return *DependencyContainer::Instance().Resolve<EventSystem::EventBus>();
}

// Counts what the game asks of it.
class RecordingAdManager final : public Ads::IAdManager {
public:
    const Callback& OnRewardedSuccess() const override { return _none; }
    void SetOnRewardedSuccess(Callback) override {}
    const Callback& OnRewardedFail() const override { return _none; }
    void SetOnRewardedFail(Callback) override {}
    const Callback& OnInterstitialClosed() const override { return _none; }
    void SetOnInterstitialClosed(Callback) override {}
    void Initialize(Scripts::Core::Interfaces::IRemoteData&, Callback) override {}
    void ShowBanner() override { ++banners; }
    void HideBanner() override {}
    void ShowInterstitial(Callback onClosed) override {
        ++interstitials;
        if (onClosed) {
            onClosed();
        }
    }
    void ShowRewarded(Callback, Callback) override {}

    int banners = 0;
    int interstitials = 0;

private:
    Callback _none;
};

TEST(GameSession, TheFirstLevelIsBuiltWhileTheGameSceneInstallsAndStartsATenthOfASecondLater) {
    Engine::CapturingLogSink log;
    Engine::InMemoryPreferences store;
    AnalyticSystem::CapturingAnalyticsSink analytics;
    GameSession session;
    session.Start(OptionsOn(store, &analytics));
    ASSERT_EQ(nullptr, session.GameScene()) << "the intro scene comes first";

    bool builtWithTheScene = false;
    int startsAtTheSwitch = -1;
    session.World().GetSystem<Engine::SceneManager>().AddSceneChangedListener([&](Engine::Scene& scene) {
        if (scene.GetName() != GAME_SCENE || !session.GameScene()) {
            return;
        }
        const Controllers::LevelController& level = *session.GameScene()->levelController;
        builtWithTheScene =
            level.CurrentLevelObject() != nullptr && level.CurrentLevelData() && level.CurrentLevelData()->id == "1";
        startsAtTheSwitch = EventCount(analytics, "level_started");
    });
    ASSERT_TRUE(RunUntilGameScene(session));
    EXPECT_TRUE(builtWithTheScene);
    EXPECT_EQ(0, startsAtTheSwitch);
    EXPECT_FALSE(PlayerData().LevelAnalyticsData().levelStartedAt.has_value());

    for (int frame = 1; frame <= 5; ++frame) {
        session.Frame(FRAME);
    }
    EXPECT_EQ(0, EventCount(analytics, "level_started")) << "0.083 s after the load";
    session.Frame(FRAME);
    session.Frame(FRAME);
    EXPECT_EQ(1, EventCount(analytics, "level_started")) << "0.117 s after the load";
    EXPECT_TRUE(PlayerData().LevelAnalyticsData().levelStartedAt.has_value());
    EXPECT_EQ(0u, log.Count(Engine::LogLevel::Warning) + log.Count(Engine::LogLevel::Error));
    session.Quit();
}

TEST(GameSession, TheIntroAndGameScenesRegisterEveryServiceTheGameFinds) {
    Engine::CapturingLogSink log;
    Engine::InMemoryPreferences store;
    GameSession session;
    session.Start(OptionsOn(store));
    ASSERT_TRUE(RunUntilGameScene(session));
    const DependencyContainer& container = DependencyContainer::Instance();
    EXPECT_TRUE(container.IsRegistered<LevelDataList>("AllLevelDataList"));
    EXPECT_EQ(14u, container.Resolve<LevelDataList>("AllLevelDataList")->size());
    EXPECT_EQ(14u, container.Resolve<LevelDataList>()->size());
    EXPECT_TRUE(container.IsRegistered<Ads::IAdManager>());
    EXPECT_TRUE(container.IsRegistered<Scripts::Core::Interfaces::IRemoteData>());
    EXPECT_TRUE(container.IsRegistered<IPlayerData>());
    EXPECT_TRUE(container.IsRegistered<PoolSystem::PoolManager>());
    EXPECT_TRUE(container.IsRegistered<PoolSystem::IPoolManager>());
    EXPECT_TRUE(container.IsRegistered<EventSystem::EventBus>());
    EXPECT_TRUE(container.IsRegistered<Input::Player>());
    EXPECT_TRUE(container.IsRegistered<Input::IInputSystem>());
    EXPECT_TRUE(container.IsRegistered<Models::EconomyContainer>());
    EXPECT_TRUE(container.IsRegistered<Models::CharacterStatContainer>());
    EXPECT_TRUE(container.IsRegistered<Models::BreakableStatContainer>());
    EXPECT_TRUE(container.IsRegistered<Models::UpgradeDataContainer>());
    EXPECT_TRUE(container.IsRegistered<AnalyticSystem::LevelAnalyticsController>());
    EXPECT_TRUE(container.IsRegistered<Controllers::UpgradeController>());
    EXPECT_TRUE(container.IsRegistered<Engine::Camera>());
    EXPECT_TRUE(container.IsRegistered<AnalyticSystem::IAnalyticsManager>());
    EXPECT_TRUE(container.IsRegistered<Controllers::GameController>());
    EXPECT_TRUE(container.IsRegistered<Controllers::IGrid>());
    EXPECT_TRUE(container.IsRegistered<Controllers::ILaneController>());
    EXPECT_TRUE(container.IsRegistered<Controllers::IBreakableController>());
    EXPECT_TRUE(container.IsRegistered<Controllers::IAreaBuffController>());
    EXPECT_TRUE(container.IsRegistered<GameRandom>());
    EXPECT_TRUE(container.IsRegistered<Controllers::CharacterPurchase>());
    EXPECT_EQ(0u, log.Count(Engine::LogLevel::Error));
}

TEST(GameSession, StartedWithoutTheIntroTheGameSceneStandsInForItAndPlaysOnWithoutAds) {
    Engine::CapturingLogSink log;
    Engine::InMemoryPreferences store;
    GameOptions options = OptionsOn(store);
    options.skipIntro = true;
    GameSession session;
    session.Start(options);
    ASSERT_NE(nullptr, session.GameScene()) << "built at once";
    const DependencyContainer& container = DependencyContainer::Instance();
    EXPECT_NE(nullptr, dynamic_cast<Scripts::Core::TestRemoteData*>(
                           container.Resolve<Scripts::Core::Interfaces::IRemoteData>()));
    std::vector<std::string> ids;
    for (const LevelSystem::LevelData* level : *container.Resolve<LevelDataList>()) {
        ids.push_back(level->id);
    }
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14"}),
              ids);
    EXPECT_FALSE(container.IsRegistered<Ads::IAdManager>());
    EXPECT_FALSE(container.IsRegistered<LevelDataList>("AllLevelDataList"));
    EXPECT_EQ(std::vector<std::string>{"Registered type(Game::Ads::IAdManager) is not registered!"},
              log.Messages(Engine::LogLevel::Error));

    PlayerData().SetLevel(2);
    Bus().Fire(Events::OnReturnToMain());
    EXPECT_EQ("2", session.GameScene()->levelController->CurrentLevelData()->id);
    EXPECT_EQ(1u, log.Count(Engine::LogLevel::Error)) << "no ad manager is no failure";
}

TEST(GameSession, EveryLevelLoadAsksForTheBannerAndEveryReturnForAnInterstitialAndTheNextLevel) {
    Engine::CapturingLogSink log;
    Engine::InMemoryPreferences store;
    GameSession session;
    session.Start(OptionsOn(store));
    RecordingAdManager ads;
    DependencyContainer::Instance().ForceRegister<Ads::IAdManager>(ads); // in place of the intro's
    ASSERT_TRUE(RunUntilGameScene(session));
    EXPECT_EQ(1, ads.banners);
    EXPECT_EQ(0, ads.interstitials);

    int prepared = 0;
    Bus().Subscribe<Events::OnPrepareLevel>(EventSystem::ParameterlessHandler([&] { ++prepared; }));
    PlayerData().SetLevel(2);
    Bus().Fire(Events::OnReturnToMain());
    EXPECT_EQ(1, ads.interstitials);
    EXPECT_EQ(1, prepared);
    EXPECT_EQ(2, ads.banners);
    EXPECT_EQ("2", session.GameScene()->levelController->CurrentLevelData()->id);
    session.Quit(); // before the recorder goes
}

TEST(GameSession, SavedUpgradeLevelsSurviveAStartAndNewUpgradesStartAtLevelOne) {
    Engine::CapturingLogSink log;
    Engine::InMemoryPreferences store;
    {
        GameSession session;
        session.Start(OptionsOn(store));
        ASSERT_TRUE(RunUntilGameScene(session));
        // Level 4 of "2", and no "3", as if the table had none when this was saved.
        Scripts::Core::Models::UpgradeStateContainer upgrades;
        for (const auto& [id, state] : PlayerData().UpgradeStateContainer().UpgradeStateDictionary) {
            if (id != "3") {
                upgrades.UpgradeStateDictionary.Set(id, id == "2" ? Models::UpgradeState{"2", 4} : state);
            }
        }
        PlayerData().SetUpgradeStateContainer(upgrades);
    }
    GameSession session;
    session.Start(OptionsOn(store));
    ASSERT_TRUE(RunUntilGameScene(session));
    const Scripts::Core::Models::UpgradeStateContainer upgrades = PlayerData().UpgradeStateContainer();
    ASSERT_NE(nullptr, upgrades.GetUpgradeState("2"));
    EXPECT_EQ(4, upgrades.GetUpgradeState("2")->level);
    ASSERT_NE(nullptr, upgrades.GetUpgradeState("3"));
    EXPECT_EQ(1, upgrades.GetUpgradeState("3")->level);
}

TEST(GameSession, QuitFlushesTheDataFolderStoreAndAStartOnItResumesTheLevel) {
    Engine::Testing::TempFolder folder;
    Engine::CapturingLogSink log;
    GameOptions options;
    options.assetsDir = GLIMMET_SOURCE_DIR "/assets";
    options.dataDir = folder.Path();
    GameSession session;
    session.Start(options);
    ASSERT_TRUE(RunUntilGameScene(session));
    PlayerData().SetLevel(3);
    PlayerData().SetCoin(123);
    session.Quit(); // at once: the write-behind has had no second
    {
        Engine::SqlitePreferences stored(folder.Path());
        EXPECT_EQ(3, stored.GetInt("Level"));
        EXPECT_EQ("123", stored.GetString("Coin"));
    }
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / GameSession::LOG_FILE));

    session.Start(options);
    ASSERT_TRUE(RunUntilGameScene(session));
    EXPECT_EQ("3", session.GameScene()->levelController->CurrentLevelData()->id);
    EXPECT_EQ(123, PlayerData().Coin().get_si());
}

// Frames played faster than real time (here a frozen clock: ten seconds of frames in no time at all) commit the store
// no more than once a real second of the clock the session was given.
TEST(GameSession, TheStoresWriteBehindCountsTheClockItWasGivenNotTheFrames) {
    Engine::Testing::TempFolder folder;
    Engine::CapturingLogSink log;
    GameOptions options;
    options.assetsDir = GLIMMET_SOURCE_DIR "/assets";
    options.dataDir = folder.Path();
    double now = 0;
    options.storeClock = [&now] { return now; };
    GameSession session;
    session.Start(options);
    ASSERT_TRUE(RunUntilGameScene(session));
    auto& store = dynamic_cast<Engine::SqlitePreferences&>(Engine::Preferences::Current());
    const uint64_t commits = store.CommitCount();
    for (int frame = 0; frame < 600; ++frame) {
        PlayerData().SetCoin(frame + 1);
        session.Frame(FRAME);
    }
    EXPECT_EQ(commits, store.CommitCount()) << "ten seconds of frames, no real time";
    now += 1.0;
    session.Frame(FRAME);
    EXPECT_EQ(commits + 1, store.CommitCount());
    EXPECT_EQ("600", Engine::SqlitePreferences(folder.Path()).GetString("Coin"));
    session.Quit();
}

TEST(GameSession, AFolderOrFileThatCannotBeUsedStopsTheStartWithAMessageNamingIt) {
    Engine::Testing::TempFolder folder;
    const std::filesystem::path notAFolder = folder.Path() / "file";
    std::ofstream(notAFolder) << "x";
    Engine::InMemoryPreferences store;
    struct Case {
        GameOptions options;
        std::string named;
    };
    std::vector<Case> cases;
    {
        GameOptions options = OptionsOn(store);
        options.assetsDir = folder.Path() / "missing";
        cases.push_back({options, (folder.Path() / "missing").string()});
    }
    {
        GameOptions options = OptionsOn(store);
        options.remoteFile = folder.Path() / "remote.json";
        cases.push_back({options, (folder.Path() / "remote.json").string()});
    }
    {
        GameOptions options;
        options.assetsDir = GLIMMET_SOURCE_DIR "/assets";
        options.dataDir = notAFolder;
        cases.push_back({options, notAFolder.string()});
    }
    for (const Case& row : cases) {
        SCOPED_TRACE(row.named);
        GameSession session;
        try {
            session.Start(row.options);
            ADD_FAILURE() << "started";
        } catch (const SessionError& error) {
            EXPECT_NE(std::string::npos, std::string(error.what()).find(row.named)) << error.what();
        }
        EXPECT_FALSE(session.IsRunning());
    }
}

} // namespace
} // namespace Game::App
