/*
 * Checks the incremental change reports of the controller: each report carries the full records, a
 * sequence number, a source number and the places of the breakables that changed since the last
 * one. Places are indexes into the list given to Initialize. Breakables that report their writes
 * are named when written, while one that does not has to be read for each later report. Taking a
 * report uses up the marks, so the order of hits and takes in each test matters. The last test
 * exercises the underlying mark list alone.
 */
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "StoneTestSupport.h"
#include "game/stones/BreakableController.h"
#include "game/stones/StoneChangeLog.h"
#include "game/stones/StoneSpawner.h"

namespace Game::Controllers {
namespace {

using Entities::BreakableTypes;
using Game::Scripts::Core::Models::BreakableInfo;
using Game::Scripts::Core::Models::BreakableState;

// A breakable that does not report its changes: its info is whatever was last set, as a test's stand-in holds it.
class SilentStone final : public Engine::Component, public Entities::IBreakable {
public:
    Engine::Transform& Transform() override { return GetTransform(); }
    const Game::Scripts::Core::Models::BreakableInfo& BreakableInfo() const override { return Info; }
    const std::string& StoneId() const override { return Info.stoneId; }
    void SetStoneId(std::string id) override { Info.stoneId = std::move(id); }
    void CreateStoneStats() override {}
    void SetStoneStats(const Game::Scripts::Core::Models::BreakableInfo& info) override { Info = info; }

    // The stats are level, health, economic value and default health, in that order. The id 9
    // differs from the ids of the spawned stones.
    Game::Scripts::Core::Models::BreakableInfo Info{"9", {0, 5, 1, 5}, false};
};

std::vector<size_t> Sorted(std::vector<size_t> places) {
    std::sort(places.begin(), places.end());
    return places;
}

class BreakableChangeReportTest : public Testing::MiningTest {
protected:
    // Members are built in declaration order, so the controller exists before the spawner takes
    // its address. The spawner has to be initialized before a test initializes the controller,
    // because it is what gives the breakables their stats.
    BreakableChangeReportTest() : Spawner(&Table, &Controller, &Bus, Manager) {
        Spawner.Initialize();
        First = &SpawnStone("0", BreakableTypes::level1, {0, 0, 3});
        Second = &SpawnStone("1", BreakableTypes::level2, {0, 0, 5.5f}, true);
        End = &SpawnEndStone("2", 100, {0, 0, 12.5f});
        Silent = &World.CreateGameObject("silent").AddComponent<SilentStone>();
    }

    // Takes a report and checks that its records are what reading every breakable gives.
    std::vector<size_t> TakeChecked(uint64_t expectedSequence) {
        // Taking consumes the marks, so a test can call this once per step, and the expected
        // sequence number rises by one with each call.
        const auto report = Controller.TakeStoneChanges();
        EXPECT_EQ(Controller.GetStoneStates(), report.records);
        EXPECT_EQ(expectedSequence, report.sequence);
        // The places come in the order they were marked, so they are sorted to compare them with a
        // fixed list.
        return Sorted(report.changed);
    }

    BreakableController Controller;
    StoneSpawner Spawner;
    Entities::Stone* First;
    Entities::Stone* Second;
    Entities::EndStone* End;
    SilentStone* Silent;
};

TEST_F(BreakableChangeReportTest, ReportsNameTheBreakablesWrittenSinceAndThoseThatDoNotReport) {
    Controller.Initialize(Bus, std::nullopt, {First, Second, Silent, End});
    EXPECT_TRUE(TakeChecked(1).empty()) << "the first report is read whole and follows no other";
    EXPECT_EQ((std::vector<size_t>{2}), TakeChecked(2)) << "nothing hit: only the silent one, read every time";

    First->GetHit(3, {});
    End->GetHit(10, {});
    First->GetHit(3, {});
    // Place 0 is First, 2 the silent one and 3 the end stone. Second at place 1 was not touched
    // and stays out.
    EXPECT_EQ((std::vector<size_t>{0, 2, 3}), TakeChecked(3)) << "a place hit twice is named once";

    Silent->Info.breakableStats.Health = 2; // seen although it tells nobody
    Second->GetHit(100, {});                // broken: goes back to its pool, which writes its info again
    EXPECT_EQ((std::vector<size_t>{1, 2}), TakeChecked(4));
    EXPECT_FALSE(Second->HasHealth());
}

TEST_F(BreakableChangeReportTest, ASavedStateAppliedAtInitializeIsInTheFirstReport) {
    // Saved entries are matched by id and not by position: id 2 belongs to the end stone, which
    // sits at place 1 here.
    Controller.Initialize(Bus, BreakableState{{{"0", {0, 4, 1, 10}, false}, {"2", {10, 60, 5, 100}, false}}},
                          {First, End});
    const auto report = Controller.TakeStoneChanges();
    EXPECT_EQ(Controller.GetStoneStates(), report.records);
    EXPECT_FLOAT_EQ(4, report.records[0].breakableStats.Health);
    EXPECT_FLOAT_EQ(60, report.records[1].breakableStats.Health);
}

TEST_F(BreakableChangeReportTest, ANewLevelIsANewSourceAndStonesOfTheOldOneNoLongerMarkIt) {
    Controller.Initialize(Bus, std::nullopt, {First, Second});
    const uint64_t oldSource = Controller.TakeStoneChanges().source;

    Controller.Initialize(Bus, std::nullopt, {End, First});
    const auto first = Controller.TakeStoneChanges();
    EXPECT_NE(oldSource, first.source);
    EXPECT_EQ(1u, first.sequence);

    Second->GetHit(3, {}); // of the old level only
    // First held place 0 in the old level, so a mark made with its old place would show up in the
    // report as 0 instead of 1.
    First->GetHit(3, {});  // now at place 1
    EXPECT_EQ((std::vector<size_t>{1}), TakeChecked(2));
}

TEST_F(BreakableChangeReportTest, AStoneListedTwiceIsReadAtEveryReportForItsSecondPlace) {
    Controller.Initialize(Bus, std::nullopt, {First, Second, First});
    (void)TakeChecked(1);
    // A hit on First marks place 0 only. Place 2 shows the same stone but gets no mark of its own,
    // so it is named here although nothing was hit.
    EXPECT_EQ((std::vector<size_t>{2}), TakeChecked(2));
    First->GetHit(3, {});
    EXPECT_EQ((std::vector<size_t>{0, 2}), TakeChecked(3));
}

TEST(StoneChangeLog, ListsEachMarkedPlaceOnceUntilTakenAndIgnoresPlacesBeyondItsList) {
    // A size of 4 makes 0 to 3 the valid places, so the mark for 4 below is dropped.
    Entities::StoneChangeLog log(4);
    log.Mark(3);
    log.Mark(1);
    log.Mark(3);
    log.Mark(4);
    std::vector<size_t> taken;
    log.Take(taken);
    // Places come out in the order of their first mark: 3, then 1, with the second mark of 3
    // adding nothing.
    EXPECT_EQ((std::vector<size_t>{3, 1}), taken);
    // The vector still holds 3 and 1 from the first call, so this also shows that Take replaces
    // the contents instead of appending.
    log.Take(taken);
    EXPECT_TRUE(taken.empty());
    log.Mark(3);
    log.Take(taken);
    EXPECT_EQ((std::vector<size_t>{3}), taken) << "a taken place is marked again";
}

} // namespace
} // namespace Game::Controllers
