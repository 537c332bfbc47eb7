// A list handed over with its changed places: the cache trusts the places only for the next report of the same
// source, and reads the whole list for anything else.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "data/records/BreakableStateContainer.h"
#include "data/utils/JsonParser.h"
#include "data/utils/ListJsonCache.h"

namespace {

using Game::Scripts::Core::Models::BreakableInfo;
using Game::Scripts::Core::Models::BreakableState;
using Game::Scripts::Core::Models::BreakableStateContainer;
using PlayerDataSystem::Utils::JsonParser;
using PlayerDataSystem::Utils::ListChanges;
using PlayerDataSystem::Utils::ListJsonCache;
using Stones = std::vector<BreakableInfo>;
using Places = std::vector<size_t>;

// Serializes a fresh container around the stones from scratch. This is the yardstick: whatever the
// cache puts together from kept pieces must equal it byte for byte. The tests also pass
// WholeText({}), the text of a holder with an empty list, to build the cache.
std::string WholeText(const Stones& stones) {
    BreakableStateContainer container;
    container.BreakableState = BreakableState{stones};
    return JsonParser::ToJson(container);
}

// Ids and healths differ from stone to stone, so a record put in the wrong place shows in the
// text. Stone 7, for example, gets id "7", a first stat of 3, health 47 and no flag; the flag is
// set on every fifth stone, from 0 on.
Stones MakeStones(int count) {
    Stones stones;
    for (int i = 0; i < count; ++i) {
        const float health = 40.0f + static_cast<float>(i);
        stones.push_back({std::to_string(i), {i % 4, health, 2.5f, health}, i % 5 == 0});
    }
    return stones;
}

TEST(ListChanges, ReportsOfOneSourceGiveTheWholeTextThroughHitsThatGrowAndShrinkRecords) {
    ListJsonCache<BreakableInfo> cache(WholeText({}));
    Stones stones = MakeStones(40);
    const Places none;
    // The first report names no places, yet the whole list must come out: the cache has read
    // nothing of source 7 so far.
    EXPECT_EQ(WholeText(stones), cache.Write(ListChanges<BreakableInfo>{stones, none, 7, 1}));
    uint64_t sequence = 1;
    for (int hit = 0; hit < 200; ++hit) {
        SCOPED_TRACE(hit);
        Places changed;
        // The two places may come in falling order (hit 1 names 7, then 3) or be the same one
        // twice (hit 10 names 30 and 30), so the cache may rely on neither order nor uniqueness.
        for (const size_t place : {size_t(hit * 7 % 40), size_t(hit * 3 % 40)}) {
            stones[place].breakableStats.Health -= 0.37f * static_cast<float>(hit % 5); // some hits change nothing
            changed.push_back(place);
        }
        if (hit % 9 == 0) {
            stones[5].breakableStats.Health = -1e-7f * static_cast<float>(hit); // much longer text
            changed.push_back(5);
        }
        // The number rises by one per report, so each follows directly on the last. A gap would
        // let the cache read the whole list, and a place wrongly patched would go unnoticed.
        ASSERT_EQ(WholeText(stones), cache.Write(ListChanges<BreakableInfo>{stones, changed, 7, ++sequence}));
        EXPECT_TRUE(cache.ReadsBack());
    }
}

// After a first report of source 7, a record changes that the next write does not name: only a report that follows
// the first may leave it unread.
struct FollowCase {
    const char* Name;
    // Makes the write under test and gives the cache's text. The lambdas below spell out the
    // reference return type, since a deduced one would be a copy and the returned reference would
    // dangle.
    std::function<const std::string&(ListJsonCache<BreakableInfo>&, const Stones&)> Next;
    // Whether the write must find the change that was not named.
    bool ReadsWhole;
};

const Places NONE;
const FollowCase FOLLOWS[] = {
    {"the next report of the source",
     [](auto& cache, const Stones& stones) -> const std::string& {
         return cache.Write(ListChanges<BreakableInfo>{stones, NONE, 7, 2});
     },
     false},
    {"a report after one that was skipped",
     [](auto& cache, const Stones& stones) -> const std::string& {
         // Report 2 never arrived and might have named places, so an empty list in report 3 proves
         // nothing about the text kept since report 1.
         return cache.Write(ListChanges<BreakableInfo>{stones, NONE, 7, 3});
     },
     true},
    {"the same report again",
     [](auto& cache, const Stones& stones) -> const std::string& {
         return cache.Write(ListChanges<BreakableInfo>{stones, NONE, 7, 1});
     },
     true},
    {"another source",
     [](auto& cache, const Stones& stones) -> const std::string& {
         // The number would follow on 1, but it counts the reports of a different source.
         return cache.Write(ListChanges<BreakableInfo>{stones, NONE, 8, 2});
     },
     true},
    {"no source",
     [](auto& cache, const Stones& stones) -> const std::string& {
         return cache.Write(ListChanges<BreakableInfo>{stones, NONE, 0, 0});
     },
     true},
    {"the next report after a plain list was written in between",
     [](auto& cache, const Stones& stones) -> const std::string& {
         Stones other = stones;
         other[0].stoneId = "other";
         // The kept text is now that of the other list. Report 2 tells what changed since report
         // 1, not since this write, so it cannot be used although its number fits.
         cache.Write(other);
         return cache.Write(ListChanges<BreakableInfo>{stones, NONE, 7, 2});
     },
     true},
};

TEST(ListChanges, OnlyTheNextReportOfTheSameSourceIsTakenAtItsWord) {
    for (const FollowCase& row : FOLLOWS) {
        SCOPED_TRACE(row.Name);
        ListJsonCache<BreakableInfo> cache(WholeText({}));
        Stones stones = MakeStones(12);
        // A copy, to compare with after the next write has had its chance to alter the cache's own
        // text.
        const std::string before = cache.Write(ListChanges<BreakableInfo>{stones, NONE, 7, 1});
        stones[4].breakableStats.Health = 1.25f; // not named
        const std::string& text = row.Next(cache, stones);
        // If the report is trusted, the old text stays, with stone 4 still at health 44; otherwise
        // the text shows 1.25.
        EXPECT_EQ(row.ReadsWhole ? WholeText(stones) : before, text);
        EXPECT_EQ(row.ReadsWhole, cache.Changed());
    }
}

TEST(ListChanges, AReportOfAnotherLengthIsWrittenWhole) {
    ListJsonCache<BreakableInfo> cache(WholeText({}));
    Stones stones = MakeStones(6);
    cache.Write(ListChanges<BreakableInfo>{stones, NONE, 7, 1});
    // The report is next in line and names nothing, but five stones now stand against six kept
    // records. The unnamed NaN in stone 0 must therefore show both in the text and in ReadsBack.
    stones.pop_back();
    stones[0].breakableStats.Health = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(WholeText(stones), cache.Write(ListChanges<BreakableInfo>{stones, NONE, 7, 2}));
    EXPECT_FALSE(cache.ReadsBack());
}

} // namespace

namespace {

// The text handed to a holder that gives back the text before: holder and cache both end up with the whole text,
// after writes that changed nothing, a few records, or so many that the text was written whole.
TEST(ListJsonCache, HandsItsTextOverAndComesBackToItWithTheSameEdits) {
    ListJsonCache<BreakableInfo> cache(WholeText({}));
    Stones stones = MakeStones(24);
    // The holder starts with its own copy of the cache's text, so both begin equal.
    std::string holder = cache.Write(stones);
    const std::function<void(Stones&)> changes[] = {
        [](Stones& s) { s[3].breakableStats.Health = 2.5f; },
        [](Stones& s) { s[3].breakableStats.Health = -0.0f, s[20].breakableStats.Health = 1e-9f; }, // grow, shrink
        [](Stones& s) { s[0].breakableStats.Health = 123456.789f, s[23].breakableStats.Health = 7; },
        [](Stones& s) {
            for (BreakableInfo& stone : s) {
                stone.breakableStats.Health -= 0.5f; // every record: written whole
            }
        },
        [](Stones& s) { s[11].stoneId = "a longer id than before"; },
    };
    for (size_t step = 0; step < std::size(changes); ++step) {
        SCOPED_TRACE(step);
        changes[step](stones);
        const std::string expected = WholeText(stones);
        ASSERT_EQ(expected, cache.Write(stones));
        ASSERT_TRUE(cache.Changed());
        // The swap leaves the cache with the holder's text, which is one write behind. The cache
        // has to bring it up to date before Text() is right again, and the next step's write
        // builds on the result.
        cache.HandOver([&holder](std::string& text) { holder.swap(text); });
        EXPECT_EQ(expected, holder);
        EXPECT_EQ(expected, cache.Text());
    }
}

} // namespace
