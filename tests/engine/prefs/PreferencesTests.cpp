/*
 * Runs one contract over several Preferences back ends and then checks which store
 * Preferences::Current() returns. The contract tests are parameterised: each gets a fresh store
 * made by its BackEnd row in a temporary folder, and reaches it through the base interface alone.
 * The current store is state shared by the whole process, so its tests use a fixture that puts it
 * back afterwards.
 */
#include "engine/prefs/Preferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "TempFolder.h"
#include "engine/prefs/InMemoryPreferences.h"
#include "engine/prefs/SqlitePreferences.h"

namespace Engine {
namespace {

// The same contract holds for every back end.
struct BackEnd {
    const char* Name;
    std::function<std::unique_ptr<Preferences>(const std::filesystem::path& folder)> Make;
};

// A back end that leaves TypeOf to the base, which finds a key's type through the typed getters.
class Forwarding final : public Preferences {
public:
    void SetInt(std::string_view key, int32_t value) override { _values.SetInt(key, value); }
    int32_t GetInt(std::string_view key, int32_t fallback) const override { return _values.GetInt(key, fallback); }
    void SetFloat(std::string_view key, float value) override { _values.SetFloat(key, value); }
    float GetFloat(std::string_view key, float fallback) const override { return _values.GetFloat(key, fallback); }
    void SetString(std::string_view key, std::string_view value) override { _values.SetString(key, value); }
    std::string GetString(std::string_view key, std::string_view fallback) const override {
        return _values.GetString(key, fallback);
    }
    bool HasKey(std::string_view key) const override { return _values.HasKey(key); }
    void DeleteKey(std::string_view key) override { _values.DeleteKey(key); }
    void DeleteAll() override { _values.DeleteAll(); }
    // Nothing to write out, since the values live in _values alone.
    void Flush(FlushReason) override {}

private:
    InMemoryPreferences _values;
};

const BackEnd BACK_ENDS[] = {
    {"InMemory", [](const std::filesystem::path&) { return std::make_unique<InMemoryPreferences>(); }},
    {"Forwarding", [](const std::filesystem::path&) { return std::make_unique<Forwarding>(); }},
    {"Sqlite", [](const std::filesystem::path& folder) { return std::make_unique<SqlitePreferences>(folder); }},
};

// GoogleTest finds this overload through the argument's namespace and prints the name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const BackEnd& backEnd, std::ostream* out) {
    *out << backEnd.Name;
}

class PreferencesContract : public testing::TestWithParam<BackEnd> {
protected:
    // Declared before _store, so the folder exists when Make opens a store in it and is destroyed
    // after that store has closed its files.
    Testing::TempFolder _folder;
    std::unique_ptr<Preferences> _store = GetParam().Make(_folder.Path());
};

struct TypedRow {
    const char* Key;
    PreferenceValue Value;
};

// Includes the awkward ends of each type. The empty string must count as a present value, not as a
// missing key.
const std::vector<TypedRow> TYPED_ROWS = {
    {"int", int32_t{42}},
    {"int.min", std::numeric_limits<int32_t>::min()},
    {"float", 0.1f},
    {"float.infinite", -std::numeric_limits<float>::infinity()},
    {"float.nan", std::numeric_limits<float>::quiet_NaN()},
    {"string", std::string("Level 3")},
    {"string.empty", std::string()},
};

// No row stores any of these three values, so a getter that returns one has declined the key
// rather than read it.
constexpr int32_t INT_FALLBACK = -77;
constexpr float FLOAT_FALLBACK = -7.5f;
const std::string STRING_FALLBACK = "fallback";

TEST_P(PreferencesContract, EachKeyReadsBackAsItsOwnTypeAndAsAnyOtherTypeGivesTheFallback) {
    for (const TypedRow& row : TYPED_ROWS) {
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                // The variant's active alternative picks the setter at compile time: for "int.min"
                // T is int32_t, so SetInt runs and the other branches are discarded.
                if constexpr (std::is_same_v<T, int32_t>) {
                    _store->SetInt(row.Key, value);
                } else if constexpr (std::is_same_v<T, float>) {
                    _store->SetFloat(row.Key, value);
                } else {
                    _store->SetString(row.Key, value);
                }
            },
            row.Value);
    }
    for (const TypedRow& row : TYPED_ROWS) {
        SCOPED_TRACE(row.Key);
        EXPECT_TRUE(_store->HasKey(row.Key));
        // Exactly one of the three pointers is set. For the row "int", i points to 42 while f and
        // s are null, so GetInt must give 42, GetFloat -7.5 and GetString "fallback".
        const int32_t* i = std::get_if<int32_t>(&row.Value);
        const float* f = std::get_if<float>(&row.Value);
        const std::string* s = std::get_if<std::string>(&row.Value);
        EXPECT_EQ(i ? *i : INT_FALLBACK, _store->GetInt(row.Key, INT_FALLBACK));
        // NaN equals nothing, so EXPECT_EQ would fail on a correct result. NanIsStoredAsNan checks
        // that read instead.
        if (!f || !std::isnan(*f)) {
            EXPECT_EQ(f ? *f : FLOAT_FALLBACK, _store->GetFloat(row.Key, FLOAT_FALLBACK));
        }
        EXPECT_EQ(s ? *s : STRING_FALLBACK, _store->GetString(row.Key, STRING_FALLBACK));
        EXPECT_EQ(i ? PreferenceType::Int : (f ? PreferenceType::Float : PreferenceType::String),
                  _store->TypeOf(row.Key));
    }
    EXPECT_FALSE(_store->HasKey("missing"));
    EXPECT_EQ(PreferenceType::None, _store->TypeOf("missing"));
    EXPECT_EQ(INT_FALLBACK, _store->GetInt("missing", INT_FALLBACK));
    EXPECT_EQ("", _store->GetString("missing"));
}

TEST_P(PreferencesContract, WritingAnotherTypeReplacesTheValueAndItsType) {
    _store->SetInt("Coin", 5);
    _store->SetString("Coin", "5000000000000");
    // The string now held is made of digits, but it must not be parsed as a number: the integer
    // getter gives its fallback, and the old 5 is gone.
    EXPECT_EQ(INT_FALLBACK, _store->GetInt("Coin", INT_FALLBACK));
    EXPECT_EQ("5000000000000", _store->GetString("Coin"));
    _store->SetFloat("Coin", 2.5f);
    EXPECT_EQ(STRING_FALLBACK, _store->GetString("Coin", STRING_FALLBACK));
    EXPECT_EQ(2.5f, _store->GetFloat("Coin"));
}

TEST_P(PreferencesContract, DeleteKeyRemovesOneKeyAndDeleteAllRemovesEvery) {
    _store->SetInt("Level", 3);
    _store->SetString("Name", "miner");
    _store->DeleteKey("Level");
    // Deleting a key that was never written must pass quietly and leave "Name" alone.
    _store->DeleteKey("never written");
    EXPECT_FALSE(_store->HasKey("Level"));
    EXPECT_EQ(1, _store->GetInt("Level", 1));
    EXPECT_TRUE(_store->HasKey("Name"));
    _store->DeleteAll();
    EXPECT_FALSE(_store->HasKey("Name"));
    _store->SetInt("Level", 4); // the store is usable after a reset
    EXPECT_EQ(4, _store->GetInt("Level"));
}

TEST_P(PreferencesContract, NanIsStoredAsNan) {
    _store->SetFloat("ratio", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(_store->GetFloat("ratio", 1.0f)));
}

// A text exchanged for what a key holds: the key holds the text, as SetString would leave it, and the writer gets back
// the string the key held (nothing for a key that held none or a number).
TEST_P(PreferencesContract, AnExchangedTextIsStoredAndTheHeldStringGivenBack) {
    struct Row {
        const char* Name;
        std::function<void(Preferences&)> Before;
        std::string GivenBack;
    };
    const Row rows[] = {
        {"a key holding nothing", [](Preferences&) {}, ""},
        {"a key holding a string", [](Preferences& p) { p.SetString("Grid", "[1,2]"); }, "[1,2]"},
        {"a key holding an integer", [](Preferences& p) { p.SetInt("Grid", 3); }, ""},
        {"a key holding the same text", [](Preferences& p) { p.SetString("Grid", "[1,2,3]"); }, "[1,2,3]"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // The rows share one store, so clearing it keeps a row from inheriting the text the
        // previous row left under "Grid".
        _store->DeleteAll();
        row.Before(*_store);
        const uint64_t before = _store->WriteVersion("Grid");
        // Carries data both ways: it goes in as the new text and comes out as the string the key
        // held. With 3 stored as an integer it comes out empty.
        std::string text = "[1,2,3]";
        _store->ExchangeString("Grid", text);
        EXPECT_EQ(row.GivenBack, text);
        EXPECT_EQ(PreferenceType::String, _store->TypeOf("Grid"));
        EXPECT_EQ("[1,2,3]", _store->GetString("Grid"));
        // A version of 0 leaves nothing to compare with. Otherwise the exchange must be numbered
        // anew even in the row with the same text, where a plain SetString would leave an
        // InMemoryPreferences version as it was.
        if (before != 0) {
            EXPECT_NE(before, _store->WriteVersion("Grid")) << "numbered as a new write";
        }
    }
}

// The name becomes part of the test name, so each BackEnd::Name must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(BackEnds, PreferencesContract, testing::ValuesIn(BACK_ENDS),
                         [](const testing::TestParamInfo<BackEnd>& info) { return info.param.Name; });

// Restores the built-in store whatever a test leaves installed.
class CurrentPreferences : public testing::Test {
protected:
    ~CurrentPreferences() override {
        // Must come before DeleteAll, so that Current() is the built-in store and that one gets
        // cleared. It outlives the single test, and a "Level" left in it would be seen by the next
        // one.
        Preferences::SetCurrent(nullptr);
        Preferences::Current().DeleteAll();
    }
};

TEST_F(CurrentPreferences, IsTheBuiltInStoreUntilAnotherIsInstalled) {
    Preferences& builtIn = Preferences::Current();
    builtIn.SetInt("Level", 2);
    EXPECT_EQ(&builtIn, &Preferences::Current());
    EXPECT_EQ(2, Preferences::Current().GetInt("Level"));

    InMemoryPreferences installed;
    Preferences::SetCurrent(&installed);
    EXPECT_EQ(&installed, &Preferences::Current());
    // The installed store starts out on its own: the 2 written to the built-in one is not carried
    // over.
    EXPECT_FALSE(Preferences::Current().HasKey("Level"));

    Preferences::SetCurrent(nullptr);
    EXPECT_EQ(&builtIn, &Preferences::Current());
    EXPECT_EQ(2, Preferences::Current().GetInt("Level"));
}

TEST_F(CurrentPreferences, FallsBackToTheBuiltInStoreWhenTheInstalledOneIsDestroyed) {
    Preferences& builtIn = Preferences::Current();
    {
        // The inner block destroys the store while it is still installed, so Current() has to let
        // go of it instead of returning a dangling reference.
        InMemoryPreferences installed;
        Preferences::SetCurrent(&installed);
    }
    EXPECT_EQ(&builtIn, &Preferences::Current());
}

} // namespace
} // namespace Engine
