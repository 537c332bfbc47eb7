/*
 * Checks ParseLevelDescriptions through small JSON texts held in the code, without touching any
 * file. One valid level serves as the base: a test wraps it in a level list and parses it whole,
 * or first replaces one piece of its text. Good input is compared field by field, while bad input
 * must throw a DescriptionError whose full message is compared. A last group varies only how a
 * number is spelled and expects the same stored value.
 */
#include "tools/levelgen/LevelDescription.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Tools::LevelGen;

// Two lanes; the second lane has no stone in the second row.
constexpr const char* VALID_LEVEL = R"({"id": "7", "lanes": 2, "grid": {"columns": 3, "rows": 2, "locked": [[1, 2]]},
  "rows": [{"z": 4, "stones": ["level1", "level2"]}, {"z": 7, "stones": ["level3", null], "gems": [0]}],
  "buffs": [{"lane": 0, "effect": "Income", "amount": 25, "rows": [0, 1]}],
  "endStone": {"z": 11, "health": 50}})";

// The argument may hold several levels separated by commas, as the case with a repeated id does.
std::string Describe(const std::string& levels) {
    return R"({"levels": [)" + levels + "]}";
}

// The valid level with one piece of its text replaced.
std::string Edited(const std::string& from, const std::string& to) {
    std::string level = VALID_LEVEL;
    // Only the first occurrence is replaced, so the searched text must be long enough to pick out
    // the intended spot in VALID_LEVEL.
    size_t at = level.find(from);
    EXPECT_NE(std::string::npos, at) << from;
    // If the text is not found, the expectation above has already failed the test; returning the
    // level unedited avoids calling replace with npos, which would throw.
    return at == std::string::npos ? level : level.replace(at, from.size(), to);
}

// Turns the outcome into a string so that a table can hold it. Only DescriptionError is caught;
// another exception type leaves the function and fails the test.
std::string ErrorOf(const std::string& description) {
    try {
        ParseLevelDescriptions(description);
    } catch (const DescriptionError& error) {
        return error.what();
    }
    // Makes input that was wrongly accepted show up as a readable mismatch with the expected
    // message.
    return "(no error)";
}

TEST(LevelDescription, ReadsEveryPartOfALevel) {
    std::vector<LevelDescription> levels = ParseLevelDescriptions(Describe(VALID_LEVEL));
    ASSERT_EQ(1u, levels.size());
    const LevelDescription& level = levels[0];
    EXPECT_EQ("7", level.Id);
    EXPECT_EQ(2, level.Lanes);
    EXPECT_EQ(3, level.Grid.Columns);
    EXPECT_EQ(2, level.Grid.Rows);
    // A locked slot is written as row, then column, both counted from zero: [1, 2] is the last
    // slot of a grid with two rows and three columns.
    EXPECT_EQ((std::vector<SlotPosition>{{1, 2}}), level.Grid.Locked);
    ASSERT_EQ(2u, level.Rows.size());
    EXPECT_EQ(7.0f, level.Rows[1].Z);
    EXPECT_EQ(StoneKind::Level2, level.Rows[0].Kinds[1]);
    EXPECT_EQ(StoneKind::Level3, level.Rows[1].Kinds[0]);
    // A null in the stones list keeps its place as an empty optional, so the index into Kinds
    // remains the lane number.
    EXPECT_FALSE(level.Rows[1].Kinds[1].has_value());
    // The description lists the lanes that carry a gem, and the parser spreads them into one flag
    // per lane: [0] on two lanes becomes true, false.
    EXPECT_EQ((std::vector<bool>{true, false}), level.Rows[1].Gems);
    // This row has no gems member at all, and the result still has one flag per lane, all false.
    EXPECT_EQ((std::vector<bool>{false, false}), level.Rows[0].Gems);
    ASSERT_EQ(1u, level.Buffs.size());
    EXPECT_EQ(BuffEffect::Income, level.Buffs[0].Effect);
    EXPECT_EQ(25.0f, level.Buffs[0].Amount);
    // The pair in the buff's rows member gives the first and the last row, so [0, 1] covers both
    // rows of the level.
    EXPECT_EQ(0, level.Buffs[0].FirstRow);
    EXPECT_EQ(1, level.Buffs[0].LastRow);
    EXPECT_EQ(11.0f, level.EndStoneZ);
    EXPECT_EQ(50, level.EndStoneHealth);
}

struct BadCase {
    const char* Name;
    std::string Description;
    std::string Expected;
};

// The messages start with the widest name known at that point: description for the document as a
// whole, levels[0] while the level has no usable id, and level \"7\" once it has one. The field
// path follows, so a change of wording in the parser has to be matched here.
TEST(LevelDescription, BadInputNamesTheLevelAndTheField) {
    // The top object, the level list and the level are open where the note starts: 61 more levels are allowed.
    const std::string deepInALevel = Describe(Edited(R"("lanes")", R"("note": )" + std::string(200'000, '[')));
    // Three levels are already open, so the first bracket of the note opens the fourth, and the
    // one 60 places later the 64th. The bracket at +61 is the first one too many, and its offset
    // is what the message must give.
    const size_t deepInALevelOffset = deepInALevel.find('[', deepInALevel.find("note")) + 61;
    // Many values sit just past a rule of the base level, whose rows stand at z 4 and 7. Moving
    // the second row to 6 leaves a gap of 2, and an end stone at 9 is also 2 beyond the last row,
    // both under 2.5. The lane count 4294967298 is 2^32 + 2, which would become a valid 2 if cut
    // to 32 bits. 0e59 and 0e300 are plain zeros, so they must reach the range checks and not fail
    // as too large.
    const std::vector<BadCase> cases = {
        {"not JSON", R"({"levels": [)", "description: offset 12: not valid JSON: Invalid value."},
        {"nested 200000 deep", std::string(200'000, '['),
         "description: offset 64: not valid JSON: Arrays and objects nested deeper than 64 levels."},
        {"nested 200000 deep in a level", deepInALevel,
         "description: offset " + std::to_string(deepInALevelOffset) +
             ": not valid JSON: Arrays and objects nested deeper than 64 levels."},
        {"no level list", "{}", "description: levels: missing"},
        {"empty level list", R"({"levels": []})", "description: levels: no levels"},
        {"unknown top member", R"({"levels": [], "level": 1})", "description: level: unknown member"},
        {"no id", Describe(Edited(R"("id": "7", )", "")), "levels[0]: id: missing"},
        {"id that is a path", Describe(Edited(R"("7")", R"("../7")")),
         R"(levels[0]: id: "../7" is not a plain file name (letters, digits, '-', '_'))"},
        {"same id twice", Describe(std::string(VALID_LEVEL) + "," + VALID_LEVEL),
         R"(level "7": id: another level has this id)"},
        {"too many lanes", Describe(Edited(R"("lanes": 2)", R"("lanes": 6)")),
         R"(level "7": lanes: 6 is outside 1..5)"},
        {"lanes as text", Describe(Edited(R"("lanes": 2)", R"("lanes": "2")")),
         R"(level "7": lanes: expected an integer)"},
        {"misspelt member", Describe(Edited(R"("health": 50)", R"("healt": 50)")),
         R"(level "7": endStone.healt: unknown member)"},
        {"no end stone", Describe(Edited(R"("endStone": {"z": 11, "health": 50})", R"("note": "no end")")),
         R"(level "7": endStone: missing)"},
        {"end stone health 0", Describe(Edited(R"("health": 50)", R"("health": 0)")),
         R"(level "7": endStone.health: 0 is outside 1..1000000000)"},
        {"end stone too close", Describe(Edited(R"("z": 11)", R"("z": 9)")),
         R"(level "7": endStone.z: must be at least 2.5 beyond the last row (and at z >= 3))"},
        {"row with one stone for two lanes", Describe(Edited(R"(["level3", null])", R"(["level3"])")),
         R"(level "7": rows[1].stones: has 1 entries for 2 lanes)"},
        {"unknown stone kind", Describe(Edited(R"("level2")", R"("level9")")),
         R"(level "7": rows[0].stones[1]: unknown stone kind "level9" (level1 ... level6, or null))"},
        {"end stone kind in a row", Describe(Edited(R"("level2")", R"("end")")),
         R"(level "7": rows[0].stones[1]: unknown stone kind "end" (level1 ... level6, or null))"},
        {"row z as text", Describe(Edited(R"("z": 4)", R"("z": "4")")), R"(level "7": rows[0].z: expected a number)"},
        {"row z null", Describe(Edited(R"("z": 4)", R"("z": null)")), R"(level "7": rows[0].z: expected a number)"},
        {"row z beyond a double", Describe(Edited(R"("z": 4)", R"("z": 1.8e308)")),
         R"(level "7": rows[0].z: expected a number of reasonable size)"},
        {"row z too far", Describe(Edited(R"("z": 4)", R"("z": 1000001)")),
         R"(level "7": rows[0].z: expected a number of reasonable size)"},
        {"first row at zero with a large exponent", Describe(Edited(R"("z": 4)", R"("z": 0e59)")),
         R"(level "7": rows[0].z: the first row must stand at z >= 3 (clear of the lane slot))"},
        {"buff of no amount with a large exponent", Describe(Edited(R"("amount": 25)", R"("amount": 0e300)")),
         R"(level "7": buffs[0].amount: must be above 0)"},
        {"lanes with a fraction", Describe(Edited(R"("lanes": 2)", R"("lanes": 2.0)")),
         R"(level "7": lanes: expected an integer)"},
        {"lanes beyond an integer", Describe(Edited(R"("lanes": 2)", R"("lanes": 4294967298)")),
         R"(level "7": lanes: expected an integer)"},
        {"first row on the lane slot", Describe(Edited(R"("z": 4)", R"("z": 2)")),
         R"(level "7": rows[0].z: the first row must stand at z >= 3 (clear of the lane slot))"},
        {"rows too close", Describe(Edited(R"("z": 7)", R"("z": 6)")),
         R"(level "7": rows[1].z: must be at least 2.5 beyond the previous row)"},
        {"gem where there is no stone", Describe(Edited(R"("gems": [0])", R"("gems": [1])")),
         R"(level "7": rows[1].gems[0]: lane 1 has no stone in this row)"},
        {"gem on a lane that does not exist", Describe(Edited(R"("gems": [0])", R"("gems": [2])")),
         R"(level "7": rows[1].gems[0]: 2 is outside 0..1)"},
        {"unknown buff effect", Describe(Edited(R"("Income")", R"("Speed")")),
         R"(level "7": buffs[0].effect: unknown effect "Speed" (MovementSpeed, DiggingSpeed, Income))"},
        {"buff of no amount", Describe(Edited(R"("amount": 25)", R"("amount": 0)")),
         R"(level "7": buffs[0].amount: must be above 0)"},
        {"buff rows reversed", Describe(Edited(R"("rows": [0, 1])", R"("rows": [1, 0])")),
         R"(level "7": buffs[0].rows[1]: 0 is outside 1..1)"},
        {"buff covering no stone",
         Describe(Edited(R"("lane": 0, "effect": "Income", "amount": 25, "rows": [0, 1])",
                         R"("lane": 1, "effect": "Income", "amount": 25, "rows": [1, 1])")),
         R"(level "7": buffs[0].rows: lane 1 has no stone in these rows)"},
        {"buffs sharing a row",
         Describe(Edited(R"("rows": [0, 1]}])", R"("rows": [0, 0]}, {"lane": 0, "effect": "Income", "amount": 5,)"
                                                R"( "rows": [0, 1]}])")),
         R"(level "7": buffs[1].rows: overlaps buffs[0] on lane 0)"},
        {"locked slot outside the grid", Describe(Edited("[[1, 2]]", "[[2, 0]]")),
         R"(level "7": grid.locked[0][0]: 2 is outside 0..1)"},
        {"locked slot as a number", Describe(Edited("[[1, 2]]", "[5]")),
         R"(level "7": grid.locked[0]: expected [row, column])"},
        {"every slot locked",
         Describe(Edited(R"("columns": 3, "rows": 2, "locked": [[1, 2]])",
                         R"("columns": 1, "rows": 1, "locked": [[0, 0]])")),
         R"(level "7": grid.locked: every slot is locked, so no character could be bought)"},
    };
    // Some rows break two rules at once, so they also fix which error wins. Misspelling health
    // leaves health missing, yet the unknown member is reported; replacing endStone with a note
    // adds an unknown member, yet the missing endStone is reported.
    for (const BadCase& row : cases) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(row.Expected, ErrorOf(row.Description));
    }
}

// Each number is the double nearest to its text, narrowed to a float as the generator stores it.
TEST(LevelDescription, ReadsNumbersExactlyFromTheirText) {
    struct Row {
        const char* Text;
        float Expected;
    };
    // The spellings mix long digit strings with exponents that cancel them out, so a reader that
    // rounds after every digit or scales in several steps could drift from the expected value.
    const Row rows[] = {
        {"11", 11.0f},
        {"1.1e1", 11.0f},
        {"110000000000000000000000000000e-28", 11.0f},
        {"11.000000000000000000000000000000000000000000000000000000000001", 11.0f},
        {"12.1", 12.1f},
        {"0.0000000000000000000000000000000000000000000000000000000000121e60", 12.1f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Text);
        // Only the end stone's z is replaced. Both 11 and 12.1 are more than 2.5 beyond the last
        // row at 7, so the description stays valid and the number can be read back.
        const std::vector<LevelDescription> levels =
            ParseLevelDescriptions(Describe(Edited(R"("z": 11)", std::string(R"("z": )") + row.Text)));
        ASSERT_EQ(1u, levels.size());
        // The comparison is exact, with no tolerance, so a result that lands on a neighbouring
        // float fails.
        EXPECT_EQ(row.Expected, levels[0].EndStoneZ);
    }
}

} // namespace
