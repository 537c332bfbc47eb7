// Level layout, in world units: left-handed, y up, the camera behind the grid at z = -16 looking along +z.
//
//   z -9 .. -3   the ordinary grid: columns SLOT_SPACING apart centred on x = 0, row 0 at GRID_FRONT_Z nearest the
//                lanes, further rows towards -z. Slot template: a 1 x 1 footprint at the slot's position.
//   z = 0        each lane's start. The lane template carries its own slot at the lane's origin (its box 2.0 deep,
//                so it reaches z = 1) and its miners' spawn point. Lanes stand LANE_SPACING apart, centred on x = 0.
//   z >= 3       stone rows: one 1 x 1 x 1 stone per lane at the row's z, rows at least 2.5 apart, so a miner,
//                who stops one unit before a stone, stands clear of the stone behind it.
//   end          one end stone across every lane: a unit block scaled in x to the lanes' width; its z is also the
//                limit of camera panning (the camera may go up to z - 30, level 1 keeps z <= 14 to need none).
//
// Roads are unit ground strips scaled to run from ROAD_START_Z to the end stone. An area buff is a unit trigger box
// scaled by its transform: BUFF_WIDTH wide, as deep as the stones it covers plus BUFF_MARGIN beyond their faces, so
// with rows 2.5 apart its box meets exactly the stones it covers and no stone of another row or lane. A
// pattern_object is a unit ground tile scaled under the grid; basic_objects are unit rocks on both sides of the
// lanes, the two beside the end stone spinning.
//
// Object order (the loader numbers slots, lanes, stones and buffs densely per kind in this order, and saved states
// refer to those numbers):
//   1. the ordinary slots, row by row from the front, left to right: slot ids 0 .. S-1;
//   2. per lane, left to right: the lane (its own slot gets the next slot id, S + lane), its road, its stones from
//      the nearest row on, its buffs in description order;
//   3. the end stone, the last stone id;
//   4. the decor, which takes no ids.
#include "tools/levelgen/LevelGenerator.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>

namespace Tools::LevelGen {

namespace {

constexpr double PI = 3.14159265358979323846;

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

struct Quat {
    double x = 0, y = 0, z = 0, w = 1;
};

Quat YawDegrees(double degrees) {
    double half = degrees * PI / 360.0;
    return {0, std::sin(half), 0, std::cos(half)};
}

struct Placement {
    Vec3 Position;
    Quat Rotation;
    Vec3 Scale{1, 1, 1};
};

using CompactWriter = rapidjson::Writer<rapidjson::StringBuffer>;

void WriteFloat(CompactWriter& writer, double value) {
    std::string text = FormatFloat(static_cast<float>(value));
    writer.RawValue(text.c_str(), text.size(), rapidjson::kNumberType);
}

void WriteVector(CompactWriter& writer, const char* name, const Vec3& v) {
    writer.Key(name);
    writer.StartObject();
    writer.Key("x");
    WriteFloat(writer, v.x);
    writer.Key("y");
    WriteFloat(writer, v.y);
    writer.Key("z");
    WriteFloat(writer, v.z);
    writer.EndObject();
}

std::string TransformJson(const Placement& placement) {
    rapidjson::StringBuffer buffer;
    CompactWriter writer(buffer);
    writer.StartObject();
    WriteVector(writer, "position", placement.Position);
    writer.Key("rotation");
    writer.StartObject();
    writer.Key("x");
    WriteFloat(writer, placement.Rotation.x);
    writer.Key("y");
    WriteFloat(writer, placement.Rotation.y);
    writer.Key("z");
    WriteFloat(writer, placement.Rotation.z);
    writer.Key("w");
    WriteFloat(writer, placement.Rotation.w);
    writer.EndObject();
    WriteVector(writer, "scale", placement.Scale);
    writer.EndObject();
    return buffer.GetString();
}

// A slow turn about the vertical axis that goes on for as long as a level is played, as the level-object animation
// player reads it. A relative turn of a whole 360 degrees would be no turn at all, since rotations go the shorter
// way; so one step turns a third of the way and every further loop adds a third more (incremental loops). The
// player puts its steps in a sequence, where an endless step plays once, so the loops are the most a 32-bit count
// holds: about 136 years of turning.
std::string SpinAnimationJson(double secondsPerTurn) {
    constexpr int STEPS_PER_TURN = 3;
    rapidjson::StringBuffer buffer;
    CompactWriter writer(buffer);
    writer.StartObject();
    writer.Key("autoPlay");
    writer.Bool(true);
    writer.Key("tweenDataList");
    writer.StartArray();
    writer.StartObject();
    writer.Key("transitionType");
    writer.Int(0); // append
    writer.Key("animationType");
    writer.Int(2); // local rotate
    writer.Key("duration");
    WriteFloat(writer, secondsPerTurn / STEPS_PER_TURN);
    writer.Key("delay");
    writer.Int(0);
    writer.Key("easeType");
    writer.Int(1); // linear, so the turn keeps one speed across loops
    writer.Key("loops");
    writer.Int(std::numeric_limits<std::int32_t>::max());
    writer.Key("loopType");
    writer.Int(2); // incremental: each loop turns on from where the last one ended
    writer.Key("isRelative");
    writer.Bool(true);
    writer.Key("isFrom");
    writer.Bool(false);
    writer.Key("endValueFloat");
    writer.Int(0);
    WriteVector(writer, "endValueV3", {0, 360.0 / STEPS_PER_TURN, 0});
    writer.EndObject();
    writer.EndArray();
    writer.EndObject();
    return buffer.GetString();
}

std::string FloatJson(double value) {
    return FormatFloat(static_cast<float>(value));
}
std::string IntJson(int value) {
    return std::to_string(value);
}
std::string BoolJson(bool value) {
    return value ? "true" : "false";
}

struct Field {
    const char* Name;
    std::string Json;
};

struct LevelObject {
    const char* TemplateId;
    std::string UniqueId;
    std::vector<Field> Fields;
};

// Collects a level's objects in load order, giving each a fresh unique id.
class LevelBuilder {
public:
    explicit LevelBuilder(const std::string& levelId) : _ids(levelId) {}

    LevelObject& Add(const char* templateId, const Placement& placement) {
        std::string id = _ids.NextId();
        while (!_used.insert(id).second) { // 128 random bits do not repeat in practice; never write a duplicate
            id = _ids.NextId();
        }
        _objects.push_back({templateId, std::move(id), {{"Transform", TransformJson(placement)}}});
        return _objects.back();
    }

    std::string Write(const std::string& levelId) const {
        rapidjson::StringBuffer buffer;
        rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
        writer.SetIndent(' ', 2);
        writer.StartObject();
        writer.Key("id");
        writer.String(levelId.c_str(), static_cast<rapidjson::SizeType>(levelId.size()));
        writer.Key("ObjectInstanceDataList");
        writer.StartArray();
        for (const LevelObject& object : _objects) {
            writer.StartObject();
            writer.Key("templateId");
            writer.String(object.TemplateId);
            writer.Key("uniqueId");
            writer.String(object.UniqueId.c_str(), static_cast<rapidjson::SizeType>(object.UniqueId.size()));
            writer.Key("InstanceFieldDataContainer");
            writer.StartObject();
            writer.Key("InstanceFieldDataList");
            writer.StartArray();
            for (const Field& field : object.Fields) {
                writer.StartObject();
                writer.Key("fieldName");
                writer.String(field.Name);
                writer.Key("fieldJsonValue");
                writer.String(field.Json.c_str(), static_cast<rapidjson::SizeType>(field.Json.size()));
                writer.EndObject();
            }
            writer.EndArray();
            writer.EndObject();
            writer.EndObject();
        }
        writer.EndArray();
        writer.EndObject();
        return std::string(buffer.GetString()) + "\n";
    }

private:
    UniqueIdSource _ids;
    std::set<std::string> _used;
    std::vector<LevelObject> _objects;
};

// A value in [min, max] rounded to hundredths, so decor numbers stay short in the asset.
double DecorValue(UniqueIdSource& random, double min, double max) {
    double unit = static_cast<double>(random.NextWord() >> 11) / 9007199254740992.0; // 53 bits into [0, 1)
    return std::round((min + unit * (max - min)) * 100.0) / 100.0;
}

double LaneX(const LevelDescription& level, int lane) {
    return (lane - (level.Lanes - 1) / 2.0) * LevelGenerator::LANE_SPACING;
}

void AddGrid(LevelBuilder& builder, const GridDescription& grid) {
    for (int row = 0; row < grid.Rows; ++row) {
        for (int column = 0; column < grid.Columns; ++column) {
            Placement placement;
            placement.Position = {(column - (grid.Columns - 1) / 2.0) * LevelGenerator::SLOT_SPACING, 0,
                                  LevelGenerator::GRID_FRONT_Z - row * LevelGenerator::SLOT_SPACING};
            bool locked = false;
            for (const SlotPosition& slot : grid.Locked) {
                locked = locked || (slot.Row == row && slot.Column == column);
            }
            // Written for every slot: a pooled slot keeps a member the asset leaves out.
            builder.Add(LevelGenerator::GRID_SLOT, placement).Fields.push_back({"isLocked", BoolJson(locked)});
        }
    }
}

void AddLane(LevelBuilder& builder, const LevelDescription& level, int lane) {
    double x = LaneX(level, lane);
    Placement start;
    start.Position = {x, 0, 0};
    builder.Add(LevelGenerator::LANE, start);

    Placement road;
    double roadLength = level.EndStoneZ - LevelGenerator::ROAD_START_Z;
    road.Position = {x, 0, LevelGenerator::ROAD_START_Z + roadLength / 2.0};
    road.Scale = {LevelGenerator::ROAD_WIDTH, 1, roadLength};
    builder.Add(LevelGenerator::ROAD, road);

    for (const StoneRow& row : level.Rows) {
        if (!row.Kinds[lane]) {
            continue;
        }
        Placement stone;
        stone.Position = {x, 0, row.Z};
        LevelObject& object = builder.Add(LevelGenerator::STONE, stone);
        object.Fields.push_back({"breakableType", IntJson(static_cast<int>(*row.Kinds[lane]))});
        object.Fields.push_back({"HasHardCurrency", BoolJson(row.Gems[lane])});
    }

    for (const BuffPatch& buff : level.Buffs) {
        if (buff.Lane != lane) {
            continue;
        }
        std::optional<double> nearest, farthest;
        for (int r = buff.FirstRow; r <= buff.LastRow; ++r) {
            if (level.Rows[r].Kinds[lane]) {
                nearest = nearest.value_or(level.Rows[r].Z);
                farthest = level.Rows[r].Z;
            }
        }
        // The parser made sure the range holds a stone of this lane.
        double depth = (*farthest - *nearest) + 1.0 + 2 * LevelGenerator::BUFF_MARGIN;
        Placement patch;
        patch.Position = {x, 0, (*nearest + *farthest) / 2.0};
        patch.Scale = {LevelGenerator::BUFF_WIDTH, 1, depth};
        LevelObject& object = builder.Add(LevelGenerator::BUFF, patch);
        object.Fields.push_back({"typeData", IntJson(static_cast<int>(buff.Effect))});
        object.Fields.push_back({"increaseAmountData", FloatJson(buff.Amount)});
    }
}

void AddEndStone(LevelBuilder& builder, const LevelDescription& level) {
    Placement placement;
    placement.Position = {0, 0, level.EndStoneZ};
    placement.Scale = {level.Lanes * LevelGenerator::LANE_SPACING, 1, LevelGenerator::END_STONE_DEPTH};
    LevelObject& object = builder.Add(LevelGenerator::END_STONE, placement);
    object.Fields.push_back({"breakableType", IntJson(static_cast<int>(StoneKind::End))});
    object.Fields.push_back({"HasHardCurrency", BoolJson(false)});
    object.Fields.push_back({"EndStoneHealth", IntJson(level.EndStoneHealth)});
}

void AddDecor(LevelBuilder& builder, const LevelDescription& level) {
    const GridDescription& grid = level.Grid;
    Placement floor;
    floor.Position = {0, 0, LevelGenerator::GRID_FRONT_Z - (grid.Rows - 1) * LevelGenerator::SLOT_SPACING / 2.0};
    floor.Scale = {grid.Columns * LevelGenerator::SLOT_SPACING + 0.6, 1,
                   grid.Rows * LevelGenerator::SLOT_SPACING + 0.6};
    builder.Add(LevelGenerator::PATTERN_OBJECT, floor);

    // Rocks along both sides, one every few units, placed and turned by a generator of their own so that changing
    // the decor never changes the ids of the objects above.
    UniqueIdSource random(level.Id + "/decor");
    double sideX = level.Lanes * LevelGenerator::LANE_SPACING / 2.0 + 1.2;
    for (double z = 3.0; z < level.EndStoneZ - 2.0; z += 5.0) {
        for (double side : {-1.0, 1.0}) {
            Placement rock;
            rock.Position = {side * (sideX + DecorValue(random, 0, 0.6)), 0, z + DecorValue(random, -1, 1)};
            rock.Rotation = YawDegrees(std::round(DecorValue(random, 0, 359)));
            double size = DecorValue(random, 0.5, 0.9);
            rock.Scale = {size, size, size};
            builder.Add(LevelGenerator::BASIC_OBJECT, rock);
        }
    }
    for (double side : {-1.0, 1.0}) {
        Placement crystal;
        crystal.Position = {side * sideX, 0, level.EndStoneZ};
        builder.Add(LevelGenerator::BASIC_OBJECT, crystal)
            .Fields.push_back({"LevelObjectAnimationPlayer", SpinAnimationJson(6)});
    }
}

} // namespace

UniqueIdSource::UniqueIdSource(std::string_view seedText) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : seedText) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    _state = hash;
}

std::uint64_t UniqueIdSource::NextWord() {
    std::uint64_t z = (_state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

std::string UniqueIdSource::NextId() {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string id(32, '0');
    for (int half = 0; half < 2; ++half) {
        std::uint64_t word = NextWord();
        for (int i = 15; i >= 0; --i) {
            id[half * 16 + i] = DIGITS[word & 0xf];
            word >>= 4;
        }
    }
    return id;
}

std::string FormatFloat(float value) {
    if (value == 0) {
        return "0";
    }
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : "0";
}

LevelAsset LevelGenerator::Generate(const LevelDescription& level) {
    LevelBuilder builder(level.Id);
    AddGrid(builder, level.Grid);
    for (int lane = 0; lane < level.Lanes; ++lane) {
        AddLane(builder, level, lane);
    }
    AddEndStone(builder, level);
    AddDecor(builder, level);
    return {level.Id, builder.Write(level.Id)};
}

std::vector<LevelAsset> LevelGenerator::GenerateAll(std::string_view descriptionJson) {
    std::vector<LevelAsset> assets;
    for (const LevelDescription& level : ParseLevelDescriptions(descriptionJson)) {
        assets.push_back(Generate(level));
    }
    return assets;
}

} // namespace Tools::LevelGen
