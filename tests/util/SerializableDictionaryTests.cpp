/*
 * Checks a dictionary that is saved as two parallel arrays, one of keys and one of values, and the
 * list helper that returns a last element. OnBeforeSerialize fills the arrays from the map and
 * OnAfterDeserialize rebuilds the map from them, so the tests either plant arrays by hand and
 * load, or set entries and save. The arrays are optional: having none is a different state from
 * having empty ones.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/Log.h"
#include "util/ListExtensions.h"
#include "util/SerializableDictionary.h"

namespace {

using Nobbin::Utilities::SerializableDictionary;
using Nobbin::Utilities::Storage;

TEST(SerializableDictionary, LoadsFromStoredArraysLastDuplicateWins) {
    SerializableDictionary<std::string, int> dict;
    dict.StoredKeys() = std::vector<std::string>{"a", "b", "a"};
    dict.StoredValues() = std::vector<int>{1, 2, 3};
    // Pairs are taken by index: a=1, b=2, then a=3 over the first a, which leaves two entries.
    dict.OnAfterDeserialize();
    EXPECT_EQ(2u, dict.Count());
    EXPECT_EQ(3, dict.At("a"));
    EXPECT_EQ(2, dict.At("b"));
    EXPECT_FALSE(dict.StoredKeys().has_value()) << "arrays are dropped until the next save";
}

TEST(SerializableDictionary, MismatchedArraysLeaveTheMapAndArraysAlone) {
    SerializableDictionary<std::string, int> dict;
    dict.Set("kept", 7);
    dict.StoredKeys() = std::vector<std::string>{"a", "b"};
    dict.StoredValues() = std::vector<int>{1, 2, 3};
    // Two keys against three values cannot be paired, so the load is refused as a whole instead of
    // taking the first two pairs.
    dict.OnAfterDeserialize();
    EXPECT_EQ(1u, dict.Count());
    EXPECT_EQ(7, dict.At("kept"));
    EXPECT_TRUE(dict.StoredKeys().has_value());
}

TEST(SerializableDictionary, SaveWritesEntriesInInsertionOrderAndEmptyRoundTrips) {
    SerializableDictionary<std::string, float, Storage<float>> wrapped;
    wrapped.Set("z", 1.5f);
    wrapped.Set("a", 2.5f);
    wrapped.OnBeforeSerialize();
    ASSERT_EQ((std::vector<std::string>{"z", "a"}), *wrapped.StoredKeys());
    // With Storage as the third argument the stored values are wrapped, and the number is reached
    // through data.
    EXPECT_EQ(2.5f, (*wrapped.StoredValues())[1].data);

    // Saving an empty map still creates both arrays, with length 0, and loading these gives an
    // empty map again.
    SerializableDictionary<std::string, int> empty;
    empty.OnBeforeSerialize();
    EXPECT_TRUE(empty.StoredKeys()->empty());
    EXPECT_TRUE(empty.StoredValues()->empty());
    empty.OnAfterDeserialize();
    EXPECT_EQ(0u, empty.Count());
}

TEST(SerializableDictionary, CopyFromReplacesAndMissingKeysAreSafeOnlyThroughTryGet) {
    SerializableDictionary<std::string, int> dict;
    dict.Set("old", 1);
    dict.CopyFrom(std::map<std::string, int>{{"x", 10}, {"y", 20}});
    EXPECT_FALSE(dict.ContainsKey("old"));
    int value = 0;
    EXPECT_TRUE(dict.TryGetValue("y", value));
    EXPECT_EQ(20, value);
    EXPECT_FALSE(dict.TryGetValue("nope", value));
    EXPECT_THROW(dict.At("nope"), std::out_of_range);
    EXPECT_THROW(dict.Add("x", 1), std::invalid_argument);
    // x was copied in ahead of y, so y has to be found even if the removal shifts its place.
    EXPECT_TRUE(dict.Remove("x"));
    EXPECT_EQ(20, dict.At("y")) << "removal keeps the others reachable";
}

TEST(ListExtensions, LastElementOfEmptyListWarnsOnceAndGivesTheDefault) {
    struct Row {
        float Speed = 0;
        int Capacity = 0;
    };
    Engine::CapturingLogSink log;
    const Row row = Game::Utilities::ListExtensions::LastElement(std::vector<Row>{});
    EXPECT_EQ(0, row.Capacity);
    // The whole list of warnings is compared, so a second warning from the same call would fail
    // here too.
    EXPECT_EQ((std::vector<std::string>{"The list is empty."}), log.Messages(Engine::LogLevel::Warning));
    EXPECT_EQ(3, Game::Utilities::ListExtensions::LastElement(std::vector<int>{1, 2, 3}));
}

} // namespace
