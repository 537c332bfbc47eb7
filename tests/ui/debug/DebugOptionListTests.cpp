// The debug panel's list of options: the panel's order, and the limits a value set by name goes through, the same
// as the panel's buttons.

#include "ui/debug/DebugOption.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace UiTests {
namespace {

using Game::UI::Debug::DebugOption;
using Game::UI::Debug::DebugOptionList;
using Game::UI::Debug::DebugRange;
using Game::UI::Debug::DebugValue;

std::vector<std::string> Names(const std::vector<const DebugOption*>& options) {
    std::vector<std::string> names;
    for (const DebugOption* option : options) {
        names.push_back(option->Name);
    }
    return names;
}

// The store behind the fixture's options. Their getters and setters capture the fixture and work
// on these fields, so a test can check a write made through the list here, or change a field
// without the list knowing.
struct Values {
    int32_t Level = 1;
    float Speed = 5;
    bool Flag = false;
    std::string Text = "a";
    int Runs = 0;
};

class DebugOptionListTest : public ::testing::Test {
protected:
    DebugOptionListTest() {
        // The only option here with a range, 1 to 100, which the holding and stepping tests rely
        // on.
        List.Add(DebugOption::Int(
            "Level", "Level", 0, [this] { return V.Level; }, [this](int32_t v) { V.Level = v; }, DebugRange{1, 100}));
        // No range, so no value is cut off, but a step of 0.5 for the - and + buttons.
        List.Add(DebugOption::Float(
            "Speed", "Remote", 1, [this] { return V.Speed; }, [this](float v) { V.Speed = v; }, std::nullopt, 0.5));
        List.Add(DebugOption::Bool(
            "Flag", "Remote", 1, [this] { return V.Flag; }, [this](bool v) { V.Flag = v; }));
        List.Add(DebugOption::String(
            "Text", "Remote", 1, [this] { return V.Text; }, [this](std::string v) { V.Text = std::move(v); }));
        // The null setter is what makes this option read-only.
        List.Add(DebugOption::Float(
            "Reading", "Remote", 1, [] { return 2.0f; }, nullptr));
        List.Add(DebugOption::Action("Go", "Core", 0, [this] { ++V.Runs; }));
    }

    Values V;
    DebugOptionList List;
    std::string Error;
};

// Before "Late" comes, "Level" and "Core" both have 0 as their lowest priority and "Level" leads
// because it was added first. "Late" brings "Level" down to -1 and also goes ahead of the older
// option inside its category.
TEST_F(DebugOptionListTest, CategoriesComeByTheirLowestPriorityThenByWhenTheyCame) {
    List.Add(DebugOption::Action("Late", "Level", -1, [] {}));
    EXPECT_EQ((std::vector<std::string>{"Level", "Core", "Remote"}), List.Categories());
    EXPECT_EQ((std::vector<std::string>{"Late", "Level"}), Names(List.InCategory("Level")));
    EXPECT_EQ((std::vector<std::string>{"Late", "Level", "Go", "Speed", "Flag", "Text", "Reading"}),
              Names(List.Ordered()));
}

// The fixture adds six options, so a count still at 6 shows that nothing was appended. "Speed"
// keeps its first place in "Remote" although it is now an action instead of a float.
TEST_F(DebugOptionListTest, AnOptionAddedUnderANameThereReplacesItInPlace) {
    List.Add(DebugOption::Action("Speed", "Remote", 1, [] {}));
    EXPECT_EQ(6u, List.Count());
    EXPECT_TRUE(List.Find("Speed")->IsAction());
    EXPECT_EQ("Speed", Names(List.InCategory("Remote")).front());
}

// What a value set by name becomes: numbers are held to their range, integers take only whole numbers.
TEST_F(DebugOptionListTest, SettingANumberHoldsItToItsRangeAndType) {
    struct Row {
        const char* Name;
        DebugValue Given;
        bool Taken;
        DebugValue Stored;
    };
    // The rows run in order on one list, so a refused row expects the value left by the last taken
    // one: 7.5 is refused and leaves the 12 stored from 12.0f. The lowest int32_t is written as
    // -2147483647 - 1 because 2147483648 does not fit an int.
    const Row rows[] = {
        {"Level", int32_t{7}, true, int32_t{7}},
        {"Level", int32_t{0}, true, int32_t{1}},
        {"Level", int32_t{101}, true, int32_t{100}},
        {"Level", int32_t{-2147483647 - 1}, true, int32_t{1}},
        {"Level", 12.0f, true, int32_t{12}},
        {"Level", 7.5f, false, int32_t{12}},
        {"Level", std::numeric_limits<float>::infinity(), false, int32_t{12}},
        {"Level", true, false, int32_t{12}},
        {"Speed", int32_t{3}, true, 3.0f},
        {"Speed", 0.25f, true, 0.25f},
        {"Speed", std::numeric_limits<float>::quiet_NaN(), false, 0.25f},
        {"Speed", std::string("1"), false, 0.25f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.Name) + " <- " + Game::UI::Debug::FormatDebugValue(row.Given));
        // A message left by a refused row must not reach the next one, since an empty Error is
        // checked as the sign of a taken value.
        Error.clear();
        EXPECT_EQ(row.Taken, List.SetValue(row.Name, row.Given, Error)) << Error;
        EXPECT_EQ(row.Taken, Error.empty());
        EXPECT_EQ(row.Stored, List.Find(row.Name)->Get());
    }
}

// A step that is stopped at an end still succeeds: -1 from 1 returns true and leaves 1. "Speed"
// moves by its own step, 5 + 1 * 0.5 = 5.5.
TEST_F(DebugOptionListTest, TheStepButtonsStopAtTheEndsOfTheRange) {
    ASSERT_TRUE(List.Step("Level", -1, Error));
    EXPECT_EQ(1, V.Level);
    V.Level = 100;
    ASSERT_TRUE(List.Step("Level", 1, Error));
    EXPECT_EQ(100, V.Level);
    ASSERT_TRUE(List.Step("Level", -1, Error));
    EXPECT_EQ(99, V.Level);
    ASSERT_TRUE(List.Step("Speed", 1, Error));
    EXPECT_FLOAT_EQ(5.5f, V.Speed);
}

TEST_F(DebugOptionListTest, ValuesActionsAndReadOnlyValuesRefuseWhatIsNotTheirs) {
    EXPECT_TRUE(List.SetValue("Flag", true, Error));
    EXPECT_TRUE(V.Flag);
    EXPECT_TRUE(List.Toggle("Flag", Error));
    EXPECT_FALSE(V.Flag);
    EXPECT_TRUE(List.SetValue("Text", std::string("3,1,2"), Error));
    EXPECT_EQ("3,1,2", V.Text);
    EXPECT_TRUE(List.Run("Go", Error));
    EXPECT_EQ(1, V.Runs);

    struct Refusal {
        bool Done;
        std::string Message;
    };
    // The list call is this lambda's argument, so it has finished and filled Error before the body
    // runs. The exchange then takes the message out and leaves Error empty for the next call.
    const auto refused = [this](bool done) { return Refusal{done, std::exchange(Error, {})}; };
    const Refusal refusals[] = {
        refused(List.SetValue("Missing", int32_t{1}, Error)),
        refused(List.SetValue("Go", int32_t{1}, Error)),
        refused(List.Run("Level", Error)),
        refused(List.SetValue("Reading", 3.0f, Error)),
        refused(List.Step("Reading", 1, Error)),
        refused(List.Toggle("Text", Error)),
        refused(List.SetValue("Flag", int32_t{1}, Error)),
    };
    // Paired by index with the refusals above, so both must keep the same order and length.
    const std::vector<std::string> messages{
        "no debug option is named \"Missing\"", "\"Go\" is an action: run it, without a value",
        "\"Level\" is a value: give it one",    "\"Reading\" can only be read",
        "\"Reading\" can only be read",         "no true-or-false option is named \"Text\"",
        "\"Flag\" takes true or false, got 1",
    };
    for (size_t i = 0; i < messages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(refusals[i].Done);
        EXPECT_EQ(messages[i], refusals[i].Message);
    }
    // Still the one run from before the refusals: giving "Go" a value did not run it.
    EXPECT_EQ(1, V.Runs);
}

// An action that adds options while it runs (the panel's options tying themselves to the game) moves the entries.
TEST_F(DebugOptionListTest, AnActionMayAddOptionsWhileItRuns) {
    List.Add(DebugOption::Action("Grow", "Core", 0, [this] {
        for (int i = 0; i < 64; ++i) {
            List.Add(DebugOption::Action("Added" + std::to_string(i), "Core", 0, [] {}));
        }
        // Reads the captured fixture pointer after 64 additions have made the list grow, so the
        // running callable has to outlive any move of its own entry.
        ++V.Runs;
    }));
    EXPECT_TRUE(List.Run("Grow", Error));
    EXPECT_EQ(1, V.Runs);
    // Six from the fixture, "Grow" itself and the 64 it added.
    EXPECT_EQ(71u, List.Count());
}

} // namespace
} // namespace UiTests
