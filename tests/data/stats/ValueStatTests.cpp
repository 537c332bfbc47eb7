/*
 * Checks when the single-value stats count a write as a change and what they hold afterwards. A
 * table gives each kind a factory, two writes and the expected results, and one loop runs every
 * row against a new stat with a counting listener. Some kinds compare the new value with the held
 * one, after clamping or rounding it, while others announce every write. Two further tests cover
 * access with the wrong type and the dirty flag, which has a notification rule of its own.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <gmpxx.h>
#include <limits>
#include <memory>
#include <string>

#include "data/stats/BigIntStat.h"
#include "data/stats/BoolStat.h"
#include "data/stats/DateStat.h"
#include "data/stats/FloatStat.h"
#include "data/stats/IntStat.h"
#include "data/stats/LongStat.h"
#include "data/stats/StringStat.h"
#include "data/stats/TimeSpanStat.h"
#include "data/stats/Vector2Stat.h"
#include "data/stats/Vector3Stat.h"

using namespace PlayerDataSystem::Models::Stats;
using Engine::Vector2;
using Engine::Vector3;
using PlayerDataSystem::DateTime;
using PlayerDataSystem::TimeSpan;

namespace {

constexpr int32_t INT_MAX_VALUE = std::numeric_limits<int32_t>::max();
// As a float this rounds up to 2^63, one past the int64_t range, so the stat has to saturate when
// it converts back. The value one below rounds to the same float, which is why writing it second
// is no change.
constexpr int64_t LONG_MAX_VALUE = std::numeric_limits<int64_t>::max();

struct CountingListener {
    int Calls = 0;
    void OnChanged() { ++Calls; }
};

// Two writes to a fresh stat: whether each counted as a change, and the value held after both.
struct WriteCase {
    const char* Name;
    // A factory and not a finished stat, so that the stat is built only when its row runs.
    std::function<std::shared_ptr<BaseStat>()> Make;
    std::function<bool(BaseStat&)> First;
    std::function<bool(BaseStat&)> Second;
    bool FirstChanges;
    bool SecondChanges;
    std::function<bool(BaseStat&)> HoldsExpected;
};

template <typename S, typename... A>
std::function<std::shared_ptr<BaseStat>()> Make(A... args) {
    // The arguments are captured by copy because the factory runs long after this call has
    // returned.
    return [=] { return std::make_shared<S>(args...); };
}

template <typename T>
std::function<bool(BaseStat&)> Write(T value) {
    // The type is named explicitly because a stat rejects any type but its own, even one that
    // would convert.
    return [=](BaseStat& stat) { return stat.Set<T>(value); };
}

template <typename T>
std::function<bool(BaseStat&)> Holds(T value) {
    return [=](BaseStat& stat) { return stat.Get<T>() == value; };
}

} // namespace

TEST(Stats, NotifyOnChangeOrOnEveryWriteAsTheirKindSays) {
    const DateTime noon{638'448'912'000'000'000, PlayerDataSystem::DateTimeKind::Utc};
    // Clamping comes before the comparison: with bounds 0 to 10, writing 20 stores 10, and 30 then
    // clamps to the same 10. An int stat given only the bounds -5 and 5 starts at 0, so writing 0
    // changes nothing and -9 gives -5. Longs pass through float, which has 24 bits of precision:
    // 2^24 + 1 rounds to 2^24 and is no change, while 2^24 + 2 is exact and is one. In the same
    // way 123456789 and 123456790 both become 123456792.
    const WriteCase cases[] = {
        {"int same value twice", Make<IntStat>(0), Write<int32_t>(5), Write<int32_t>(5), true, false,
         Holds<int32_t>(5)},
        {"int clamped below to the held minimum", Make<IntStat>(0, 0, INT_MAX_VALUE), Write<int32_t>(-3),
         Write<int32_t>(-5), false, false, Holds<int32_t>(0)},
        {"int clamped above", Make<IntStat>(1, 0, 10), Write<int32_t>(20), Write<int32_t>(30), true, false,
         Holds<int32_t>(10)},
        {"int bounds only start at zero", Make<IntStat>(-5, 5), Write<int32_t>(0), Write<int32_t>(-9), false, true,
         Holds<int32_t>(-5)},
        {"float exact equality", Make<FloatStat>(1.0f), Write<float>(1.0f), Write<float>(1.0000001f), false, true,
         Holds<float>(1.0000001f)},
        {"float clamped", Make<FloatStat>(0.5f, 0.0f, 1.0f), Write<float>(2.0f), Write<float>(1.0f), true, false,
         Holds<float>(1.0f)},
        {"long compared as float", Make<LongStat>(int64_t{1} << 24), Write<int64_t>((int64_t{1} << 24) + 1),
         Write<int64_t>((int64_t{1} << 24) + 2), false, true, Holds<int64_t>((int64_t{1} << 24) + 2)},
        {"long stored back through float", Make<LongStat>(int64_t{0}), Write<int64_t>(123'456'789),
         Write<int64_t>(123'456'790), true, false, Holds<int64_t>(123'456'792)},
        {"long at the top saturates", Make<LongStat>(int64_t{0}), Write<int64_t>(LONG_MAX_VALUE),
         Write<int64_t>(LONG_MAX_VALUE - 1), true, false, Holds<int64_t>(LONG_MAX_VALUE)},
        {"bool every write", Make<BoolStat>(true), Write<bool>(true), Write<bool>(true), true, true, Holds<bool>(true)},
        {"big integer every write", Make<BigIntStat>(mpz_class(0)), Write<mpz_class>(mpz_class(0)),
         Write<mpz_class>(mpz_class(0)), true, true, Holds<mpz_class>(mpz_class(0))},
        {"date every write", Make<DateStat>(noon), Write<DateTime>(noon), Write<DateTime>(noon), true, true,
         Holds<DateTime>(noon)},
        {"duration every write", Make<TimeSpanStat>(int64_t{60}), Write<TimeSpan>(std::chrono::minutes(1)),
         Write<TimeSpan>(std::chrono::minutes(1)), true, true, Holds<TimeSpan>(std::chrono::seconds(60))},
        {"string equality", Make<StringStat>(std::string("a")), Write<std::string>("a"), Write<std::string>("b"), false,
         true, Holds<std::string>("b")},
        {"string none differs from empty", Make<StringStat>(), Write<std::string>(""), Write<std::string>(""), true,
         false, Holds<std::string>("")},
        {"string empty equals empty", Make<StringStat>(std::string()), Write<std::string>(""), Write<std::string>("a"),
         false, true, Holds<std::string>("a")},
        {"vector2 within the tolerance", Make<Vector2Stat>(Vector2{1, 1}), Write<Vector2>({1.000001f, 1}),
         Write<Vector2>({1.001f, 1}), false, true, Holds<Vector2>({1.001f, 1})},
        {"vector3 within the tolerance", Make<Vector3Stat>(Vector3{1, 2, 3}), Write<Vector3>({1, 2, 3.000001f}),
         Write<Vector3>({1, 2.01f, 3}), false, true, Holds<Vector3>({1, 2.01f, 3})},
    };
    for (const WriteCase& row : cases) {
        SCOPED_TRACE(row.Name);
        const std::shared_ptr<BaseStat> stat = row.Make();
        CountingListener listener;
        stat->Changed.Subscribe({&listener, &CountingListener::OnChanged});

        // The writes must run in this order, since the second is judged against the value the
        // first one left.
        EXPECT_EQ(row.FirstChanges, row.First(*stat));
        EXPECT_EQ(row.SecondChanges, row.Second(*stat));
        // Each reported change must match one announcement, so a row with true and false expects
        // exactly one call.
        EXPECT_EQ(int(row.FirstChanges) + int(row.SecondChanges), listener.Calls);
        EXPECT_TRUE(row.HoldsExpected(*stat));
    }
}

TEST(Stats, ReadingOrWritingAnotherTypeIsAnInvalidCast) {
    BoolStat flag(true);
    IntStat count(1);
    LongStat total(int64_t{1});
    CountingListener listener;
    flag.Changed.Subscribe({&listener, &CountingListener::OnChanged});

    // C++ would convert all of these values silently, but the stats refuse even the widening from
    // int32_t to int64_t. The listener watches only the flag, so the zero below speaks for that
    // stat alone.
    EXPECT_THROW(flag.Set<int32_t>(1), InvalidCastException);
    EXPECT_THROW(count.Get<int64_t>(), InvalidCastException);
    EXPECT_THROW(count.Set<float>(1.0f), InvalidCastException);
    EXPECT_THROW(total.Set<int32_t>(1), InvalidCastException);
    EXPECT_EQ(0, listener.Calls);
    EXPECT_TRUE(flag.Get<bool>());
}

TEST(Stats, MarkingDirtyNotifiesAndClearingDoesNot) {
    IntStat stat(0);
    CountingListener listener;
    stat.Changed.Subscribe({&listener, &CountingListener::OnChanged});

    stat.SetIsDirty(false);
    EXPECT_EQ(0, listener.Calls);
    stat.SetIsDirty(true);
    EXPECT_TRUE(stat.IsDirty());
    // Set without a value reports a change and announces it, which is the second call; the first
    // came from marking the stat dirty.
    EXPECT_TRUE(stat.Set());
    EXPECT_EQ(2, listener.Calls);
}
