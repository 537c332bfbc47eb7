// Checks the committed level assets: that they are what the description generates, and that every level is one the
// game can play (the loader's numbering, the end stone, buffs that meet their stones, level 1 without panning).

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/levelgen/LevelAssetFolder.h"
#include "tools/levelgen/LevelAssetReader.h"
#include "tools/levelgen/LevelGenerator.h"

namespace {

using namespace Tools::LevelGen;
using LevelAssetReader::Object;

// The three paths build on each other, which works because variables of one source file are
// initialized in the order of their definitions.
const std::filesystem::path SOURCE = GLIMMET_SOURCE_DIR;
const std::filesystem::path DESCRIPTION = SOURCE / "content/levels.json";
const std::filesystem::path LEVELS = SOURCE / "assets/Data/Levels";

// Reads in binary mode so that line endings reach the comparison unchanged. A file that cannot be
// opened fails the test and yields an empty string, so the caller still carries on.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << path;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Accepts exactly 32 characters from 0-9 and a-f; uppercase digits, dashes or braces make it
// false.
bool IsLowerHex32(const std::string& id) {
    return id.size() == 32 &&
           std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// What the level loader gives an object: an id per kind, dense and in load order.
struct LoaderIds {
    // An object keeps empty optionals for the numberings it takes no part in, so a road has none
    // of these ids and must not be dereferenced.
    std::optional<int> Slot; // ordinary slot, or a lane's own slot
    std::optional<int> Lane;
    std::optional<int> Stone; // stones and the end stone share one numbering
    std::optional<int> Buff;
};

// Returns one entry per object, at the same index as the object, including those that get no id.
// The counters start at zero for each call, so ids are local to a level.
std::vector<LoaderIds> NumberAsTheLoaderDoes(const std::vector<Object>& objects) {
    int slots = 0, lanes = 0, stones = 0, buffs = 0;
    std::vector<LoaderIds> ids;
    for (const Object& object : objects) {
        LoaderIds id;
        if (object.TemplateId == LevelGenerator::GRID_SLOT) {
            id.Slot = slots++;
        } else if (object.TemplateId == LevelGenerator::LANE) {
            // A lane takes a number from both counters. With six ordinary slots listed first, the
            // first lane gets lane 0 and slot 6, the second lane 1 and slot 7.
            id.Lane = lanes++;
            id.Slot = slots++;
        } else if (object.TemplateId == LevelGenerator::STONE || object.TemplateId == LevelGenerator::END_STONE) {
            id.Stone = stones++;
        } else if (object.TemplateId == LevelGenerator::BUFF) {
            id.Buff = buffs++;
        }
        ids.push_back(id);
    }
    return ids;
}

// The value of an entry as JSON, or a null value when the entry is missing or does not parse.
rapidjson::Document FieldValue(const Object& object, const char* name) {
    // A new document is null, so a missing entry falls through to the return as null and callers
    // can test its type without first asking whether the field exists.
    rapidjson::Document value;
    auto it = object.Fields.find(name);
    if (it != object.Fields.end()) {
        value.Parse(it->second.c_str());
    }
    if (value.HasParseError()) {
        value.SetNull();
    }
    return value;
}

// The committed levels, read once; each test walks them.
class CommittedLevels : public testing::Test {
protected:
    // Runs once before the first test of the suite. Both vectors are filled in description order,
    // so index l means the same level in each; the buff test relies on this pairing.
    static void SetUpTestSuite() {
        _descriptions = new std::vector<LevelDescription>(ParseLevelDescriptions(ReadFile(DESCRIPTION)));
        _levels = new std::vector<LevelAssetReader::Level>();
        for (const LevelDescription& description : *_descriptions) {
            _levels->push_back(LevelAssetReader::Read(ReadFile(LEVELS / (description.Id + ".json"))));
        }
    }
    static void TearDownTestSuite() {
        delete _descriptions;
        delete _levels;
    }

    // Static because GoogleTest creates a new fixture object for each test. The data is shared
    // between the tests, which therefore must only read it.
    static std::vector<LevelDescription>* _descriptions;
    static std::vector<LevelAssetReader::Level>* _levels;
};

std::vector<LevelDescription>* CommittedLevels::_descriptions = nullptr;
std::vector<LevelAssetReader::Level>* CommittedLevels::_levels = nullptr;

TEST_F(CommittedLevels, AreExactlyWhatTheDescriptionGenerates) {
    // Generates the assets in memory and compares them with the committed folder, so a hand edit
    // of an asset or a description changed without regenerating fails here.
    std::vector<LevelAsset> assets = LevelGenerator::GenerateAll(ReadFile(DESCRIPTION));
    std::optional<std::string> difference = LevelAssetFolder::FindFirstDifference(LEVELS, assets);
    EXPECT_FALSE(difference.has_value()) << difference.value_or("")
                                         << ": run levelgen content/levels.json assets/Data/Levels";

    std::vector<std::string> ids;
    for (const LevelAsset& asset : assets) {
        ids.push_back(asset.Id);
    }
    // The order is checked as well as the set: sorting the ids as text would put \"10\" before
    // \"2\".
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14"}),
              ids);
}

TEST_F(CommittedLevels, UseKnownTemplatesAndUniqueIds) {
    const std::set<std::string> templates = {
        LevelGenerator::GRID_SLOT, LevelGenerator::LANE, LevelGenerator::ROAD,         LevelGenerator::STONE,
        LevelGenerator::END_STONE, LevelGenerator::BUFF, LevelGenerator::BASIC_OBJECT, LevelGenerator::PATTERN_OBJECT};
    // Declared outside the level loop, so an id may not repeat in another level either.
    std::set<std::string> seen;
    for (const auto& level : *_levels) {
        SCOPED_TRACE("level " + level.Id);
        for (const Object& object : level.Objects) {
            // An unknown template has no pool: the loader skips it and every later id of its kind shifts.
            EXPECT_TRUE(templates.contains(object.TemplateId)) << object.TemplateId;
            EXPECT_TRUE(IsLowerHex32(object.UniqueId)) << object.UniqueId;
            EXPECT_TRUE(seen.insert(object.UniqueId).second) << object.UniqueId << " is used twice";
        }
    }
}

TEST_F(CommittedLevels, WriteEveryDataMemberWithItsType) {
    // A pooled object keeps a member that the asset leaves out, so every object sets all of its members.
    for (const auto& level : *_levels) {
        SCOPED_TRACE("level " + level.Id);
        for (const Object& object : level.Objects) {
            SCOPED_TRACE(object.TemplateId + " " + object.UniqueId);
            const std::string& t = object.TemplateId;
            if (t == LevelGenerator::GRID_SLOT) {
                EXPECT_TRUE(FieldValue(object, "isLocked").IsBool());
            } else if (t == LevelGenerator::STONE || t == LevelGenerator::END_STONE) {
                rapidjson::Document kind = FieldValue(object, "breakableType");
                // The type is asserted before GetInt, since reading a null or a string as an
                // integer is an error in RapidJSON. A failed assertion ends the whole test, not
                // just this object.
                ASSERT_TRUE(kind.IsInt());
                // Compares two booleans, so it fails both for an end stone with an ordinary kind
                // and for an ordinary stone marked End.
                EXPECT_EQ(t == LevelGenerator::END_STONE, kind.GetInt() == static_cast<int>(StoneKind::End));
                EXPECT_TRUE(kind.GetInt() >= 0 && kind.GetInt() <= 6);
                EXPECT_TRUE(FieldValue(object, "HasHardCurrency").IsBool());
                if (t == LevelGenerator::END_STONE) {
                    rapidjson::Document health = FieldValue(object, "EndStoneHealth");
                    ASSERT_TRUE(health.IsInt());
                    EXPECT_GT(health.GetInt(), 0);
                }
            } else if (t == LevelGenerator::BUFF) {
                rapidjson::Document type = FieldValue(object, "typeData");
                ASSERT_TRUE(type.IsInt());
                EXPECT_TRUE(type.GetInt() >= 0 && type.GetInt() <= 2);
                rapidjson::Document amount = FieldValue(object, "increaseAmountData");
                ASSERT_TRUE(amount.IsNumber());
                EXPECT_GT(amount.GetDouble(), 0);
            }
        }
    }
}

TEST_F(CommittedLevels, NumberSlotsLanesAndStonesInTheDocumentedOrder) {
    for (const auto& level : *_levels) {
        SCOPED_TRACE("level " + level.Id);
        std::vector<LoaderIds> ids = NumberAsTheLoaderDoes(level.Objects);
        int ordinarySlots = 0, endStones = 0, stones = 0;
        // Stays empty until the end stone is reached, which also lets the stone branch detect a
        // stone that is listed after it.
        std::optional<int> endStoneId;
        std::vector<float> laneX;
        for (size_t i = 0; i < level.Objects.size(); ++i) {
            const Object& object = level.Objects[i];
            if (object.TemplateId == LevelGenerator::GRID_SLOT) {
                // Ordinary slots come first, so their ids (and saved states) do not move when lanes change.
                EXPECT_EQ(ordinarySlots, *ids[i].Slot);
                // No lane may have been seen yet when an ordinary slot appears; together with the
                // slot count this proves that the ordinary slots take 0 up to their number without
                // a gap.
                EXPECT_TRUE(laneX.empty()) << "an ordinary slot after a lane";
                ++ordinarySlots;
            } else if (object.TemplateId == LevelGenerator::LANE) {
                // By now ordinarySlots is final, so a lane's slot must be that total plus the
                // lane's own id: with six ordinary slots, lane 1 has slot 7.
                EXPECT_EQ(ordinarySlots + *ids[i].Lane, *ids[i].Slot);
                if (!laneX.empty()) {
                    EXPECT_GT(object.X, laneX.back()) << "lanes run left to right";
                }
                laneX.push_back(object.X);
            } else if (object.TemplateId == LevelGenerator::STONE) {
                ++stones;
                ASSERT_FALSE(laneX.empty());
                // The last entry of laneX is the most recently listed lane, so this requires a
                // lane's stones to follow it before the next lane starts. The comparison is exact:
                // a stone must read back with the very same x as its lane.
                EXPECT_EQ(laneX.back(), object.X) << "a stone listed after another lane's object";
                EXPECT_FALSE(endStoneId.has_value()) << "a stone after the end stone";
            } else if (object.TemplateId == LevelGenerator::END_STONE) {
                ++endStones;
                endStoneId = ids[i].Stone;
            }
        }
        EXPECT_EQ(1, endStones);
        // Ids start at zero, so five stones take 0 to 4 and the end stone must have 5, which
        // equals the count. Without an end stone the fallback of -1 can never match a count.
        EXPECT_EQ(stones, endStoneId.value_or(-1)) << "the end stone takes the last stone id";
        EXPECT_GE(laneX.size(), 1u);
        EXPECT_LE(laneX.size(), static_cast<size_t>(MAX_LANES));
    }
}

TEST_F(CommittedLevels, BuffsMeetExactlyTheStonesTheyCover) {
    ASSERT_EQ(_descriptions->size(), _levels->size());
    // Collected over all levels, because a single level need not use every kind.
    std::set<int> kinds;
    for (size_t l = 0; l < _levels->size(); ++l) {
        const auto& level = (*_levels)[l];
        const LevelDescription& description = (*_descriptions)[l];
        SCOPED_TRACE("level " + level.Id);
        // These point into level.Objects, which stays unchanged while they are in use.
        std::vector<const Object*> stones, buffs;
        for (const Object& object : level.Objects) {
            if (object.TemplateId == LevelGenerator::STONE || object.TemplateId == LevelGenerator::END_STONE) {
                stones.push_back(&object);
            } else if (object.TemplateId == LevelGenerator::BUFF) {
                buffs.push_back(&object);
            }
        }
        // Buffs are listed lane by lane; the description lists them in any order.
        std::vector<BuffPatch> patches = description.Buffs;
        // The sort must be stable: patches on lanes 1, 0, 1 become 0, 1, 1 with the two of lane 1
        // still in description order. Only then does patches[b] describe buffs[b].
        std::stable_sort(patches.begin(), patches.end(),
                         [](const BuffPatch& a, const BuffPatch& b) { return a.Lane < b.Lane; });
        // Has to stop the test on a mismatch, because the loop indexes both vectors with the same
        // b.
        ASSERT_EQ(patches.size(), buffs.size());
        for (size_t b = 0; b < buffs.size(); ++b) {
            SCOPED_TRACE("buff " + std::to_string(b));
            kinds.insert(FieldValue(*buffs[b], "typeData").GetInt());
            size_t covered = 0;
            // Both row bounds are inclusive. A row without a stone on the buff's lane adds
            // nothing, so a patch over rows 0 and 1 with a gap in row 1 covers one stone.
            for (int r = patches[b].FirstRow; r <= patches[b].LastRow; ++r) {
                covered += description.Rows[r].Kinds[patches[b].Lane].has_value() ? 1 : 0;
            }
            size_t met = 0;
            for (const Object* stone : stones) {
                // Tests against every stone of the level, not only the covered ones, so a buff box
                // that reaches too far is noticed. Boxes that merely touch count as meeting.
                if (!buffs[b]->UnitBox().Intersects(stone->UnitBox())) {
                    continue;
                }
                ++met;
                EXPECT_NE(LevelGenerator::END_STONE, stone->TemplateId);
                EXPECT_EQ(buffs[b]->X, stone->X) << "meets a stone of another lane at z " << stone->Z;
            }
            // Needed beside the equality below, which would also hold if the buff covered nothing
            // and met nothing.
            EXPECT_GE(met, 1u);
            // Fewer met than covered means the box is too short or misplaced; more means it
            // reaches a stone outside its rows.
            EXPECT_EQ(covered, met);
        }
    }
    EXPECT_EQ((std::set<int>{0, 1, 2}), kinds) << "every buff kind appears somewhere";
}

TEST_F(CommittedLevels, GrowFromOneShortLaneWithLockedSlotsAndGemsLater) {
    ASSERT_FALSE(_levels->empty());
    const auto& first = _levels->front();
    ASSERT_EQ("1", first.Id);
    int firstLanes = 0;
    for (const Object& object : first.Objects) {
        firstLanes += object.TemplateId == LevelGenerator::LANE ? 1 : 0;
        // The limit comes from the two camera numbers: 14 - 30 = -16, so an end stone at z 14
        // gives a pan limit equal to the starting position, and one further away would go beyond
        // it.
        if (object.TemplateId == LevelGenerator::END_STONE) {
            // The camera starts at z = -16 and pans up to the end stone's z - 30: level 1 must need no panning.
            EXPECT_LE(object.Z, 14.0f);
        }
    }
    EXPECT_EQ(1, firstLanes);

    int locked = 0, gems = 0, maxLanes = 0;
    for (const auto& level : *_levels) {
        int lanes = 0;
        for (const Object& object : level.Objects) {
            lanes += object.TemplateId == LevelGenerator::LANE ? 1 : 0;
            // This can be asked of any object: where the field is absent, FieldValue returns null,
            // IsTrue is false and nothing is added.
            locked += FieldValue(object, "isLocked").IsTrue() ? 1 : 0;
            gems += FieldValue(object, "HasHardCurrency").IsTrue() ? 1 : 0;
        }
        maxLanes = std::max(maxLanes, lanes);
    }
    // These totals span all levels, so one locked slot and one gem anywhere are enough.
    EXPECT_GT(locked, 0);
    EXPECT_GT(gems, 0);
    // Equality rather than an upper bound: at least one level has to use the full number of lanes.
    EXPECT_EQ(MAX_LANES, maxLanes);
}

} // namespace
