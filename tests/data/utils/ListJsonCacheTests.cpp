// The kept text of a list of records is the whole holder's JSON after any run of changes, however few or many records
// change, grow or shrink in their text, and whether the list keeps its length.

#include <gtest/gtest.h>

#include <cmath>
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
using PlayerDataSystem::Utils::ListJsonCache;
using Stones = std::vector<BreakableInfo>;

// Builds the expected text anew from the list alone, with no memory of earlier writes, so an error
// carried along in the cache cannot creep into the expectation.
std::string WholeText(const Stones& stones) {
    BreakableStateContainer container;
    container.BreakableState = BreakableState{stones};
    return JsonParser::ToJson(container);
}

// Healths run upward from 40 in whole numbers, which lets the steps below choose whether a
// record's text grows, shrinks or keeps its length: 43 to 41 keeps it, 40 to 39.125 lengthens it.
Stones MakeStones(int count) {
    Stones stones;
    for (int i = 0; i < count; ++i) {
        const float health = 40.0f + static_cast<float>(i);
        stones.push_back({std::to_string(i), {i % 4, health, 2.5f, health}, i % 5 == 0});
    }
    return stones;
}

// The steps build on one another: one list and one cache go through all of them in order, so each
// write starts from whatever the step before left behind.
TEST(ListJsonCache, KeepsTheWholeHoldersTextThroughChanges) {
    struct Step {
        const char* Name;
        std::function<void(Stones&)> Change;
    };
    const Step steps[] = {
        {"nothing changed", [](Stones&) {}},
        {"one stone hit, its text as long as before", [](Stones& s) { s[3].breakableStats.Health = 41.0f; }},
        {"one stone hit, its text longer", [](Stones& s) { s[0].breakableStats.Health = 39.125f; }},
        {"the last stone's text shorter", [](Stones& s) { s.back().breakableStats.Health = 1.0f; }},
        {"two stones far apart, one longer and one shorter",
         [](Stones& s) {
             // Stone 1 grows and stone 38 shrinks in the same write, so the records between them
             // move although their own text stays the same.
             s[1].breakableStats.Health = 0.0625f;
             s[s.size() - 2].breakableStats.Health = 2.0f;
         }},
        {"a stone written as -0.0", [](Stones& s) { s[5].breakableStats.Health = -0.0f; }},
        {"every stone changed",
         [](Stones& s) {
             for (BreakableInfo& stone : s) {
                 stone.breakableStats.Health -= 0.5f;
             }
         }},
        {"a stone dropped off the list", [](Stones& s) { s.erase(s.begin() + 4); }},
        {"a stone added",
         [](Stones& s) {
             // Brings the list back to 40 stones after the step before cut it to 39, so the length
             // differs from the last write in both steps.
             s.push_back({"new", {1, 3.5f, 1.0f, 3.5f}, true});
         }},
        {"an id renamed to a longer one", [](Stones& s) { s[2].stoneId = "a much longer id than before"; }},
        {"a flag set on the first stone", [](Stones& s) { s[0].hasHardCurrency = !s[0].hasHardCurrency; }},
        {"the list emptied", [](Stones& s) { s.clear(); }},
        {"the list refilled", [](Stones& s) { s = MakeStones(12); }},
    };
    ListJsonCache<BreakableInfo> cache(WholeText({}));
    Stones stones = MakeStones(40);
    EXPECT_EQ(WholeText(stones), cache.Write(stones));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        // A copy, because the next write may alter the text inside the cache.
        const std::string before = cache.Text();
        step.Change(stones);
        EXPECT_EQ(WholeText(stones), cache.Write(stones));
        // Changed() must agree with a plain comparison of the two texts, which also covers the
        // first step, where nothing differs and it has to be false.
        EXPECT_EQ(before != cache.Text(), cache.Changed());
        EXPECT_TRUE(cache.ReadsBack());
    }
}

// A record whose text would not read back (a float that is not finite) is known until it is written again.
TEST(ListJsonCache, KnowsWhileARecordDoesNotReadBack) {
    ListJsonCache<BreakableInfo> cache(WholeText({}));
    Stones stones = MakeStones(30);
    cache.Write(stones);
    stones[7].breakableStats.Health = std::numeric_limits<float>::quiet_NaN();
    cache.Write(stones);
    EXPECT_FALSE(cache.ReadsBack());
    // Two records at different places are now not finite, written by two separate writes.
    stones[20].breakableStats.Health = std::numeric_limits<float>::infinity();
    cache.Write(stones);
    EXPECT_FALSE(cache.ReadsBack());
    // Mends one of the two. A single flag cleared by any good write would wrongly report true
    // here; the cache has to know that stone 20 is still bad.
    stones[7].breakableStats.Health = 3.0f;
    cache.Write(stones);
    EXPECT_FALSE(cache.ReadsBack()) << "the second one still does not";
    stones[20].breakableStats.Health = 4.0f;
    EXPECT_EQ(WholeText(stones), cache.Write(stones));
    EXPECT_TRUE(cache.ReadsBack());
    stones[3].breakableStats.Health = std::numeric_limits<float>::quiet_NaN();
    // The new NaN and the shorter list reach the cache in one write, so the state of the records
    // must be right after a change of length too.
    stones.pop_back();
    cache.Write(stones);
    EXPECT_FALSE(cache.ReadsBack()) << "counted again with the shorter list";
}

} // namespace
