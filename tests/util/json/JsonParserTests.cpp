/*
 * Reads saved stone states from fixture files through the game's own JSON entry points and checks
 * what reaches the records. One fixture has to be refused with the path of the bad value, the
 * other has to load with its zeros intact.
 */
#include "util/json/JsonParser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/records/BreakableStateContainer.h"
#include "data/utils/JsonParser.h"

namespace {

using Game::Scripts::Core::Models::BreakableStateContainer;
using PlayerDataSystem::Utils::JsonParser;

// A file that cannot be opened gives an empty text, which is reported here under its name. The
// check does not stop the test, since a fatal one cannot be used in a function that returns a
// value.
std::string Fixture(const char* name) {
    std::ifstream in(std::filesystem::path(GLIMMET_FIXTURES_DIR) / "json" / name);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_FALSE(text.str().empty()) << name;
    return text.str();
}

// A stone saved with no health must not come back as a stone that never breaks: the whole state is refused.
TEST(JsonParser, AStoneStateWithANullHealthIsDamaged) {
    BreakableStateContainer state;
    std::string error;
    EXPECT_FALSE(JsonParser::TryFromJson(Fixture("stone-health-null.json"), state, error));
    EXPECT_EQ("expected a number, found null at BreakableState.breakableStates[1].stoneStat.Health", error);
    EXPECT_FALSE(state.BreakableState);
}

TEST(JsonParser, ZeroWithALargeExponentReadsAsZero) {
    const auto state = JsonParser::FromJson<BreakableStateContainer>(Fixture("stone-zero-exponents.json"));
    ASSERT_TRUE(state.BreakableState);
    ASSERT_EQ(1u, state.BreakableState->breakableStates.size());
    const Game::Models::BreakableStats& stats = state.BreakableState->breakableStates[0].breakableStats;
    EXPECT_EQ(0.0f, stats.Health);
    EXPECT_EQ(0.0f, stats.EconomicValue);
    // A non-zero neighbour of the two zeros, so a record that came back as all zeros would not
    // pass.
    EXPECT_EQ(30.0f, stats.DefaultHealth);
}

} // namespace
