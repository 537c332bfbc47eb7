#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <ratio>

namespace PlayerDataSystem {

// A duration in 100-nanosecond ticks.
using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

// Which clock a date-time's ticks are counted in.
enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

// A calendar date and time: 100-nanosecond ticks since 0001-01-01 00:00:00 in the clock its kind names.
struct DateTime {
    static constexpr int64_t MAX_TICKS = 3'155'378'975'999'999'999; // 9999-12-31 23:59:59.9999999
    static constexpr int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;

    int64_t Ticks = 0;
    DateTimeKind Kind = DateTimeKind::Unspecified;

    // The stored form: the low 62 bits hold the ticks, the top two the kind. A local time is packed as its UTC ticks
    // with the local kind, so it reads back as the same instant wherever the clock's zone has moved since.
    int64_t ToBinary() const;
    // None when the ticks lie outside 0001-01-01 .. 9999-12-31 or the kind bits are not a kind.
    static std::optional<DateTime> FromBinary(int64_t packed);

    // Local and UTC conversions use the process's time zone (TZ); an unspecified time counts as local.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    static DateTime UtcNow();
    static DateTime Now();

    bool operator==(const DateTime&) const = default;
};

} // namespace PlayerDataSystem
