/*
 * Checks how a store is brought to the current save format and when it is refused. Upgrading is
 * run on a counting store, whose inner store is filled directly so that only writes made by the
 * upgrade are counted. Migration is tested apart from any store, on a plain map of entries. In
 * both cases a version that is negative or too new must throw and leave the data as it was.
 */
#include "data/transfer/SaveFormat.h"

#include <gtest/gtest.h>

#include "engine/prefs/InMemoryPreferences.h"

namespace {

using PlayerDataSystem::Transfer::ReadEntries;
using PlayerDataSystem::Transfer::SaveEntries;
using PlayerDataSystem::Transfer::SaveFormat;
using PlayerDataSystem::Transfer::SaveFormatError;

constexpr std::string_view VERSION_KEY = SaveFormat::SAVE_FORMAT_VERSION_KEY;

// A store that counts its writes, to show which start-ups write nothing.
class CountingStore final : public Engine::Preferences {
public:
    // The comma runs the count first and then the forwarded call, so a write is counted even if
    // the inner store throws.
    void SetInt(std::string_view key, int32_t value) override { ++writes, values.SetInt(key, value); }
    int32_t GetInt(std::string_view key, int32_t fallback) const override { return values.GetInt(key, fallback); }
    void SetFloat(std::string_view key, float value) override { ++writes, values.SetFloat(key, value); }
    float GetFloat(std::string_view key, float fallback) const override { return values.GetFloat(key, fallback); }
    void SetString(std::string_view key, std::string_view value) override { ++writes, values.SetString(key, value); }
    std::string GetString(std::string_view key, std::string_view fallback) const override {
        return values.GetString(key, fallback);
    }
    bool HasKey(std::string_view key) const override { return values.HasKey(key); }
    std::vector<std::string> Keys() const override { return values.Keys(); }
    void DeleteKey(std::string_view key) override { ++writes, values.DeleteKey(key); }
    void DeleteAll() override { ++writes, values.DeleteAll(); }
    void Flush(Engine::FlushReason) override {}

    // Public so that a test can fill or read the store behind the counter.
    Engine::InMemoryPreferences values;
    int writes = 0;
};

TEST(SaveFormat, AStoreWithoutAVersionGetsOnlyTheVersionWritten) {
    CountingStore store;
    store.values.SetInt("Level", 5);
    store.values.SetString("Coin", "12");
    store.values.SetFloat("Pos.X", 2.5f);
    SaveFormat::UpgradeStore(store);
    EXPECT_EQ(1, store.writes);
    // The fallback of -1 cannot pass for a real version, so a missing or wrongly typed key fails
    // here.
    EXPECT_EQ(SaveFormat::CURRENT_VERSION, store.GetInt(VERSION_KEY, -1));
    const SaveEntries expected{{"Level", 5},
                               {"Coin", std::string("12")},
                               {"Pos.X", 2.5f},
                               {std::string(VERSION_KEY), SaveFormat::CURRENT_VERSION}};
    // The whole content is compared, so a lost key or a value whose type changed, such as 2.5
    // turned into text, would show.
    EXPECT_EQ(expected, ReadEntries(store.values));

    SaveFormat::UpgradeStore(store); // the next start-up finds the version: nothing to do
    EXPECT_EQ(1, store.writes);
}

TEST(SaveFormat, AStoreTheGameCannotReadIsRefusedWithNothingWritten) {
    struct Row {
        const char* Name;
        // The type held here decides which setter stores the version, so one table covers wrong
        // numbers as well as wrong types.
        Engine::PreferenceValue Version;
        const char* Says;
    };
    const Row rows[] = {
        {"newer", SaveFormat::CURRENT_VERSION + 1, "newer than this game knows"},
        {"negative", -3, "-3 is not one"},
        {"text", std::string("1"), "other than an integer"},
        {"float", 1.0f, "other than an integer"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        CountingStore store;
        store.values.SetString("Coin", "7");
        // The visitor has to compile for all three types; if constexpr drops the setters that do
        // not fit the one at hand.
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, int32_t>) {
                    store.values.SetInt(VERSION_KEY, value);
                } else if constexpr (std::is_same_v<T, float>) {
                    store.values.SetFloat(VERSION_KEY, value);
                } else {
                    store.values.SetString(VERSION_KEY, value);
                }
            },
            row.Version);
        try {
            SaveFormat::UpgradeStore(store);
            // ADD_FAILURE records the miss and goes on, so the remaining rows still run; FAIL
            // would return from the test.
            ADD_FAILURE() << "not refused";
        } catch (const SaveFormatError& error) {
            EXPECT_NE(std::string::npos, std::string(error.what()).find(row.Says)) << error.what();
        }
        EXPECT_EQ(0, store.writes);
    }
}

TEST(SaveFormat, MigrateRecordsTheVersionAndRefusesVersionsItDoesNotKnow) {
    SaveEntries entries{{"Level", 2}};
    SaveFormat::Migrate(entries, 0);
    EXPECT_EQ((SaveEntries{{"Level", 2}, {std::string(VERSION_KEY), SaveFormat::CURRENT_VERSION}}), entries);

    // One map serves both refused calls, so the check after them shows that neither added the
    // version or touched the level before throwing.
    SaveEntries untouched{{"Level", 2}};
    EXPECT_THROW(SaveFormat::Migrate(untouched, SaveFormat::CURRENT_VERSION + 1), SaveFormatError);
    EXPECT_THROW(SaveFormat::Migrate(untouched, -1), SaveFormatError);
    EXPECT_EQ((SaveEntries{{"Level", 2}}), untouched);
}

} // namespace
