/*
 * Follows remote settings from a JSON file into the values the game reads. RemoteConfigService
 * fetches the file on a worker, activation makes the fetched values current, and ServiceRemoteData
 * reads them over its built-in defaults. Its waits resume through a MainThreadQueue, so the tests
 * alternate Pump with WaitForPendingFetch until the ready callback runs. The remaining tests take
 * the fixed test data, the service, the text conversion and the queue on their own.
 */
#include "services/remote/ServiceRemoteData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/TempFolder.h"
#include "services/remote/DefaultRemoteData.h"
#include "services/remote/MainThreadQueue.h"
#include "services/remote/RemoteConfigService.h"
#include "services/remote/TestRemoteData.h"

namespace Game::Scripts::Core {
namespace {

using RemoteConfig::MainThreadQueue;
using RemoteConfig::RemoteConfigService;

// Every value against the table of defaults, IsDebug given.
void ExpectDefaults(const Interfaces::IRemoteData& data, bool isDebug) {
    // This is the one value passed in, because TestRemoteData reports true while ServiceRemoteData
    // reports false until a remote value says otherwise.
    EXPECT_EQ(data.IsDebug(), isDebug);
    EXPECT_EQ(data.FirstInterstitialShowLevel(), 1);
    EXPECT_EQ(data.LevelOrderByID(), "1,2,3,4,5,6,7,8,9,10,11,12,13,14");
    EXPECT_EQ(data.LoopStartLevel(), 2);
    EXPECT_EQ(data.TestFloat(), 5.0f);
    EXPECT_FALSE(data.ShouldScaleUp());
    EXPECT_TRUE(data.IsAdsEnabled());
    EXPECT_EQ(data.InterstitialFreeTime(), 30);
    EXPECT_EQ(data.FirstInterstitialShowInterval(), 90);
    EXPECT_EQ(data.RewardedIntervalTime(), 15);
    EXPECT_EQ(data.InterstitialIntervalTime(), 90);
    EXPECT_TRUE(data.IsBannerEnabled());
}

TEST(TestRemoteData, IsReadyBeforeInitializeReturnsWithTheFixedValues) {
    TestRemoteData data;
    bool ready = false;
    data.Initialize([&ready] { ready = true; });
    // No queue is pumped before this check, so the callback must have run inside Initialize.
    EXPECT_TRUE(ready);
    ExpectDefaults(data, /*isDebug=*/true);
    data.Initialize(nullptr); // no callback is fine
}

// A remote data object over a service of its own reading a file of a temporary folder, with the waits resuming on a
// queue the test pumps in place of the frame loop.
class ServiceRemoteDataTest : public ::testing::Test {
protected:
    ServiceRemoteDataTest() : Service(Folder.Path() / "remote_config.json"), Data(&Service, &Queue) {}

    // The temporary stream closes at the end of the statement, so the file is complete before a
    // fetch can open it. Tests call this before starting the fetch that should see it.
    void WriteRemote(const std::string& json) { std::ofstream(Service.Source()) << json; }

    // Initialises and pumps as the frame loop would, once a frame, letting the fetch's worker finish between pumps.
    // Returns the number of pumps until onReady ran, or 0 when it never did.
    int InitializeAndPump() {
        Data.Initialize([this] {
            // Counting the calls, instead of setting a flag, lets tests notice a callback that
            // runs twice.
            ReadyCalls += 1;
            ReadyThread = std::this_thread::get_id();
        });
        // The pump comes first because a resumed step may start the fetch; the wait then lets the
        // worker finish so that the next pump can pick up the result. The bound of 10 turns a
        // callback that does not come into a failed assertion instead of a hang.
        for (int pumps = 1; pumps <= 10; ++pumps) {
            Queue.Pump();
            Service.WaitForPendingFetch();
            if (ReadyCalls > 0) {
                return pumps;
            }
        }
        return 0;
    }

    // Members are built in this order and destroyed in reverse. Folder must precede Service, whose
    // path lies in it, and Queue and Service must precede Data, which is given pointers to both.
    // Log comes first so that it captures messages from all of them.
    Engine::CapturingLogSink Log;
    Engine::Testing::TempFolder Folder;
    MainThreadQueue Queue;
    RemoteConfigService Service;
    ServiceRemoteData Data;
    int ReadyCalls = 0;
    std::thread::id ReadyThread;
};

TEST_F(ServiceRemoteDataTest, BeforeInitializeEveryValueIsItsDefault) {
    ExpectDefaults(Data, /*isDebug=*/false);
}

TEST_F(ServiceRemoteDataTest, ReadsTheRemoteFileAndIsReadyOnTheMainThread) {
    // The file mixes cases on purpose: LoopStartLevel is a number written as text and still
    // converts, while Unknown is a key that ServiceRemoteData does not use and must cause no
    // warning.
    WriteRemote(R"({"LevelOrderByID": "3,1,2", "IsAdsEnabled": false, "InterstitialFreeTime": 45,
                    "LoopStartLevel": "4", "IsDebug": true, "TestFloat": 9.5, "Unknown": [1, 2]})");
    ASSERT_GT(InitializeAndPump(), 0);

    EXPECT_EQ(ReadyCalls, 1);
    // The fetch runs on a worker, so equal thread ids prove that the callback came from Pump on
    // the test's thread.
    EXPECT_EQ(ReadyThread, std::this_thread::get_id());
    EXPECT_EQ(Data.LevelOrderByID(), "3,1,2");
    EXPECT_FALSE(Data.IsAdsEnabled());
    EXPECT_EQ(Data.InterstitialFreeTime(), 45);
    EXPECT_EQ(Data.LoopStartLevel(), 4);
    EXPECT_TRUE(Data.IsDebug());
    EXPECT_EQ(Data.TestFloat(), 5.0f); // never read from the service
    // This key is absent from the file, so its default remains among the remote values.
    EXPECT_EQ(Data.FirstInterstitialShowInterval(), 90);
    EXPECT_TRUE(Log.Contains("Fetching data..."));
    EXPECT_TRUE(Log.Contains("Fetch completed successfully!"));
    EXPECT_TRUE(Log.ContainsSubstring("Remote data loaded and ready (last fetch time "));
    EXPECT_EQ(Log.Count(Engine::LogLevel::Warning), 0u);
}

TEST_F(ServiceRemoteDataTest, NothingResumesUntilTheQueueIsPumped) {
    WriteRemote(R"({"LoopStartLevel": 7})");
    Data.Initialize([this] { ReadyCalls += 1; });
    // Waiting without pumping gives a worker every chance to finish, so the checks below show that
    // progress depends on Pump and not on time.
    for (int i = 0; i < 5; ++i) {
        Service.WaitForPendingFetch();
    }
    EXPECT_EQ(ReadyCalls, 0);
    EXPECT_EQ(Data.LoopStartLevel(), 2);
    // The count stays at 1 because each later step is started by the continuation of the one
    // before it.
    EXPECT_EQ(Queue.PendingCount(), 1u); // the wait for the defaults

    for (int i = 0; i < 10 && ReadyCalls == 0; ++i) {
        Queue.Pump();
        Service.WaitForPendingFetch();
    }
    EXPECT_EQ(ReadyCalls, 1);
    EXPECT_EQ(Data.LoopStartLevel(), 7);
}

TEST_F(ServiceRemoteDataTest, ASecondInitializeDoesNothing) {
    WriteRemote(R"({})");
    ASSERT_GT(InitializeAndPump(), 0);
    bool second = false;
    Data.Initialize([&second] { second = true; });
    // The second call queues no work and drops its callback; it does not call it at once, although
    // the data is already loaded.
    EXPECT_EQ(Queue.PendingCount(), 0u);
    Queue.Pump();
    EXPECT_FALSE(second);
}

TEST_F(ServiceRemoteDataTest, AMissingFileIsOneWarningAndTheDefaults) {
    // No file was written, so the fetch fails, yet the data must still become ready; otherwise a
    // game waiting for the callback would not get past this point.
    ASSERT_GT(InitializeAndPump(), 0);
    ExpectDefaults(Data, /*isDebug=*/false);
    const std::vector<std::string> warnings = Log.Messages(Engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(Service.Source().string()), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("not found"), std::string::npos) << warnings[0];
    EXPECT_FALSE(Log.Contains("Fetch completed successfully!"));
    EXPECT_EQ(ReadyCalls, 1);
}

TEST_F(ServiceRemoteDataTest, ABrokenFileIsOneWarningAndTheDefaults) {
    // The three cases are an object that is cut off, valid JSON that is not an object, and an
    // empty file.
    const char* broken[] = {R"({"LoopStartLevel": 4,)", R"([1, 2, 3])", ""};
    for (const char* json : broken) {
        SCOPED_TRACE(json);
        // Each pass needs its own data object, because a second Initialize on the same one does
        // nothing.
        MainThreadQueue queue;
        RemoteConfigService service(Folder.Path() / "broken.json");
        std::ofstream(service.Source()) << json;
        ServiceRemoteData data(&service, &queue);
        // Clearing the log makes the count of one warning apply to this pass alone.
        Log.Clear();
        bool ready = false;
        data.Initialize([&ready] { ready = true; });
        for (int i = 0; i < 10 && !ready; ++i) {
            queue.Pump();
            service.WaitForPendingFetch();
        }
        EXPECT_TRUE(ready);
        ExpectDefaults(data, /*isDebug=*/false);
        const std::vector<std::string> warnings = Log.Messages(Engine::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("broken.json"), std::string::npos) << warnings[0];
    }
}

TEST_F(ServiceRemoteDataTest, AValueThatDoesNotConvertIsOneWarningNamingTheKeyAndKeepsTheDefault) {
    // Four values must be refused: "soon" is no number, "maybe" is no boolean, 5000000000 does not
    // fit in 32 bits and 2.5 is not whole. The other two convert, "off" to false and "+20" to 20.
    WriteRemote(R"({"InterstitialFreeTime": "soon", "IsAdsEnabled": "maybe", "LoopStartLevel": 5000000000,
                    "FirstInterstitialShowLevel": 2.5, "IsBannerEnabled": "off", "RewardedIntervalTime": "+20"})");
    ASSERT_GT(InitializeAndPump(), 0);

    EXPECT_EQ(Data.InterstitialFreeTime(), 30);
    EXPECT_TRUE(Data.IsAdsEnabled());
    EXPECT_EQ(Data.LoopStartLevel(), 2);
    EXPECT_EQ(Data.FirstInterstitialShowLevel(), 1);
    EXPECT_FALSE(Data.IsBannerEnabled()); // "off" converts
    EXPECT_EQ(Data.RewardedIntervalTime(), 20);

    const std::vector<std::string> warnings = Log.Messages(Engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 4u);
    // The warnings follow the order in which the data object asks for its keys, which differs from
    // the order in the file. Reordering those reads would break this check.
    const char* keys[] = {"\"FirstInterstitialShowLevel\"", "\"LoopStartLevel\"", "\"IsAdsEnabled\"",
                          "\"InterstitialFreeTime\""}; // in reading order
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NE(warnings[i].find(keys[i]), std::string::npos) << warnings[i];
    }
    EXPECT_EQ(ReadyCalls, 1);
}

TEST_F(ServiceRemoteDataTest, AFailedFetchReadsWhatTheServiceHasActive) {
    WriteRemote(R"({"LoopStartLevel": 6})");
    // Fetching and activating by hand gives the service an active value of 6. Removing the file
    // afterwards makes the fetch inside Initialize fail while that value stays in place.
    Service.FetchAsync();
    Service.WaitForPendingFetch();
    ASSERT_TRUE(Service.ActivateAsync().Result());
    std::filesystem::remove(Service.Source());

    ASSERT_GT(InitializeAndPump(), 0);
    EXPECT_EQ(Data.LoopStartLevel(), 6);
    // The failed fetch still leaves its one warning, although the value read is not a default.
    EXPECT_EQ(Log.Count(Engine::LogLevel::Warning), 1u);
}

TEST_F(ServiceRemoteDataTest, ContinuationsLeftForAnObjectThatIsGoneDoNothing) {
    WriteRemote(R"({"LoopStartLevel": 6})");
    // The flag lives outside the inner scope, so a callback that did run late would still write to
    // a living variable.
    bool ready = false;
    {
        ServiceRemoteData shortLived(&Service, &Queue);
        // Initialize leaves a continuation in Queue and the object is destroyed before any pump.
        // The loop below then runs that continuation, which has to notice that its object is gone.
        shortLived.Initialize([&ready] { ready = true; });
    }
    for (int i = 0; i < 10; ++i) {
        Queue.Pump();
        Service.WaitForPendingFetch();
    }
    EXPECT_FALSE(ready);
    // An empty queue shows that the leftover continuation was used up and did not queue a further
    // step.
    EXPECT_EQ(Queue.PendingCount(), 0u);
}

TEST(ServiceRemoteData, TheWorldsFramesDriveTheFetchThroughTheMainQueue) {
    Engine::CapturingLogSink log;
    Engine::Testing::TempFolder folder;
    RemoteConfigService service(folder.Path() / "remote.json");
    std::ofstream(service.Source()) << R"({"FirstInterstitialShowLevel": 3})";
    // The main queue is shared by the whole process, so work left by an earlier test would
    // otherwise run during this world's frames.
    MainThreadQueue::Main().Clear();
    Engine::World world;
    // The result is not used; the call is there so that the world has the pump that runs the main
    // queue's work in Step.
    world.GetSystem<RemoteConfig::MainThreadPump>();

    // No queue is passed, so the waits go to the main queue, the one the world's pump serves.
    ServiceRemoteData data(&service);
    bool ready = false;
    data.Initialize([&ready] { ready = true; });
    int frames = 0;
    while (!ready && frames < 10) {
        world.Step(1.0f / 60.0f);
        service.WaitForPendingFetch();
        ++frames;
    }
    EXPECT_TRUE(ready);
    EXPECT_EQ(data.FirstInterstitialShowLevel(), 3);
    EXPECT_EQ(frames, 3); // the waits for the defaults, the settings and the fetch: one a frame
}

TEST(RemoteConfigService, TheDefaultInstanceIsOneObject) {
    EXPECT_EQ(&RemoteConfigService::DefaultInstance(), &RemoteConfigService::DefaultInstance());
}

TEST(RemoteConfigService, KnowsDefaultsAndRemoteKeysAndPrefersActiveRemoteValues) {
    Engine::Testing::TempFolder folder;
    RemoteConfigService service(folder.Path() / "remote.json");
    std::ofstream(service.Source()) << R"({"B": 2, "C": "three"})";
    // The keys cover each origin: A has only a default, B has both a default of 1 and a remote 2,
    // C is only remote and D, asked for below, is in neither.
    service.SetDefaultsAsync({{"A", true}, {"B", int64_t{1}}});
    EXPECT_EQ(service.Keys(), (std::set<std::string>{"A", "B"}));
    EXPECT_FALSE(service.Info().FetchTime.has_value());

    const auto fetch = service.FetchAsync();
    service.WaitForPendingFetch();
    // The task was obtained before the work was known to be done, so it has to reflect the
    // worker's later completion.
    EXPECT_EQ(fetch.Status(), RemoteConfig::TaskStatus::RanToCompletion);
    EXPECT_EQ(service.GetValue("B").StringValue(), "1"); // fetched, not active yet
    EXPECT_TRUE(service.ActivateAsync().Result());
    EXPECT_FALSE(service.ActivateAsync().Result()); // nothing new to activate

    // C joins the keys only now: the set checked before the fetch held just the defaults, and
    // fetched keys count once activated.
    EXPECT_EQ(service.Keys(), (std::set<std::string>{"A", "B", "C"}));
    EXPECT_EQ(service.GetValue("A").StringValue(), "true");
    EXPECT_EQ(service.GetValue("A").Source(), RemoteConfig::ValueSource::Default);
    EXPECT_EQ(service.GetValue("B").LongValue(), 2);
    EXPECT_EQ(service.GetValue("B").Source(), RemoteConfig::ValueSource::Remote);
    EXPECT_EQ(service.GetValue("C").StringValue(), "three");
    EXPECT_EQ(service.GetValue("D").Source(), RemoteConfig::ValueSource::Static);
    EXPECT_TRUE(service.Info().FetchTime.has_value());
    EXPECT_EQ(service.Info().LastFetchStatus, RemoteConfig::FetchStatus::Success);
}

TEST(RemoteConfigService, AFetchWithinTheMinimumIntervalReadsNothing) {
    Engine::Testing::TempFolder folder;
    RemoteConfigService service(folder.Path() / "remote.json");
    std::ofstream(service.Source()) << R"({"B": 2})";
    // 60 * 60 * 1000 is an hour in milliseconds, so the second fetch below falls well within the
    // interval.
    service.SetConfigSettingsAsync({10000, 60 * 60 * 1000});
    service.FetchAsync();
    service.WaitForPendingFetch();
    service.ActivateAsync();
    // The file now says 3. Had the second fetch read it, activation would return true and B would
    // be 3.
    std::ofstream(service.Source()) << R"({"B": 3})";

    const auto again = service.FetchAsync();
    EXPECT_EQ(again.Status(), RemoteConfig::TaskStatus::RanToCompletion); // at once, from what was fetched
    EXPECT_FALSE(service.ActivateAsync().Result());
    EXPECT_EQ(service.GetValue("B").LongValue(), 2);
}

TEST(ConfigValue, ConvertsByTheServicesRules) {
    struct Row {
        const char* Text;
        std::optional<bool> Bool;
        std::optional<int64_t> Long;
    };
    // An empty optional means the conversion is refused, so a caller can tell "0" from text that
    // is no number. 9223372036854775808 is one above the largest 64-bit signed value; a leading
    // space and a double sign are refused as well, while a single plus is accepted.
    const Row rows[] = {
        {"true", true, std::nullopt},
        {"Yes", true, std::nullopt},
        {"1", true, 1},
        {"off", false, std::nullopt},
        {"", false, std::nullopt},
        {"0", false, 0},
        {"-42", std::nullopt, -42},
        {"+7", std::nullopt, 7},
        {"2.5", std::nullopt, std::nullopt},
        {" 3", std::nullopt, std::nullopt},
        {"9223372036854775808", std::nullopt, std::nullopt},
        {"maybe", std::nullopt, std::nullopt},
        {"+-1", std::nullopt, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Text);
        const RemoteConfig::ConfigValue value(row.Text, RemoteConfig::ValueSource::Remote);
        EXPECT_EQ(value.BooleanValue(), row.Bool);
        EXPECT_EQ(value.LongValue(), row.Long);
    }
    EXPECT_EQ(RemoteConfig::ConfigValue("2.5", RemoteConfig::ValueSource::Remote).DoubleValue(), 2.5);
    // Common parsers accept "nan" as a double, so refusing it takes a deliberate check. A NaN let
    // through would compare unequal even to itself.
    EXPECT_EQ(RemoteConfig::ConfigValue("nan", RemoteConfig::ValueSource::Remote).DoubleValue(), std::nullopt);
}

TEST(MainThreadQueue, RunsWorkPostedFromAnotherThreadOnlyWhenPumpedAndWorkPostedWhilePumpingNextTime) {
    Engine::CapturingLogSink log;
    MainThreadQueue queue;
    std::vector<std::string> trace;
    std::thread worker([&queue, &trace] {
        queue.Post([&queue, &trace] {
            trace.push_back("first");
            // Posting from inside running work would deadlock if Pump held a plain mutex during
            // the call. The new item waits for the next Pump, so work that keeps reposting itself
            // cannot trap one.
            queue.Post([&trace] { trace.push_back("posted while pumping"); });
        });
        // The exception must stay inside Pump: it is logged with its text and the item behind it
        // still runs.
        queue.Post([] { throw std::runtime_error("bad work"); });
        queue.Post([&trace] { trace.push_back("after the failure"); });
    });
    // Joining before the first pump makes the posting order certain and means that trace, which
    // has no lock, is touched by one thread at a time.
    worker.join();
    EXPECT_TRUE(trace.empty());

    // The count of 3 includes the item that threw but not the one posted during this pump, which
    // makes up the 1 of the next call.
    EXPECT_EQ(queue.Pump(), 3u);
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "after the failure"}));
    EXPECT_TRUE(log.Contains("MainThreadQueue: posted work failed: bad work"));
    EXPECT_EQ(queue.Pump(), 1u);
    EXPECT_EQ(trace.back(), "posted while pumping");
}

} // namespace
} // namespace Game::Scripts::Core
