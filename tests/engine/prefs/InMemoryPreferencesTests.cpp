/*
 * Checks how the in-memory store tells a real change from a write that leaves things as they were.
 * Each row of one table prepares the key "k" and then performs a single write. Two tests run that
 * table, one against the bool the write returns and the other against the key's write version, so
 * both signals must agree on every row. The remaining tests cover exact key bytes and the
 * uniqueness of versions.
 */
#include "engine/prefs/InMemoryPreferences.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace Engine {
namespace {

// The write-behind stores commit only keys whose writes changed something, so "changed" must be exact.
struct ChangeCase {
    const char* Name;
    std::function<void(InMemoryPreferences&)> Before;
    std::function<bool(InMemoryPreferences&)> Write;
    bool Changed;
};

// NaN compares unequal to itself, so the "NaN again" row passes only if the store does not rely on
// plain float equality.
constexpr float NAN_VALUE = std::numeric_limits<float>::quiet_NaN();

// The rows fix equality as same type and same bits. -0.0f == 0.0f holds, yet storing one over the
// other is a change; int 0 and float 0.0f share their bits but differ in type, which is a change
// too.
const ChangeCase CHANGES[] = {
    {"new int", [](auto&) {}, [](auto& p) { return p.StoreInt("k", 0); }, true},
    {"same int", [](auto& p) { p.StoreInt("k", 7); }, [](auto& p) { return p.StoreInt("k", 7); }, false},
    {"other int", [](auto& p) { p.StoreInt("k", 7); }, [](auto& p) { return p.StoreInt("k", 8); }, true},
    {"same float", [](auto& p) { p.StoreFloat("k", 0.5f); }, [](auto& p) { return p.StoreFloat("k", 0.5f); }, false},
    {"NaN again", [](auto& p) { p.StoreFloat("k", NAN_VALUE); }, [](auto& p) { return p.StoreFloat("k", NAN_VALUE); },
     false},
    {"minus zero over zero", [](auto& p) { p.StoreFloat("k", 0.0f); }, [](auto& p) { return p.StoreFloat("k", -0.0f); },
     true},
    {"same string", [](auto& p) { p.StoreString("k", "abc"); }, [](auto& p) { return p.StoreString("k", "abc"); },
     false},
    {"longer string", [](auto& p) { p.StoreString("k", "abc"); }, [](auto& p) { return p.StoreString("k", "abcd"); },
     true},
    {"same bits, other type", [](auto& p) { p.StoreInt("k", 0); }, [](auto& p) { return p.StoreFloat("k", 0.0f); },
     true},
    {"empty string over int", [](auto& p) { p.StoreInt("k", 0); }, [](auto& p) { return p.StoreString("k", ""); },
     true},
    {"remove present", [](auto& p) { p.StoreInt("k", 0); }, [](auto& p) { return p.Remove("k"); }, true},
    {"remove missing", [](auto&) {}, [](auto& p) { return p.Remove("k"); }, false},
};

TEST(InMemoryPreferences, WritesReportWhetherTheyChangedTheStoredValue) {
    for (const ChangeCase& row : CHANGES) {
        SCOPED_TRACE(row.Name);
        InMemoryPreferences values;
        row.Before(values);
        EXPECT_EQ(row.Changed, row.Write(values));
    }
}

TEST(InMemoryPreferences, KeysAreExactBytes) {
    InMemoryPreferences values;
    values.SetInt("Level", 1);
    values.SetInt("level", 2);
    // The explicit length 7 keeps the bytes after the nul. A plain literal would end at "Level"
    // and overwrite the first key.
    values.SetInt(std::string_view("Level\0x", 7), 3);
    EXPECT_EQ(3u, values.Count());
    EXPECT_EQ(1, values.GetInt("Level"));
    EXPECT_EQ(2, values.GetInt("level"));
    EXPECT_EQ(3, values.GetInt(std::string_view("Level\0x", 7)));
}

} // namespace
} // namespace Engine

namespace Engine {
namespace {

// Savers skip comparing a key's text while its write version reads as they left it, so the version must move with
// every write that changed the value, and only then.
TEST(InMemoryPreferences, TheWriteVersionMovesExactlyWhenAWriteChangedTheValue) {
    for (const ChangeCase& row : CHANGES) {
        SCOPED_TRACE(row.Name);
        InMemoryPreferences values;
        row.Before(values);
        const uint64_t before = values.WriteVersion("k");
        // Version 0 stands for a key that holds nothing, so presence and a nonzero version must
        // agree before the write and after it.
        EXPECT_EQ(values.HasKey("k"), before != 0);
        row.Write(values);
        const uint64_t after = values.WriteVersion("k");
        EXPECT_EQ(row.Changed, after != before);
        EXPECT_EQ(values.HasKey("k"), after != 0);
    }
}

TEST(InMemoryPreferences, AWriteVersionIsNeverGivenTwiceAcrossKeysStoresOrARemoval) {
    InMemoryPreferences first;
    InMemoryPreferences second;
    first.SetString("k", "text");
    second.SetString("k", "text");
    first.SetString("j", "text");
    const uint64_t kept = first.WriteVersion("k");
    EXPECT_NE(kept, second.WriteVersion("k"));
    EXPECT_NE(kept, first.WriteVersion("j"));
    first.DeleteKey("k");
    first.SetString("k", "text");
    EXPECT_NE(kept, first.WriteVersion("k")) << "the same text written again after a removal";
    const uint64_t rewritten = first.WriteVersion("k");
    // Clearing the whole store must not restart the numbering either, or a saver could take the
    // new text for the one it already handled.
    first.DeleteAll();
    first.SetString("k", "text");
    EXPECT_NE(rewritten, first.WriteVersion("k"));
}

} // namespace
} // namespace Engine
