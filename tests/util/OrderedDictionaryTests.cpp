/*
 * Checks a string-keyed dictionary that remembers the order in which its keys were first added,
 * and the JSON text that carries this order. Order is read either by walking the entries or from
 * the member order of the written text, while At, Find and Contains check that lookup by key
 * agrees with it. The tests build their own dictionaries and share no state, and the last one
 * works at a size where slow lookups would show.
 */
#include "util/OrderedDictionary.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "util/json/Json.h"

namespace {

using Nobbin::Utilities::OrderedDictionary;
namespace Json = Nobbin::Utilities::Json;

std::vector<std::string> Keys(const OrderedDictionary<int>& dictionary) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : dictionary) {
        keys.push_back(key);
    }
    return keys;
}

TEST(OrderedDictionary, KeepsInsertionOrderAndReplacesInPlace) {
    OrderedDictionary<int> dictionary;
    dictionary.Add("movementSpeed", 1);
    dictionary.Set("digSpeed", 2);
    dictionary.Add("income", 3);
    // The key is already first, so Set overwrites 1 with 7 in that place and does not move it
    // behind income.
    dictionary.Set("movementSpeed", 7);
    EXPECT_EQ((std::vector<std::string>{"movementSpeed", "digSpeed", "income"}), Keys(dictionary));
    EXPECT_EQ(7, dictionary.At("movementSpeed"));
    EXPECT_EQ(R"({"movementSpeed":7,"digSpeed":2,"income":3})", Json::Write(dictionary));

    EXPECT_THROW(dictionary.Add("income", 4), std::invalid_argument);
    EXPECT_EQ(3, dictionary.At("income")) << "a refused Add changes nothing";
    EXPECT_EQ(3u, dictionary.Size());
    EXPECT_THROW(dictionary.At("Income"), std::out_of_range) << "keys are compared case-sensitively";
    EXPECT_EQ(nullptr, dictionary.Find("inc"));
    EXPECT_FALSE(dictionary.Contains(""));

    dictionary.Clear();
    EXPECT_TRUE(dictionary.Empty());
    EXPECT_FALSE(dictionary.Contains("income"));
    // Add refuses a key that is present, so its success here shows that Clear emptied the key
    // lookup along with the entries.
    dictionary.Add("income", 5);
    EXPECT_EQ(5, dictionary.At("income"));
}

TEST(OrderedDictionary, CopiesAndMovesFindTheirOwnEntries) {
    OrderedDictionary<int> original;
    original.Add("a", 1);
    original.Add("b", 2);

    OrderedDictionary<int> copy = original;
    // If the copy shared entries or lookup with the original, changing a from 1 to 10 or gaining c
    // would show through original below.
    copy.Set("a", 10);
    copy.Add("c", 3);
    EXPECT_EQ(1, original.At("a"));
    EXPECT_FALSE(original.Contains("c"));
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), Keys(copy));

    OrderedDictionary<int> moved = std::move(copy);
    EXPECT_EQ(10, moved.At("a"));
    EXPECT_EQ(3, moved.At("c"));
    copy = original; // a moved-from dictionary can be assigned again
    EXPECT_EQ(2, copy.At("b"));
    EXPECT_EQ(2u, copy.Size());
}

// An upgrade state container may hold many thousand keys and is read afresh on every get: adding and finding keys
// must not cost time in proportion to the entries already there (half a million keys took minutes so).
TEST(OrderedDictionary, HalfAMillionKeysKeepTheirOrderThroughJson) {
    constexpr int COUNT = 500'000;
    OrderedDictionary<int> dictionary;
    // Counting down makes insertion order differ from numeric order: upgrade_499999 comes first
    // and upgrade_0 last.
    for (int i = COUNT - 1; i >= 0; --i) {
        dictionary.Set("upgrade_" + std::to_string(i), i);
    }
    for (int i = 0; i < COUNT; ++i) {
        ASSERT_EQ(i, dictionary.At("upgrade_" + std::to_string(i)));
    }

    const auto read = Json::Read<OrderedDictionary<int>>(Json::Write(dictionary));
    ASSERT_EQ(static_cast<size_t>(COUNT), read.Size());
    int expected = COUNT - 1;
    for (const auto& [key, value] : read) {
        ASSERT_EQ(expected, value);
        ASSERT_EQ("upgrade_" + std::to_string(expected), key);
        --expected;
    }
    EXPECT_EQ(0, read.At("upgrade_0"));
}

} // namespace
