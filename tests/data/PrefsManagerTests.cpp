/*
 * Checks typed accessors over a preference store that holds integers, floats and texts. A setter
 * writes the value in its type's layout and then passes it to the stat registered under that key.
 * A getter reads it back, or moves a value it cannot read to a side key, logs an error and returns
 * the default. InitializeData joins the two sides: a missing key gets the stat's default, and a
 * stored one is loaded into the stat without notice. The registry outlives a single call, so tests
 * that imitate a restart clear it first.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <gmpxx.h>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "data/PrefsManager.h"
#include "data/stats/BigIntStat.h"
#include "data/stats/BoolStat.h"
#include "data/stats/DateStat.h"
#include "data/stats/FloatStat.h"
#include "data/stats/IntStat.h"
#include "data/stats/ListStat.h"
#include "data/stats/LongStat.h"
#include "data/stats/StringStat.h"
#include "data/stats/TimeSpanStat.h"
#include "data/stats/Vector2Stat.h"
#include "data/stats/Vector3Stat.h"
#include "data/support/StoreTest.h"

using namespace PlayerDataSystem::Models::Stats;
using namespace std::chrono_literals;
using DataTests::Missing;
using DataTests::Stored;
using Engine::Vector2;
using Engine::Vector3;
using PlayerDataSystem::DateTime;
using PlayerDataSystem::DateTimeKind;
using PlayerDataSystem::PrefsManager;
using PlayerDataSystem::StatDictionary;
using PlayerDataSystem::TimeSpan;

namespace {

// Too long for 64 bits, so a detour through a native integer would lose digits; negative, so the
// sign is covered too.
const mpz_class FORTY_DIGITS("-1234567890123456789012345678901234567890", 10);
const DateTime NOON_UTC{638'448'912'000'000'000, DateTimeKind::Utc};

struct CountingListener {
    int Calls = 0;
    void OnChanged() { ++Calls; }
};

using StoredKeys = std::vector<std::pair<std::string, Stored>>;

class PrefsManagerTest : public DataTests::StoreTest {
protected:
    // Compares the listed keys only. An extra key goes unnoticed unless the list names it as
    // Missing, and the key is added to the failure text because one call may check several.
    void ExpectStored(const StoredKeys& expected) {
        for (const auto& [key, value] : expected) {
            EXPECT_EQ(value, At(key)) << "under " << key;
        }
    }
};

} // namespace

TEST_F(PrefsManagerTest, EachTypeHasItsFixedLayoutInThePreferences) {
    struct Row {
        const char* Name;
        std::function<void()> Write;
        StoredKeys Expected;
    };
    // 64-bit integers, big integers, dates and durations are stored as decimal text. A Vector2 is
    // split over two float keys, while a Vector3 becomes JSON under one key. Durations are cut to
    // whole seconds toward zero: 1h + 2min + 3.9s gives 3600 + 120 + 3 = 3723, and -1.5s gives -1,
    // not -2.
    const Row rows[] = {
        {"int", [] { PrefsManager::SetInt("K", -7); }, {{"K", -7}}},
        {"float", [] { PrefsManager::SetFloat("K", 0.25f); }, {{"K", 0.25f}}},
        {"long", [] { PrefsManager::SetLong("K", -9'000'000'000); }, {{"K", "-9000000000"}}},
        {"big integer",
         [] { PrefsManager::SetBigInt("K", FORTY_DIGITS); },
         {{"K", "-1234567890123456789012345678901234567890"}}},
        {"bool true", [] { PrefsManager::SetBool("K", true); }, {{"K", 1}}},
        {"bool false", [] { PrefsManager::SetBool("K", false); }, {{"K", 0}}},
        {"string", [] { PrefsManager::SetString("K", "a \"b\""); }, {{"K", "a \"b\""}}},
        {"vector2",
         [] {
             // The bare key stays absent, so code that looks for "K" alone finds no vector.
             PrefsManager::SetVector2("K", {1, 2});
         },
         {{"K", Missing{}}, {"K.X", 1.0f}, {"K.Y", 2.0f}}},
        {"vector3",
         [] {
             PrefsManager::SetVector3("K", {1, 2.5f, -0.1f});
         },
         {{"K", R"({"x":1,"y":2.5,"z":-0.1})"}}},
        {"date", [] { PrefsManager::SetDate("K", NOON_UTC); }, {{"K", "5250134930427387904"}}},
        {"duration", [] { PrefsManager::SetTimeSpan("K", 1h + 2min + 3900ms); }, {{"K", "3723"}}},
        {"negative duration", [] { PrefsManager::SetTimeSpan("K", -1500ms); }, {{"K", "-1"}}},
        {"object",
         [] {
             // The setter decides the layout, not the value's type: a Vector2 passed here becomes
             // JSON, while SetVector2 would split it.
             PrefsManager::SetObject("K", Vector2{1, 0.1f});
         },
         {{"K", R"({"x":1,"y":0.1})"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // The rows share the key "K". Without this, the string row's text would still be there
        // when the vector2 row expects "K" to be Missing.
        store.DeleteAll();
        row.Write();
        ExpectStored(row.Expected);
    }
}

TEST_F(PrefsManagerTest, GettersReadTheLayoutBack) {
    PrefsManager::SetBigInt("Big", FORTY_DIGITS);
    PrefsManager::SetLong("Long", std::numeric_limits<int64_t>::min());
    PrefsManager::SetVector3("V3", {1, 2.5f, -0.1f});
    PrefsManager::SetDate("Date", NOON_UTC);
    // The 3.9 seconds lose their fraction on writing, so 3s is expected back.
    PrefsManager::SetTimeSpan("Span", 1h + 2min + 3900ms);
    // Only one component is written. Y has no key and reads 0, which gives {4, 0}.
    PrefsManager::SetFloat("V2.X", 4);
    // Written directly to the store, since SetBool writes just 1 or 0. The 2 reads as false but is
    // still an integer, so it is not logged as damage.
    store.SetInt("Flag", 2);

    EXPECT_EQ(FORTY_DIGITS, PrefsManager::GetBigInt("Big", 0));
    EXPECT_EQ(std::numeric_limits<int64_t>::min(), PrefsManager::GetLong("Long", 0));
    EXPECT_EQ((Vector3{1, 2.5f, -0.1f}), PrefsManager::GetVector3("V3", {}));
    EXPECT_EQ(NOON_UTC, PrefsManager::GetDate("Date", {}));
    EXPECT_EQ(TimeSpan(1h + 2min + 3s), PrefsManager::GetTimeSpan("Span", {}));
    EXPECT_EQ((Vector2{4, 0}), PrefsManager::GetVector2("V2"));
    EXPECT_FALSE(PrefsManager::GetBool("Flag", true)); // only a stored 1 is true
    EXPECT_TRUE(PrefsManager::HasSavedBefore("Flag"));

    // Missing keys give the default; the vector's components read 0.
    EXPECT_TRUE(PrefsManager::GetBool("None", true));
    EXPECT_EQ(mpz_class(5), PrefsManager::GetBigInt("None", 5));
    EXPECT_EQ(TimeSpan(90s), PrefsManager::GetTimeSpan("None", 90s));
    EXPECT_EQ((Vector3{0, 1, 0}), PrefsManager::GetVector3("None", {0, 1, 0}));
    EXPECT_EQ((Vector2{0, 0}), PrefsManager::GetVector2("None"));
    EXPECT_FALSE(PrefsManager::HasSavedBefore("None"));
    EXPECT_EQ(0u, log.Entries().size());
}

// A balance is parsed once per stored value: every way the value under the key can change is read at once, in this
// store and in another one made current, and damage found after a good read is still reported.
TEST_F(PrefsManagerTest, ABigIntIsReadAgainAfterEveryChangeOfItsKeyWhateverMadeIt) {
    PrefsManager::SetBigInt("Coin", 5);
    EXPECT_EQ(5, PrefsManager::GetBigInt("Coin", 0));
    // Nothing was written since the last read, so the value parsed there can serve again; the
    // answer must be the same.
    EXPECT_EQ(5, PrefsManager::GetBigInt("Coin", 0));
    PrefsManager::SetBigInt("Coin", 7);
    EXPECT_EQ(7, PrefsManager::GetBigInt("Coin", 0));
    // This write and the exchange below go straight to the store, so a parsed value refreshed only
    // by PrefsManager's setters would be stale here.
    store.SetString("Coin", "9");
    EXPECT_EQ(9, PrefsManager::GetBigInt("Coin", 0));
    std::string text = "11";
    store.ExchangeString("Coin", text);
    EXPECT_EQ(11, PrefsManager::GetBigInt("Coin", 0));
    // A deleted key must give the default 3, not the 11 parsed before. Storing the same text again
    // must then give 11 and not the default.
    store.DeleteKey("Coin");
    EXPECT_EQ(3, PrefsManager::GetBigInt("Coin", 3));
    store.SetString("Coin", "11");
    EXPECT_EQ(11, PrefsManager::GetBigInt("Coin", 0));

    Engine::InMemoryPreferences other;
    other.SetString("Coin", "13");
    // "Coin" is 13 in this store and 11 in the first, so a value remembered by key alone would be
    // wrong after either switch. The first store must be made current again before other goes out
    // of scope.
    Engine::Preferences::SetCurrent(&other);
    EXPECT_EQ(13, PrefsManager::GetBigInt("Coin", 0));
    Engine::Preferences::SetCurrent(&store);
    EXPECT_EQ(11, PrefsManager::GetBigInt("Coin", 0));

    EXPECT_EQ(0u, log.Entries().size());
    // The text begins with a digit, but all of it must parse: neither 1 nor the earlier 11 may
    // come back.
    store.SetString("Coin", "1x");
    EXPECT_EQ(4, PrefsManager::GetBigInt("Coin", 4));
    EXPECT_EQ(1u, log.Entries().size()) << "the damaged text is reported";
}

TEST_F(PrefsManagerTest, DamagedTextIsMovedAsideLoggedOnceAndReadsAsTheDefault) {
    struct Row {
        const char* Text;
        std::function<bool()> ReadsDefault;
        const char* Expected;
    };
    // The defaults differ from what a lenient parse would give: "12x4" read as 12, or "3.5" read
    // as 3, would not equal 42.
    const auto readLong = [] { return PrefsManager::GetLong("K", 42) == 42; };
    const auto readBig = [] { return PrefsManager::GetBigInt("K", 42) == 42; };
    const auto readDate = [] { return PrefsManager::GetDate("K", NOON_UTC) == NOON_UTC; };
    const auto readSpan = [] { return PrefsManager::GetTimeSpan("K", 42s) == 42s; };
    const auto readVector = [] { return PrefsManager::GetVector3("K", {4, 2, 0}) == Vector3{4, 2, 0}; };
    // The 20-digit text is plain decimal but exceeds the 64-bit maximum 9223372036854775807. "-1"
    // fits in 64 bits, but its top two bits are both set, which is no date-time kind.
    // 999999999999999999 seconds also fit, yet they come to nearly 10^21 milliseconds, which do
    // not. The cut-off JSON has 7 characters, so offset 7 is its end.
    const Row rows[] = {
        {"12x4", readLong, "a 64-bit decimal integer"},
        {"", readLong, "a 64-bit decimal integer"},
        {" 12", readLong, "a 64-bit decimal integer"},
        {"99999999999999999999", readLong, "a 64-bit decimal integer"},
        {"12a4", readBig, "a decimal integer"},
        {"1 2", readBig, "a decimal integer"},
        {"-", readBig, "a decimal integer"},
        {"+5", readBig, "a decimal integer"},
        {"noon", readDate, "a packed date-time"},
        {"-1", readDate, "a packed date-time"},
        {"3.5", readSpan, "a whole number of seconds"},
        {"999999999999999999", readSpan, "a whole number of seconds"},
        {R"({"x":1,)", readVector, "its JSON form: Missing a name for object member. (at offset 7)"},
        {R"({"x":"1"})", readVector, "its JSON form: expected a number at x"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Text);
        store.DeleteAll();
        log.Clear();
        store.SetString("K", row.Text);

        EXPECT_TRUE(row.ReadsDefault());
        EXPECT_EQ((std::vector<std::string>{std::string("Damaged save data under \"K\": expected ") + row.Expected +
                                            "; its text was moved to \"K.corrupt\""}),
                  log.Messages(Engine::LogLevel::Error));
        // The text is kept unchanged, even the empty one: an empty text under the side key is a
        // stored value and differs from Missing.
        ExpectStored({{"K", Missing{}}, {"K.corrupt", row.Text}});
        EXPECT_TRUE(row.ReadsDefault()); // the key is gone now: no second error
        EXPECT_EQ(1u, log.Entries().size());
    }
}

TEST_F(PrefsManagerTest, FirstRunWritesEachStatsValueInItsLayoutInRegistrationOrder) {
    StatDictionary prefs;
    // The defaults are neither zero nor empty, so a value that was skipped or written blank would
    // show up in the comparison below.
    prefs.Add("Int", std::make_shared<IntStat>(1));
    prefs.Add("Float", std::make_shared<FloatStat>(0.5f));
    prefs.Add("Big", std::make_shared<BigIntStat>(FORTY_DIGITS));
    prefs.Add("Long", std::make_shared<LongStat>(int64_t{-3}));
    prefs.Add("Bool", std::make_shared<BoolStat>(true));
    prefs.Add("String", std::make_shared<StringStat>(std::string("s")));
    prefs.Add("V2", std::make_shared<Vector2Stat>(Vector2{1, 2}));
    prefs.Add("V3", std::make_shared<Vector3Stat>(Vector3{1, 2, 3}));
    prefs.Add("Date", std::make_shared<DateStat>(NOON_UTC));
    prefs.Add("Span", std::make_shared<TimeSpanStat>(int64_t{61}));
    prefs.Add("List", std::make_shared<ListStat<int32_t>>(std::vector<int32_t>{1, 2}));
    std::vector<std::string> order;
    // The listeners must be in place before InitializeData, because the defaults are written
    // inside that call. Each one takes its own copy of the key and so does not depend on the
    // loop's binding.
    for (const auto& [key, stat] : prefs) {
        stat->Changed.Subscribe(PlayerDataSystem::ChangeListener([&order, name = key] { order.push_back(name); }));
    }

    PrefsManager::InitializeData(prefs);

    ExpectStored({{"Int", 1},
                  {"Float", 0.5f},
                  {"Big", FORTY_DIGITS.get_str()},
                  {"Long", "-3"},
                  {"Bool", 1},
                  {"String", "s"},
                  {"V2", Missing{}},
                  {"V2.X", 1.0f},
                  {"V2.Y", 2.0f},
                  {"V3", R"({"x":1,"y":2,"z":3})"},
                  {"Date", "5250134930427387904"},
                  {"Span", "61"},
                  {"List", "[1,2]"}});
    // Writing a default hands it to its own stat: the always-notifying kinds announce it.
    EXPECT_EQ((std::vector<std::string>{"Big", "Bool", "Date", "Span"}), order);
    // All eleven stats are registered, not just the four that announced their write.
    EXPECT_EQ(prefs.Size(), PrefsManager::Prefs().Size());
}

TEST_F(PrefsManagerTest, LaterRunsKeepStoredValuesAndTheStatTakesThemQuietly) {
    // Each call builds new stats that hold their constructed defaults, as a newly started process
    // would.
    const auto makePrefs = [] {
        StatDictionary prefs;
        prefs.Add("Level", std::make_shared<IntStat>(1));
        prefs.Add("Where", std::make_shared<Vector2Stat>(Vector2{1, 1}));
        return prefs;
    };
    PrefsManager::InitializeData(makePrefs());
    EXPECT_EQ(Stored(1), At("Level"));

    // With the registry empty, SetVector2 below reaches the store and no stat, and the same keys
    // can be registered again.
    PrefsManager::ClearRegistry(); // the next run
    store.SetInt("Level", 7);
    PrefsManager::SetVector2("Where", {5, 6});
    const StatDictionary prefs = makePrefs();
    CountingListener listener;
    prefs.At("Level")->Changed.Subscribe({&listener, &CountingListener::OnChanged});
    PrefsManager::InitializeData(prefs);

    EXPECT_EQ(7, PrefsManager::GetInt("Level", 0));
    // A check for the bare key "Where" would take this vector for missing and overwrite {5, 6}
    // with the default {1, 1}.
    EXPECT_EQ((Vector2{5, 6}), PrefsManager::GetVector2("Where")); // stored under the component keys only
    // The dictionary holds shared pointers, so the value loaded during registration is visible
    // through this copy of it.
    EXPECT_EQ(7, prefs.At("Level")->Get<int32_t>());
    EXPECT_EQ((Vector2{5, 6}), prefs.At("Where")->Get<Vector2>());
    EXPECT_EQ(0, listener.Calls); // taking the stored value is no change
    // Both keys are still registered from the call above, and registering a key twice is refused.
    EXPECT_THROW(PrefsManager::InitializeData(makePrefs()), std::invalid_argument);
}

// A stat that still held its constructed default after loading would take a write of that default
// for no change and stay silent. With 3 stored and IntStat(0) constructed, the stat must hold 3
// after InitializeData, so that SetInt("K", 0) is a change from 3 to 0 and raises Changed once.
TEST_F(PrefsManagerTest, AfterARestartAWriteOfTheConstructedDefaultIsAChange) {
    struct Row {
        const char* Name;
        std::function<std::shared_ptr<BaseStat>()> Make;
        std::function<void()> StoreEarlierRun; // what an earlier run left, unlike the default
        std::function<void()> WriteDefault;
        std::function<bool(BaseStat&)> HoldsStored;
    };
    // In each row the stored value differs from the constructed default; otherwise the final write
    // would prove nothing. Big integers, durations and dates announce even an equal write, so for
    // them the quiet load is the harder part. The list is compared through its JSON text.
    const Row rows[] = {
        {"int", [] { return std::make_shared<IntStat>(0); }, [] { PrefsManager::SetInt("K", 3); },
         [] { PrefsManager::SetInt("K", 0); }, [](BaseStat& s) { return s.Get<int32_t>() == 3; }},
        {"bounded int", [] { return std::make_shared<IntStat>(0, 0, std::numeric_limits<int32_t>::max()); },
         [] { PrefsManager::SetInt("K", 2); }, [] { PrefsManager::SetInt("K", 0); },
         [](BaseStat& s) { return s.Get<int32_t>() == 2; }},
        {"float", [] { return std::make_shared<FloatStat>(1.0f); }, [] { PrefsManager::SetFloat("K", 0.5f); },
         [] { PrefsManager::SetFloat("K", 1.0f); }, [](BaseStat& s) { return s.Get<float>() == 0.5f; }},
        {"long", [] { return std::make_shared<LongStat>(int64_t{0}); }, [] { PrefsManager::SetLong("K", 40); },
         [] { PrefsManager::SetLong("K", 0); }, [](BaseStat& s) { return s.Get<int64_t>() == 40; }},
        {"string", [] { return std::make_shared<StringStat>(std::string("a")); },
         [] { PrefsManager::SetString("K", "b"); }, [] { PrefsManager::SetString("K", "a"); },
         [](BaseStat& s) { return s.Get<std::string>() == "b"; }},
        {"vector2",
         [] {
             return std::make_shared<Vector2Stat>(Vector2{0, 0});
         },
         [] {
             PrefsManager::SetVector2("K", {1, 2});
         },
         [] {
             PrefsManager::SetVector2("K", {0, 0});
         },
         [](BaseStat& s) {
             return s.Get<Vector2>() == Vector2{1, 2};
         }},
        {"vector3",
         [] {
             return std::make_shared<Vector3Stat>(Vector3{0, 0, 0});
         },
         [] {
             PrefsManager::SetVector3("K", {1, 2, 3});
         },
         [] {
             PrefsManager::SetVector3("K", {0, 0, 0});
         },
         [](BaseStat& s) {
             return s.Get<Vector3>() == Vector3{1, 2, 3};
         }},
        {"list", [] { return std::make_shared<ListStat<int32_t>>(std::vector<int32_t>{}); },
         [] { PrefsManager::SetObject("K", std::vector<int32_t>{4}); },
         [] { PrefsManager::SetObject("K", std::vector<int32_t>{}); },
         [](BaseStat& s) { return s.Get<std::string>() == "[4]"; }},
        {"big integer", [] { return std::make_shared<BigIntStat>(0); }, [] { PrefsManager::SetBigInt("K", 9); },
         [] { PrefsManager::SetBigInt("K", 0); }, [](BaseStat& s) { return s.Get<mpz_class>() == 9; }},
        {"duration", [] { return std::make_shared<TimeSpanStat>(); }, [] { PrefsManager::SetTimeSpan("K", 61s); },
         [] { PrefsManager::SetTimeSpan("K", 0s); }, [](BaseStat& s) { return s.Get<TimeSpan>() == 61s; }},
        {"date", [] { return std::make_shared<DateStat>(DateTime{}); }, [] { PrefsManager::SetDate("K", NOON_UTC); },
         [] { PrefsManager::SetDate("K", DateTime{}); }, [](BaseStat& s) { return s.Get<DateTime>() == NOON_UTC; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        store.DeleteAll();
        // The previous row's stat is still registered under "K". Clearing it keeps StoreEarlierRun
        // from notifying that stat and frees the key for this row's one.
        PrefsManager::ClearRegistry();
        row.StoreEarlierRun();
        StatDictionary prefs;
        prefs.Add("K", row.Make());
        BaseStat& stat = *prefs.At("K");
        CountingListener listener;
        stat.Changed.Subscribe({&listener, &CountingListener::OnChanged});

        PrefsManager::InitializeData(prefs);
        EXPECT_TRUE(row.HoldsStored(stat));
        // Checked before the write, so the one call counted afterwards can come from WriteDefault
        // alone.
        EXPECT_EQ(0, listener.Calls);
        row.WriteDefault();
        EXPECT_EQ(1, listener.Calls);
        EXPECT_EQ(0u, log.Entries().size());
    }
}

TEST_F(PrefsManagerTest, DamageFoundWhileRegisteringIsKeptAsideAndTheDefaultWritten) {
    store.SetString("Level", "7");  // an integer stored as text
    store.SetString("Coin", "12x"); // text that is no number
    store.SetString("List", "[1,"); // JSON cut short
    store.SetString("V2.X", "1");   // one component of another type
    StatDictionary prefs;
    prefs.Add("Level", std::make_shared<IntStat>(1));
    prefs.Add("Coin", std::make_shared<BigIntStat>(0));
    prefs.Add("List", std::make_shared<ListStat<int32_t>>(std::vector<int32_t>{2}));
    prefs.Add("V2", std::make_shared<Vector2Stat>(Vector2{1, 1}));

    // A damaged key ends up like a missing one: its value is moved aside, and the default is then
    // written under the freed key.
    PrefsManager::InitializeData(prefs);

    // One error each for Level, Coin, List and V2.X. V2.Y was simply absent, so it gets its
    // default without an error.
    EXPECT_EQ(4u, log.Count(Engine::LogLevel::Error));
    EXPECT_TRUE(log.ContainsSubstring(R"(Damaged save data under "List": expected its JSON form: )"));
    // The text "7" is not converted, although it spells a number: Level falls back to 1. For the
    // vector, only the damaged component has a side copy, but both components hold the default
    // afterwards.
    ExpectStored({{"Level", 1},
                  {"Level.corrupt", "7"},
                  {"Coin", "0"},
                  {"Coin.corrupt", "12x"},
                  {"List", "[2]"},
                  {"List.corrupt", "[1,"},
                  {"V2.X", 1.0f},
                  {"V2.X.corrupt", "1"},
                  {"V2.Y", 1.0f}});
    // The stats must hold the same defaults that were written, so that store and stat agree after
    // the repair.
    EXPECT_EQ(1, prefs.At("Level")->Get<int32_t>());
    EXPECT_EQ("[2]", prefs.At("List")->Get<std::string>());
}

TEST_F(PrefsManagerTest, TheStatHearsOfAWriteAfterThePreferenceHoldsIt) {
    StatDictionary prefs;
    const auto level = std::make_shared<IntStat>(1);
    const auto spawners = std::make_shared<IntStat>(0, 0, std::numeric_limits<int32_t>::max());
    prefs.Add("Level", level);
    prefs.Add("SpawnerCount", spawners);
    PrefsManager::InitializeData(prefs);
    std::vector<int32_t> seen;
    // The listener reads the preference from inside the notification. If the stat were told before
    // the store was written, it would record the old 1 instead of 3.
    level->Changed.Subscribe(
        PlayerDataSystem::ChangeListener([&seen] { seen.push_back(PrefsManager::GetInt("Level", 0)); }));
    CountingListener spawnerListener;
    spawners->Changed.Subscribe({&spawnerListener, &CountingListener::OnChanged});

    PrefsManager::SetInt("Level", 3);
    // The stat already holds 3, so this write raises nothing and seen keeps a single entry.
    PrefsManager::SetInt("Level", 3);
    EXPECT_EQ((std::vector<int32_t>{3}), seen);

    // The store takes the caller's value; the stat clamps it, finds no change and stays quiet.
    PrefsManager::SetInt("SpawnerCount", -5);
    // Store and stat can hold different numbers after a write out of bounds: readers of the
    // preference get -5, readers of the stat get 0.
    EXPECT_EQ(-5, PrefsManager::GetInt("SpawnerCount", 0));
    EXPECT_EQ(0, spawners->Get<int32_t>());
    EXPECT_EQ(0, spawnerListener.Calls);
}

TEST_F(PrefsManagerTest, AFailingStatOrListenerLeavesThePreferenceWritten) {
    StatDictionary prefs;
    const auto coin = std::make_shared<BigIntStat>(0);
    prefs.Add("Sound", std::make_shared<BoolStat>(true));
    prefs.Add("Coin", coin);
    PrefsManager::InitializeData(prefs);
    // Subscribed only after InitializeData. A big-integer stat announces even the write of its own
    // default, so this listener would already throw during registration.
    coin->Changed.Subscribe(PlayerDataSystem::ChangeListener([] { throw std::runtime_error("listener failed"); }));

    // The integer is stored before the bool stat refuses it. The exception reaches the caller and
    // the write is not rolled back, so a caller that catches it must expect the new value in the
    // store.
    EXPECT_THROW(PrefsManager::SetInt("Sound", 5), InvalidCastException);
    EXPECT_EQ(Stored(5), At("Sound"));
    // An exception from a listener travels the same way, out through the setter, when the text
    // "12" is already stored.
    EXPECT_THROW(PrefsManager::SetBigInt("Coin", 12), std::runtime_error);
    EXPECT_EQ(Stored("12"), At("Coin"));
}

TEST_F(PrefsManagerTest, AValueOfAnotherPreferenceTypeIsDamageKeptAsideWithItsType) {
    struct Row {
        const char* Name;
        std::string Key;
        // The type held here matters as much as the value: it selects the setter that plants the
        // damage, and the side copy must have the same type.
        Stored Found;
        std::function<bool()> ReadsDefault;
        const char* Expected;
    };
    // Nothing is converted, even where the value would fit: the integer 3 is not read as 3.0, nor
    // the integer 60 as a duration. Expected is the middle of the log message. A text is quoted
    // there and followed by "its text", a number by "its value".
    const Row rows[] = {
        {"int as text", "K", "7", [] { return PrefsManager::GetInt("K", 42) == 42; },
         R"(an integer, found the text "7"; its text)"},
        {"int as float", "K", 2.5f, [] { return PrefsManager::GetInt("K", 42) == 42; },
         "an integer, found the float 2.5; its value"},
        {"float as int", "K", 3, [] { return PrefsManager::GetFloat("K", 0.5f) == 0.5f; },
         "a float, found the integer 3; its value"},
        {"bool as text", "K", "1", [] { return PrefsManager::GetBool("K", true); },
         R"(an integer 1 or 0, found the text "1"; its text)"},
        {"string as int", "K", 5, [] { return PrefsManager::GetString("K", "d") == "d"; },
         "a text, found the integer 5; its value"},
        {"big integer as int", "K", 5, [] { return PrefsManager::GetBigInt("K", 42) == 42; },
         "a decimal integer, found the integer 5; its value"},
        {"long as float", "K", 1.5f, [] { return PrefsManager::GetLong("K", 42) == 42; },
         "a 64-bit decimal integer, found the float 1.5; its value"},
        {"date as int", "K", 9, [] { return PrefsManager::GetDate("K", NOON_UTC) == NOON_UTC; },
         "a packed date-time, found the integer 9; its value"},
        {"duration as int", "K", 60, [] { return PrefsManager::GetTimeSpan("K", 42s) == 42s; },
         "a whole number of seconds, found the integer 60; its value"},
        {"object as float", "K", 0.25f,
         [] {
             return PrefsManager::GetVector3("K", {4, 2, 0}) == Vector3{4, 2, 0};
         },
         "its JSON form, found the float 0.25; its value"},
        {"vector component as text", "K.X", "1",
         [] {
             return PrefsManager::GetVector2("K") == Vector2{0, 0};
         },
         R"(a float, found the text "1"; its text)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        store.DeleteAll();
        log.Clear();
        // The store has one setter per type, so the type of the held value picks the branch at
        // compile time. decay_t strips the const reference; with it left on, is_same_v would match
        // no branch. A Missing value would write nothing.
        std::visit(
            [&](const auto& value) {
                using V = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<V, int32_t>) {
                    store.SetInt(row.Key, value);
                } else if constexpr (std::is_same_v<V, float>) {
                    store.SetFloat(row.Key, value);
                } else if constexpr (std::is_same_v<V, std::string>) {
                    store.SetString(row.Key, value);
                }
            },
            row.Found);

        EXPECT_TRUE(row.ReadsDefault());
        // In the row with a bool as text, the default and the text "1" would both give true, so
        // this message and the moved key show that the text was refused.
        EXPECT_EQ((std::vector<std::string>{"Damaged save data under \"" + row.Key + "\": expected " + row.Expected +
                                            " was moved to \"" + row.Key + ".corrupt\""}),
                  log.Messages(Engine::LogLevel::Error));
        // The move keeps the type: 2.5 is still a float under "K.corrupt". A vector component is
        // set aside by itself, so "K.X" goes to "K.X.corrupt".
        ExpectStored({{row.Key, Missing{}}, {row.Key + ".corrupt", row.Found}});
        EXPECT_TRUE(row.ReadsDefault()); // the key is gone now: no second error
        EXPECT_EQ(1u, log.Entries().size());
    }
}

TEST_F(PrefsManagerTest, EveryDamagedCopyOfAKeyIsKeptUnderItsOwnName) {
    store.SetString("K.corrupt-3", "someone else's"); // a name already taken is skipped, not overwritten
    // The first free name is used. The first text takes "K.corrupt" and the second "K.corrupt-2";
    // the third finds both of these and the foreign "K.corrupt-3" taken and lands on
    // "K.corrupt-4". The second text is empty but still occupies its name, so what counts is that
    // the key exists, not what it holds.
    const std::vector<std::pair<std::string, std::string>> damages = {
        {"12x4", "K.corrupt"}, {"", "K.corrupt-2"}, {"- 1", "K.corrupt-4"}};
    for (const auto& [text, aside] : damages) {
        SCOPED_TRACE(text);
        log.Clear();
        store.SetString("K", text);
        // The read triggers the move; storing the bad text has no effect on the side keys yet.
        EXPECT_EQ(42, PrefsManager::GetLong("K", 42));
        EXPECT_EQ(
            (std::vector<std::string>{"Damaged save data under \"K\": expected a 64-bit decimal integer; its text "
                                      "was moved to \"" +
                                      aside + "\""}),
            log.Messages(Engine::LogLevel::Error));
        PrefsManager::SetLong("K", 5); // the game writes on; the copies stay
    }
    ExpectStored({{"K", "5"},
                  {"K.corrupt", "12x4"},
                  {"K.corrupt-2", ""},
                  {"K.corrupt-3", "someone else's"},
                  {"K.corrupt-4", "- 1"}});
}

TEST_F(PrefsManagerTest, ReportedDamageKeepsWhatTheKeyHoldsAside) {
    // A reader that finds a stored value outside what it can mean hands over its own reading of it; the stored value
    // itself is what is kept.
    store.SetInt("Level", -3);
    // The second argument serves only as the "found" part of the message. The stored integer is
    // what moves, so "Level.corrupt" holds the number -3 and not the text "-3".
    PrefsManager::ReportInvalid("Level", "-3", "a level of 1 or more");
    store.SetString("Grid", R"({"GridState":{}})");
    // The reported text has null where the stored one has {}. The side copy must show {}, and the
    // message quotes neither.
    PrefsManager::ReportDamaged("Grid", R"({"GridState":null})", "a grid of this level"); // its reading differs
    PrefsManager::ReportDamaged("Gone", "[1]", "a list"); // nothing stored: the given text is kept

    // ReportInvalid names the found value and says "its value", while ReportDamaged says "its
    // text" and leaves the content out.
    EXPECT_EQ((std::vector<std::string>{
                  R"(Damaged save data under "Level": expected a level of 1 or more, found -3; its value was moved to )"
                  R"("Level.corrupt")",
                  R"(Damaged save data under "Grid": expected a grid of this level; its text was moved to )"
                  R"("Grid.corrupt")",
                  R"(Damaged save data under "Gone": expected a list; its text was moved to "Gone.corrupt")"}),
              log.Messages(Engine::LogLevel::Error));
    // The reported keys are emptied as well, so a later read finds nothing there and does not meet
    // the same bad value again.
    ExpectStored({{"Level", Missing{}},
                  {"Level.corrupt", -3},
                  {"Grid", Missing{}},
                  {"Grid.corrupt", R"({"GridState":{}})"},
                  {"Gone.corrupt", "[1]"}});
}
