/*
 * Turns the JSON level description into checked LevelDescription values and throws
 * DescriptionError at the first fault. ParseLevelDescriptions hands each level to ParseLevel,
 * which calls ParseGrid, ParseRow and ParseBuff; they share small helpers for presence, type and
 * range checks. A Context passed down the calls supplies the level's name for messages, while the
 * functions build the field path as they descend. Later steps rely on earlier ones: buffs are
 * parsed last because they are checked against the level's lanes and finished rows.
 */
#include "tools/levelgen/LevelDescription.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>

#include "util/json/Json.h"

namespace Tools::LevelGen {

namespace {

using Nobbin::Utilities::Json::JsonDocument;
using Nobbin::Utilities::Json::JsonReadError;
using Value = Nobbin::Utilities::Json::JsonValue;

// Indexed by the StoneKind value, so the order must follow the enum. "end" serves StoneKindName
// only; ParseStoneKind stops before it.
constexpr const char* STONE_KIND_NAMES[] = {"level1", "level2", "level3", "level4", "level5", "level6", "end"};
constexpr const char* BUFF_EFFECT_NAMES[] = {"MovementSpeed", "DiggingSpeed", "Income"};

// Builds error messages that name where in the description the fault is: the level (by id once known) and the
// field path inside it.
class Context {
public:
    explicit Context(std::string level) : _level(std::move(level)) {}

    // Does not return, so callers may use a checked value straight after the call, as ParseBuff
    // does with *effect. A finished message reads: level "3": rows[4].z: expected a number.
    [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
        throw DescriptionError(_level + ": " + field + ": " + what);
    }

    // Until its id is read a level goes by its position, such as levels[2]; ParseLevel then
    // switches to the id.
    void Rename(std::string level) { _level = std::move(level); }

private:
    std::string _level;
};

// Built by appending: g++ 12 at -O3 warns falsely (-Wrestrict) on `"\"" + std::string(...)`.
std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '"').append(text).append(1, '"');
    return quoted;
}

// Extends a field path by one step: "rows" and 4 give "rows[4]", counted from 0 as in the JSON
// array.
std::string Indexed(const std::string& field, size_t index) {
    return field + "[" + std::to_string(index) + "]";
}

// Makes a misspelt optional member an error instead of letting it pass unnoticed: "gem" for "gems"
// fails as rows[0].gem. An empty where means that the member names stand without a path prefix.
void RejectUnknownMembers(const Context& context, const std::string& where, const Value& object,
                          std::initializer_list<const char*> known) {
    for (size_t i = 0; i < object.Size(); ++i) {
        const std::string_view name = object.MemberName(i);
        if (std::none_of(known.begin(), known.end(), [&](const char* k) { return name == k; })) {
            context.Fail(where.empty() ? std::string(name) : where + "." + std::string(name), "unknown member");
        }
    }
}

// name is the key looked up in the object; field is the full path shown when it is absent.
Value Require(const Context& context, const Value& object, const char* name, const std::string& field) {
    const std::optional<Value> member = object.FindMember(name);
    if (!member) {
        context.Fail(field, "missing");
    }
    return *member;
}

std::optional<Value> Optional(const Value& object, const char* name) {
    return object.FindMember(name);
}

// An integer is written without fraction or exponent and fits 32 bits.
int ReadInt(const Context& context, const Value& value, const std::string& field, int min, int max) {
    int32_t result = 0;
    JsonReadError error;
    if (!value.Read(result, error)) {
        context.Fail(field, "expected an integer");
    }
    // Both bounds are inclusive, so callers pass count - 1 as the limit of an index: with 3 lanes
    // the range is 0..2.
    if (result < min || result > max) {
        context.Fail(field, std::to_string(result) + " is outside " + std::to_string(min) + ".." + std::to_string(max));
    }
    return result;
}

// The double nearest to the written number, narrowed to a float.
float ReadFloat(const Context& context, const Value& value, const std::string& field) {
    if (!value.IsNumber()) {
        context.Fail(field, "expected a number");
    }
    double result = 0;
    JsonReadError error;
    // The size limit is applied to the double, before narrowing, so the cast to float cannot
    // overflow.
    if (!value.Read(result, error) || !std::isfinite(result) || std::fabs(result) > 1.0e6) {
        context.Fail(field, "expected a number of reasonable size");
    }
    return static_cast<float>(result);
}

// Hands the value back so that the check can wrap a Require call; callers that already hold the
// value ignore the result.
Value ReadArray(const Context& context, const Value& value, const std::string& field) {
    if (!value.IsArray()) {
        context.Fail(field, "expected an array");
    }
    return value;
}

Value ReadObject(const Context& context, const Value& value, const std::string& field) {
    if (!value.IsObject()) {
        context.Fail(field, "expected an object");
    }
    return value;
}

std::string ReadString(const Context& context, const Value& value, const std::string& field) {
    std::string text;
    JsonReadError error;
    if (!value.IsString() || !value.Read(text, error)) {
        context.Fail(field, "expected a string");
    }
    return text;
}

// Ids name the asset files, so they stay plain: letters, digits, '-' and '_'.
bool IsFileSafeId(std::string_view id) {
    // The character ranges are spelled out, so the answer does not depend on the locale. With no
    // dots or slashes, an id cannot point into another folder.
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
    });
}

std::optional<StoneKind> ParseStoneKind(std::string_view name) {
    // Ends at Level6, so "end" is refused as a stone in a row; the end stone is described by the
    // level's endStone member instead.
    for (int i = 0; i <= static_cast<int>(StoneKind::Level6); ++i) {
        if (name == STONE_KIND_NAMES[i]) {
            return static_cast<StoneKind>(i);
        }
    }
    return std::nullopt;
}

std::optional<BuffEffect> ParseBuffEffect(std::string_view name) {
    // The bound is the length of BUFF_EFFECT_NAMES; a name added there is not recognized until the
    // bound grows with it.
    for (int i = 0; i < 3; ++i) {
        if (name == BUFF_EFFECT_NAMES[i]) {
            return static_cast<BuffEffect>(i);
        }
    }
    return std::nullopt;
}

GridDescription ParseGrid(const Context& context, const Value& value) {
    ReadObject(context, value, "grid");
    RejectUnknownMembers(context, "grid", value, {"columns", "rows", "locked"});
    GridDescription grid;
    grid.Columns =
        ReadInt(context, Require(context, value, "columns", "grid.columns"), "grid.columns", 1, MAX_GRID_SIDE);
    grid.Rows = ReadInt(context, Require(context, value, "rows", "grid.rows"), "grid.rows", 1, MAX_GRID_SIDE);
    if (const std::optional<Value> locked = Optional(value, "locked")) {
        ReadArray(context, *locked, "grid.locked");
        for (size_t i = 0; i < locked->Size(); ++i) {
            std::string field = Indexed("grid.locked", i);
            const Value entry = locked->Element(i);
            if (!entry.IsArray() || entry.Size() != 2) {
                context.Fail(field, "expected [row, column]");
            }
            // Pairs hold the row first, then the column, both counted from 0. With 3 columns and 2
            // rows, [1, 2] is the last slot, while [2, 1] fails because its row is outside 0..1.
            SlotPosition slot{ReadInt(context, entry.Element(0), field + "[0]", 0, grid.Rows - 1),
                              ReadInt(context, entry.Element(1), field + "[1]", 0, grid.Columns - 1)};
            if (std::find(grid.Locked.begin(), grid.Locked.end(), slot) != grid.Locked.end()) {
                context.Fail(field, "slot is listed twice");
            }
            grid.Locked.push_back(slot);
        }
    }
    // The locked slots are in range and free of duplicates by now, so their count alone tells
    // whether one is left open: a 2 by 2 grid accepts three locked slots but not four.
    if (static_cast<int>(grid.Locked.size()) >= grid.Columns * grid.Rows) {
        context.Fail("grid.locked", "every slot is locked, so no character could be bought");
    }
    return grid;
}

// Builds one row whose Kinds and Gems are both indexed by lane. With 3 lanes, stones ["level1",
// null, "level2"] and gems [2] give kinds in lanes 0 and 2 and the gem flags false, false, true.
StoneRow ParseRow(const Context& context, const Value& value, const std::string& field, int lanes) {
    ReadObject(context, value, field);
    RejectUnknownMembers(context, field, value, {"z", "stones", "gems"});
    StoneRow row;
    row.Z = ReadFloat(context, Require(context, value, "z", field + ".z"), field + ".z");

    std::string stonesField = field + ".stones";
    const Value stones = ReadArray(context, Require(context, value, "stones", stonesField), stonesField);
    // Kinds is later indexed by lane without another size check, here and in ParseBuff, so there
    // must be exactly one entry per lane, with null for a gap.
    if (static_cast<int>(stones.Size()) != lanes) {
        context.Fail(stonesField,
                     "has " + std::to_string(stones.Size()) + " entries for " + std::to_string(lanes) + " lanes");
    }
    for (size_t lane = 0; lane < stones.Size(); ++lane) {
        std::string kindField = Indexed(stonesField, lane);
        if (stones.Element(lane).IsNull()) {
            row.Kinds.push_back(std::nullopt);
            continue;
        }
        const std::string name = ReadString(context, stones.Element(lane), kindField);
        std::optional<StoneKind> kind = ParseStoneKind(name);
        if (!kind) {
            context.Fail(kindField, "unknown stone kind " + Quoted(name) + " (level1 ... level6, or null)");
        }
        row.Kinds.push_back(kind);
    }

    // Sized before the optional member is looked at, so a row without "gems" still has one flag
    // per lane.
    row.Gems.assign(row.Kinds.size(), false);
    if (const std::optional<Value> gems = Optional(value, "gems")) {
        std::string gemsField = field + ".gems";
        ReadArray(context, *gems, gemsField);
        for (size_t i = 0; i < gems->Size(); ++i) {
            std::string gemField = Indexed(gemsField, i);
            int lane = ReadInt(context, gems->Element(i), gemField, 0, lanes - 1);
            if (!row.Kinds[lane]) {
                context.Fail(gemField, "lane " + std::to_string(lane) + " has no stone in this row");
            }
            if (row.Gems[lane]) {
                context.Fail(gemField, "lane " + std::to_string(lane) + " is listed twice");
            }
            row.Gems[lane] = true;
        }
    }
    return row;
}

// level must already hold its lane count and all its rows, since the limits and the stone test are
// taken from them. Overlap with other buffs is left to ParseLevel, which has the earlier ones at
// hand.
BuffPatch ParseBuff(const Context& context, const Value& value, const std::string& field,
                    const LevelDescription& level) {
    ReadObject(context, value, field);
    RejectUnknownMembers(context, field, value, {"lane", "effect", "amount", "rows"});
    BuffPatch buff;
    buff.Lane = ReadInt(context, Require(context, value, "lane", field + ".lane"), field + ".lane", 0, level.Lanes - 1);

    std::string effectField = field + ".effect";
    const std::string effectName = ReadString(context, Require(context, value, "effect", effectField), effectField);
    std::optional<BuffEffect> effect = ParseBuffEffect(effectName);
    if (!effect) {
        context.Fail(effectField, "unknown effect " + Quoted(effectName) + " (MovementSpeed, DiggingSpeed, Income)");
    }
    buff.Effect = *effect;

    std::string amountField = field + ".amount";
    buff.Amount = ReadFloat(context, Require(context, value, "amount", amountField), amountField);
    // Tested after narrowing: 1e-50 is positive as written but becomes 0 as a float, and is
    // refused.
    if (!(buff.Amount > 0)) {
        context.Fail(amountField, "must be above 0");
    }

    std::string rowsField = field + ".rows";
    const Value rows = Require(context, value, "rows", rowsField);
    if (!rows.IsArray() || rows.Size() != 2) {
        context.Fail(rowsField, "expected [first, last]");
    }
    int lastRow = static_cast<int>(level.Rows.size()) - 1;
    // Without this case the allowed range would read 0..-1, and the message would blame the row
    // number instead of the empty level.
    if (lastRow < 0) {
        context.Fail(rowsField, "the level has no stone rows to cover");
    }
    buff.FirstRow = ReadInt(context, rows.Element(0), rowsField + "[0]", 0, lastRow);
    // The first row is the lower limit for the last one, so [4, 2] fails as out of range while [4,
    // 4] covers a single row.
    buff.LastRow = ReadInt(context, rows.Element(1), rowsField + "[1]", buff.FirstRow, lastRow);
    // One stone in the buff's lane is enough; gaps in the other covered rows are accepted.
    bool coversStone = false;
    for (int r = buff.FirstRow; r <= buff.LastRow; ++r) {
        coversStone = coversStone || level.Rows[r].Kinds[buff.Lane].has_value();
    }
    if (!coversStone) {
        context.Fail(rowsField, "lane " + std::to_string(buff.Lane) + " has no stone in these rows");
    }
    return buff;
}

// Fills one level in order of dependency, whatever the order of the members in the JSON: lanes
// before rows, rows before the end stone and the buffs. The context is taken by reference because
// it is renamed here, so errors the caller raises afterwards carry the id too.
LevelDescription ParseLevel(Context& context, const Value& value) {
    ReadObject(context, value, "level");
    const std::string id = ReadString(context, Require(context, value, "id", "id"), "id");
    if (!IsFileSafeId(id)) {
        context.Fail("id", Quoted(id) + " is not a plain file name (letters, digits, '-', '_')");
    }
    context.Rename("level " + Quoted(id));
    // Comes after the id is read, so that an unknown member is reported under the level's id and
    // not its position.
    RejectUnknownMembers(context, "", value, {"id", "note", "lanes", "grid", "rows", "buffs", "endStone"});
    // A note must be a string, but it is not kept in the result.
    if (const std::optional<Value> note = Optional(value, "note")) {
        ReadString(context, *note, "note");
    }

    LevelDescription level;
    level.Id = id;
    level.Lanes = ReadInt(context, Require(context, value, "lanes", "lanes"), "lanes", 1, MAX_LANES);
    level.Grid = ParseGrid(context, Require(context, value, "grid", "grid"));

    const Value rows = ReadArray(context, Require(context, value, "rows", "rows"), "rows");
    for (size_t i = 0; i < rows.Size(); ++i) {
        std::string field = Indexed("rows", i);
        StoneRow row = ParseRow(context, rows.Element(i), field, level.Lanes);
        // The messages here and at the end stone spell out 3 and 2.5, so a change to
        // MIN_FIRST_ROW_Z or MIN_ROW_SPACING has to be carried into them.
        if (level.Rows.empty() && row.Z < MIN_FIRST_ROW_Z) {
            context.Fail(field + ".z", "the first row must stand at z >= 3 (clear of the lane slot)");
        }
        // Also forces the rows into rising z: a row placed before its predecessor gives a negative
        // difference and fails.
        if (!level.Rows.empty() && row.Z - level.Rows.back().Z < MIN_ROW_SPACING) {
            context.Fail(field + ".z", "must be at least 2.5 beyond the previous row");
        }
        level.Rows.push_back(std::move(row));
    }

    const Value endStone = ReadObject(context, Require(context, value, "endStone", "endStone"), "endStone");
    RejectUnknownMembers(context, "endStone", endStone, {"z", "health"});
    level.EndStoneZ = ReadFloat(context, Require(context, endStone, "z", "endStone.z"), "endStone.z");
    // With no rows, an imagined last row one spacing short of the first allowed z lets the same
    // test serve. By the limits in the messages that is 3 - 2.5 = 0.5, so the end stone may stand
    // at 3 but no nearer.
    float lastZ = level.Rows.empty() ? MIN_FIRST_ROW_Z - MIN_ROW_SPACING : level.Rows.back().Z;
    if (level.EndStoneZ - lastZ < MIN_ROW_SPACING) {
        context.Fail("endStone.z", "must be at least 2.5 beyond the last row (and at z >= 3)");
    }
    level.EndStoneHealth =
        ReadInt(context, Require(context, endStone, "health", "endStone.health"), "endStone.health", 1, 1'000'000'000);

    if (const std::optional<Value> buffs = Optional(value, "buffs")) {
        ReadArray(context, *buffs, "buffs");
        for (size_t i = 0; i < buffs->Size(); ++i) {
            std::string field = Indexed("buffs", i);
            BuffPatch buff = ParseBuff(context, buffs->Element(i), field, level);
            for (size_t other = 0; other < level.Buffs.size(); ++other) {
                const BuffPatch& o = level.Buffs[other];
                // Row ranges include both ends, so sharing one row counts as overlap: rows [5, 7]
                // clash with an earlier [2, 5], and [6, 7] do not. The effect is not compared, so
                // two different effects on the same stretch of a lane are refused as well.
                if (o.Lane == buff.Lane && buff.FirstRow <= o.LastRow && o.FirstRow <= buff.LastRow) {
                    context.Fail(field + ".rows",
                                 "overlaps buffs[" + std::to_string(other) + "] on lane " + std::to_string(buff.Lane));
                }
            }
            level.Buffs.push_back(buff);
        }
    }
    return level;
}

} // namespace

// The value is used as the array index as it stands, so kind must be one of the enumerators.
const char* StoneKindName(StoneKind kind) {
    return STONE_KIND_NAMES[static_cast<int>(kind)];
}

const char* BuffEffectName(BuffEffect effect) {
    return BUFF_EFFECT_NAMES[static_cast<int>(effect)];
}

// Either the whole description is valid and the levels come back in the order written, or
// DescriptionError is thrown and no level is returned.
std::vector<LevelDescription> ParseLevelDescriptions(std::string_view json) {
    JsonDocument document;
    std::string reason;
    size_t offset = 0;
    Context context("description");
    if (!document.Parse(json, reason, offset)) {
        // At this point there is no field to name, so the parser's offset takes the place of the
        // field path.
        context.Fail("offset " + std::to_string(offset), "not valid JSON: " + reason);
    }
    const Value root = document.Root();
    ReadObject(context, root, "top level");
    RejectUnknownMembers(context, "", root, {"levels"});
    const Value levels = ReadArray(context, Require(context, root, "levels", "levels"), "levels");
    if (levels.Size() == 0) {
        context.Fail("levels", "no levels");
    }

    std::vector<LevelDescription> result;
    std::set<std::string> ids;
    for (size_t i = 0; i < levels.Size(); ++i) {
        // Made anew for each level, because ParseLevel renames it and one level's id must not
        // appear in the errors of the next.
        Context levelContext(Indexed("levels", i));
        LevelDescription level = ParseLevel(levelContext, levels.Element(i));
        // The id names the asset file, so a second level with the same id would overwrite the
        // first one's file. The context has been renamed by now, so the message shows the repeated
        // id.
        if (!ids.insert(level.Id).second) {
            levelContext.Fail("id", "another level has this id");
        }
        result.push_back(std::move(level));
    }
    return result;
}

} // namespace Tools::LevelGen
