/*
 * Checks how level data passes between text and typed values, and what is refused on the way. A
 * level holds object instances, each instance holds name and text pairs, and the text of a pair
 * can be JSON of its own that takes a second parse. The tests cover a full round trip, error
 * texts, defaults for absent animation values, faults in a transform, and lookup of a pair by
 * name. They share nothing but the constant asset text, so their order does not matter.
 */
#include "levels/data/LevelData.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "levels/data/InstanceFieldDataContainer.h"
#include "levels/data/LevelObjectAnimationData.h"
#include "levels/data/TransformData.h"
#include "levels/utils/JsonParser.h"

namespace LevelSystem {
namespace {

// A level asset in the form the level editor writes, compact.
constexpr const char* ASSET =
    R"({"id":"3","ObjectInstanceDataList":[{"templateId":"stone","uniqueId":"32bfd126257085b5a244e2f8fda7dd25",)"
    R"("InstanceFieldDataContainer":{"InstanceFieldDataList":[{"fieldName":"Transform","fieldJsonValue":)"
    R"("{\"position\":{\"x\":-0.8,\"y\":0,\"z\":4}}"},{"fieldName":"breakableType","fieldJsonValue":"0"}]}}]})";

// Parses in two stages: the level first, then the text of one field. The entry order matters to
// the indexes below, with the transform at 0 and breakableType at 1.
TEST(LevelData, ReadsAndWritesTheAssetFormWithItsMemberNames) {
    std::string error;
    const std::optional<LevelData> level = LevelData::FromJson(ASSET, error);
    ASSERT_TRUE(level) << error;
    EXPECT_EQ("3", level->id);
    ASSERT_EQ(1u, level->ObjectInstanceDataList.size());
    const ObjectInstanceData& stone = level->ObjectInstanceDataList[0];
    EXPECT_EQ("stone", stone.templateId);
    EXPECT_EQ("32bfd126257085b5a244e2f8fda7dd25", stone.uniqueId);
    ASSERT_EQ(2u, stone.InstanceFieldDataContainer.InstanceFieldDataList.size());
    EXPECT_EQ("breakableType", stone.InstanceFieldDataContainer.InstanceFieldDataList[1].fieldName);

    // The first parse has already removed the backslashes, so this text is plain JSON with a
    // position and nothing else.
    const auto transform = Utils::JsonParser::FromJson<TransformData>(
        stone.InstanceFieldDataContainer.InstanceFieldDataList[0].fieldJsonValue);
    EXPECT_EQ((TransformData{{-0.8f, 0, 4}, Engine::Quaternion::Identity(), Engine::Vector3::One()}), transform)
        << "what the entry leaves out is no rotation and unit scale";

    // Compared character by character, so member order, spacing and escaping must all survive.
    // Field values are held as text, so -0.8 comes back as written without passing through a
    // float.
    EXPECT_EQ(ASSET, Utils::JsonParser::ToJson(*level));
}

TEST(LevelData, RefusesTextThatIsNoLevelNamingWhy) {
    struct Row {
        const char* Text;
        const char* Error;
    };
    // The rows go from the root of the text inward. The last one shows that the error gives the
    // full path to a nested value, with list indexes counted from 0.
    const Row rows[] = {
        {"[1, 2]", "expected an object"},
        {R"({"ObjectInstanceDataList": []})", "id: expected non-empty text"},
        {R"({"id": "1", "ObjectInstanceDataList": {}})", "expected an array at ObjectInstanceDataList"},
        {R"({"id": "1", "ObjectInstanceDataList": [{"uniqueId": 7}]})",
         "expected a string at ObjectInstanceDataList[0].uniqueId"},
    };
    // The error string is new for each row, so a message left by an earlier row cannot satisfy a
    // later one.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Text);
        std::string error;
        EXPECT_FALSE(LevelData::FromJson(row.Text, error));
        EXPECT_EQ(row.Error, error);
    }
}

TEST(LevelData, AnimationDataReadsTheAssetsStepsAndDefaultsWhatTheTextLeavesOut) {
    // Each value checked both here and in the second half differs between the two, so a member
    // that is skipped while reading shows up as its default.
    const auto spin = Utils::JsonParser::FromJson<LevelObjectAnimationData>(
        R"({"autoPlay":false,"tweenDataList":[{"transitionType":1,"animationType":2,"duration":6,"delay":0.5,)"
        R"("easeType":1,"loops":-1,"loopType":2,"isRelative":false,"isFrom":true,"endValueFloat":3,)"
        R"("endValueV3":{"x":0,"y":360,"z":0}}]})");
    EXPECT_FALSE(spin.autoPlay);
    ASSERT_EQ(1u, spin.tweenDataList.size());
    const TweenData& step = spin.tweenDataList[0];
    EXPECT_EQ(TransitionType::Join, step.transitionType);
    EXPECT_EQ(AnimationType::LocalRotate, step.animationType);
    EXPECT_EQ(6.0f, step.duration);
    EXPECT_EQ(0.5f, step.delay);
    EXPECT_EQ(-1, step.loops);
    EXPECT_EQ(2, step.loopType);
    EXPECT_FALSE(step.isRelative);
    EXPECT_TRUE(step.isFrom);
    EXPECT_EQ(3.0f, step.endValueFloat);
    EXPECT_EQ((Engine::Vector3{0, 360, 0}), step.endValueV3);

    // An empty object still counts as a step, so the list has one entry made of defaults. autoPlay
    // is left out as well and must come back true.
    const auto bare = Utils::JsonParser::FromJson<LevelObjectAnimationData>(R"({"tweenDataList":[{}]})");
    EXPECT_TRUE(bare.autoPlay);
    ASSERT_EQ(1u, bare.tweenDataList.size());
    const TweenData& d = bare.tweenDataList[0];
    EXPECT_EQ(TransitionType::Append, d.transitionType);
    EXPECT_EQ(AnimationType::Move, d.animationType);
    EXPECT_EQ(1.0f, d.duration);
    EXPECT_EQ(0.0f, d.delay);
    EXPECT_EQ(1, d.easeType) << "linear";
    EXPECT_EQ(1, d.loops);
    EXPECT_EQ(0, d.loopType);
    EXPECT_TRUE(d.isRelative);
    EXPECT_FALSE(d.isFrom);
    EXPECT_EQ(Engine::Vector3{}, d.endValueV3);
}

TEST(TransformData, AFaultIsANumberThatIsNotFiniteOrAScaleNotAboveZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Row {
        TransformData Transform;
        const char* Fault; // none for a transform that can be used
    };
    // The second row is valid although its x scale is only 0.01, since the limit is above 0 and
    // not some minimum size. A scale of -inf breaks both rules and is reported as not finite, so
    // that check has to come before the sign check.
    const Row rows[] = {
        {{}, nullptr},
        {{{-4, 0, 38}, Engine::Quaternion::Euler(0, 90, 0), {0.01f, 2, 7}}, nullptr},
        {{{0, nan, 0}, {}, {1, 1, 1}}, "position.y nan is not a finite number"},
        {{{}, {0, 0, 0, nan}, {1, 1, 1}}, "rotation.w nan is not a finite number"},
        {{{}, {inf, 0, 0, 1}, {1, 1, 1}}, "rotation.x inf is not a finite number"},
        {{{}, {}, {1, 1, -inf}}, "scale.z -inf is not a finite number"},
        {{{}, {}, {0, 1, 1}}, "scale.x 0 is not above 0"},
        {{{}, {}, {1, -0.5f, 1}}, "scale.y -0.5 is not above 0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Fault ? row.Fault : "none");
        const std::optional<std::string> fault = row.Transform.FindFault();
        EXPECT_EQ(row.Fault != nullptr, fault.has_value());
        // Both sides are tested before the dereference, so a missing or unexpected fault fails the
        // line above without reading an empty optional.
        if (row.Fault && fault) {
            EXPECT_EQ(row.Fault, *fault);
        }
    }
}

TEST(InstanceFieldDataContainer, FindsTheFirstEntryOfExactlyTheName) {
    // Entries 0 and 2 have the same name with different values, and entry 1 differs from them only
    // in case.
    const InstanceFieldDataContainer container{{{"isLocked", "true"}, {"IsLocked", "1"}, {"isLocked", "false"}}};
    struct Row {
        const char* Name;
        const InstanceFieldData* Expected;
    };
    // Rows expect addresses inside the container, because identity tells the two duplicates apart.
    // The container must stay unchanged while these pointers are in use.
    const Row rows[] = {{"isLocked", &container.InstanceFieldDataList[0]},
                        {"IsLocked", &container.InstanceFieldDataList[1]},
                        {"islocked", nullptr},
                        {"", nullptr}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // Starts at entry 2, which no row expects. A failed lookup therefore has to set the
        // pointer to null, and one that leaves it untouched is noticed.
        const InstanceFieldData* found = &container.InstanceFieldDataList[2];
        EXPECT_EQ(row.Expected != nullptr, container.TryGetInstanceFieldData(row.Name, found));
        EXPECT_EQ(row.Expected, found);
    }
}

} // namespace
} // namespace LevelSystem
