/*
 * Checks that a date-time survives packing into one 64-bit number and back, with its ticks in the
 * low 62 bits and its kind in the top two. Local times depend on the process's time zone, so that
 * case pins the zone while it runs. Numbers that name no valid date or kind must come back empty.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "data/DateTime.h"

using PlayerDataSystem::DateTime;
using PlayerDataSystem::DateTimeKind;

namespace {

constexpr int64_t NOON_2024_03_01 = 638'448'912'000'000'000; // 2024-03-01 12:00:00
constexpr int64_t HALF_SECOND = 5'000'000;

// Runs a case in a fixed time zone and puts the process's zone back afterwards.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        // setenv may invalidate the pointer getenv returns, so the old value is copied first. If
        // TZ was unset, _old stays empty and the destructor unsets it again.
        if (const char* old = std::getenv("TZ")) {
            _old = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (_old) {
            setenv("TZ", _old->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> _old;
};

} // namespace

TEST(DateTime, PacksTicksInTheLowBitsAndTheKindInTheTopTwo) {
    struct Row {
        DateTime Value;
        int64_t Packed;
    };
    // Utc sets bit 62: 4611686018427387904 + 638448912000000000 = 5250134930427387904.
    const Row rows[] = {
        {{NOON_2024_03_01, DateTimeKind::Unspecified}, NOON_2024_03_01},
        {{NOON_2024_03_01, DateTimeKind::Utc}, 5'250'134'930'427'387'904},
        {{0, DateTimeKind::Utc}, int64_t{1} << 62},
        {{DateTime::MAX_TICKS, DateTimeKind::Unspecified}, DateTime::MAX_TICKS},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Packed);
        EXPECT_EQ(row.Packed, row.Value.ToBinary());
        EXPECT_EQ(row.Value, DateTime::FromBinary(row.Packed));
    }
}

TEST(DateTime, LocalTimeIsPackedAsItsUtcTicksAndReadsBackAsLocal) {
    const ScopedTimeZone zone("XYZ-2"); // two hours east of UTC, no daylight saving
    const DateTime local{NOON_2024_03_01 + HALF_SECOND, DateTimeKind::Local};

    const int64_t packed = local.ToBinary();
    // Kind 2 sets the sign bit, so the shift is done unsigned; a signed one would bring in ones.
    EXPECT_EQ(2u, static_cast<uint64_t>(packed) >> 62);
    // At 10,000,000 ticks a second, 12:00:00.5 local is packed as 10:00:00.5 UTC.
    EXPECT_EQ(NOON_2024_03_01 - 2 * 3600 * 10'000'000LL + HALF_SECOND, packed & ((int64_t{1} << 62) - 1));
    EXPECT_EQ(local, DateTime::FromBinary(packed));
    EXPECT_EQ((DateTime{NOON_2024_03_01 - 2 * 3600 * 10'000'000LL + HALF_SECOND, DateTimeKind::Utc}),
              local.ToUniversalTime());
}

TEST(DateTime, PackedFormsOutsideTheCalendarOrWithoutAKindAreRejected) {
    EXPECT_FALSE(DateTime::FromBinary(DateTime::MAX_TICKS + 1));
    // Zero ticks are in range, so the kind value 3 alone causes this rejection.
    EXPECT_FALSE(DateTime::FromBinary(static_cast<int64_t>(uint64_t{3} << 62)));
}
