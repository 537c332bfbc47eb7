/*
 * Tests how a stat that holds an object keeps three things in step: the shared model, its
 * serialized text and the change notification. The fixture gives each test a fresh model, a stat
 * built on it and a listener that counts announcements. The tests write through the stat as a
 * shared pointer, a plain value or text, or change the model directly, and then compare the return
 * value, the count and the text. The list test expects the same rules of a vector.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/records/LevelAnalyticsData.h"
#include "data/stats/ListStat.h"
#include "data/stats/ObjectStat.h"
#include "engine/core/Log.h"

using namespace PlayerDataSystem::Models::Stats;

namespace {

// The whole text a default model serializes to. It is compared character for character, so field
// order and spacing matter.
const std::string FRESH_RECORD = R"({"level":0,"brokenGlimmetsAmount":0,"collectedGemCount":0,"spawnCount":0,)"
                                 R"("movementSpeedUpgradeCount":0,"diggingSpeedUpgradeCount":0,"incomeUpgradeCount":0,)"
                                 R"("upgradeButtonPressCount":0,"coinAmount":0,"gemAmount":0,"mergeCount":0,)"
                                 R"("levelStartedAt":null})";

struct CountingListener {
    int Calls = 0;
    void OnChanged() { ++Calls; }
};

class ObjectStatTest : public ::testing::Test {
protected:
    // The body runs after all members are built, so the listener's address is valid here although
    // it is declared after the stat. The model must stay above the stat, whose initializer reads
    // it.
    ObjectStatTest() { stat.Changed.Subscribe({&listener, &CountingListener::OnChanged}); }

    std::shared_ptr<LevelAnalyticsData> model = std::make_shared<LevelAnalyticsData>();
    ObjectStat<LevelAnalyticsData> stat{model};
    CountingListener listener;
    Engine::CapturingLogSink log;
};

} // namespace

TEST_F(ObjectStatTest, TheHeldModelGivenAgainIsNoChangeEvenAfterItsFieldsChanged) {
    // A plain field write announces nothing, and the same pointer given back is judged by
    // identity, so the text below still shows level 0 and not 4.
    model->level = 4;
    EXPECT_FALSE(stat.Set<std::shared_ptr<LevelAnalyticsData>>(model));
    EXPECT_EQ(0, listener.Calls);
    EXPECT_EQ(FRESH_RECORD, stat.Get<std::string>());

    // The same content as a new object is a change: re-serialized and announced.
    EXPECT_TRUE(stat.Set<std::shared_ptr<LevelAnalyticsData>>(std::make_shared<LevelAnalyticsData>()));
    EXPECT_TRUE(stat.Set<LevelAnalyticsData>(LevelAnalyticsData{}));
    EXPECT_EQ(2, listener.Calls);
    EXPECT_TRUE(stat.IsDirty());
}

TEST_F(ObjectStatTest, TextWritesNotifyWhenTheTextDiffersAndRebuildTheModel) {
    EXPECT_FALSE(stat.Set<std::string>(FRESH_RECORD));
    EXPECT_EQ(0, listener.Calls);

    // The short text is kept as written, not expanded to the full record, while the model read
    // from it has level 3.
    EXPECT_TRUE(stat.Set<std::string>(R"({"level":3,"levelStartedAt":"2024-03-01 12:00:00"})"));
    EXPECT_EQ(1, listener.Calls);
    EXPECT_EQ(R"({"level":3,"levelStartedAt":"2024-03-01 12:00:00"})", stat.Get<std::string>());
    EXPECT_EQ(3, stat.Get<LevelAnalyticsData>().level);
}

TEST_F(ObjectStatTest, TheHeldModelAnnouncingAChangeUpdatesTheTextUntilItIsReplaced) {
    model->mergeCount = 2;
    model->PropertyChanged.Raise();
    EXPECT_EQ(1, listener.Calls);
    EXPECT_NE(std::string::npos, stat.CurrentValue().find(R"("mergeCount":2)"));

    // The text held at this point contains a merge count of 2, so this write is a change and
    // brings the calls to 2. The old model's announcement after it must add none.
    stat.Set<std::string>(FRESH_RECORD); // holds a model of its own now
    model->PropertyChanged.Raise();
    EXPECT_EQ(2, listener.Calls);
    EXPECT_EQ(FRESH_RECORD, stat.CurrentValue());
}

TEST_F(ObjectStatTest, OtherTypesFailWithTheirNames) {
    try {
        stat.Set<int32_t>(1);
        FAIL() << "no error";
    } catch (const InvalidCastException& error) {
        EXPECT_STREQ("Cannot cast value of type int to type LevelAnalyticsData", error.what());
    }
    EXPECT_THROW(stat.Get<float>(), InvalidCastException);
    // Comparing the whole list shows that the failed read logged one error and the failed write
    // above logged none.
    EXPECT_EQ((std::vector<std::string>{"Cannot get typeof float to type LevelAnalyticsData"}),
              log.Messages(Engine::LogLevel::Error));
    EXPECT_EQ(0, listener.Calls);
    EXPECT_EQ(typeid(PlayerDataSystem::Interfaces::IObservableModel), stat.GetStatType());
}

TEST(ObjectStat, UnsubscribesFromASharedModelWhenDestroyed) {
    const auto model = std::make_shared<LevelAnalyticsData>();
    { ObjectStat<LevelAnalyticsData> stat(model); }
    // A subscription left behind would point into the destroyed stat, and the raise below would
    // call it.
    EXPECT_EQ(0u, model->PropertyChanged.ListenerCount());
    model->PropertyChanged.Raise();
}

TEST(ObjectStat, BuiltFromEmptyTextHoldsANewModel) {
    ObjectStat<LevelAnalyticsData> stat{std::string()};
    EXPECT_EQ("", stat.CurrentValue());
    EXPECT_EQ(0, stat.Get<LevelAnalyticsData>().level);
}

TEST(ListStat, FollowsTheObjectRulesWithTheListType) {
    using List = std::vector<int32_t>;
    const auto list = std::make_shared<List>(List{1, 2});
    ListStat<int32_t> stat(list);
    CountingListener listener;
    stat.Changed.Subscribe({&listener, &CountingListener::OnChanged});

    // The held list becomes 1, 2, 3 while the stat's text stays [1,2]. So neither the same pointer
    // nor that text is a change, but an equal list given by value is one; together with [4] that
    // makes two calls.
    list->push_back(3);
    EXPECT_FALSE(stat.Set<std::shared_ptr<List>>(list));
    EXPECT_FALSE(stat.Set<std::string>("[1,2]"));
    EXPECT_TRUE(stat.Set<List>(List{1, 2}));
    EXPECT_TRUE(stat.Set<std::string>("[4]"));
    EXPECT_EQ(2, listener.Calls);
    EXPECT_EQ((List{4}), stat.CurrentList());
    EXPECT_EQ((List{4}), stat.Get<List>());

    Engine::CapturingLogSink log;
    try {
        stat.Set<float>(1.0f);
        FAIL() << "no error";
    } catch (const InvalidCastException& error) {
        EXPECT_STREQ("Cannot cast value of type float to type std::vector<int, std::allocator<int> >", error.what());
    }
    EXPECT_THROW(stat.Get<int32_t>(), InvalidCastException);
    EXPECT_TRUE(log.Contains("Cannot get typeof int to type std::vector<int, std::allocator<int> >"));
}
