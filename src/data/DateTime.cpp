/*
 * Converts tick counts between UTC and the process's local zone and packs them, with their kind,
 * into 64 bits. Both directions get the zone offset from the C library's calendar functions in
 * whole seconds and apply it to the full tick count, so fractions of a second survive. Packing and
 * unpacking use the two directions as a pair.
 */
#include "data/DateTime.h"

#include <algorithm>
#include <ctime>

namespace PlayerDataSystem {
namespace {

constexpr int64_t TICKS_PER_SECOND = 10'000'000;
constexpr uint64_t TICKS_MASK = (uint64_t{1} << 62) - 1;

// Plain division truncates toward zero; this rounds down for a positive divisor, so tick -1 falls
// in second -1, not 0.
int64_t FloorDiv(int64_t value, int64_t divisor) {
    const int64_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

int64_t ClampTicks(int64_t ticks) {
    return std::clamp<int64_t>(ticks, 0, DateTime::MAX_TICKS);
}

// Wall-clock ticks in the local zone to UTC ticks; the zone's offset applies to whole seconds.
int64_t LocalToUtcTicks(int64_t localTicks) {
    const int64_t seconds = FloorDiv(localTicks, TICKS_PER_SECOND);
    const std::time_t wall = static_cast<std::time_t>(seconds - DateTime::UNIX_EPOCH_TICKS / TICKS_PER_SECOND);
    std::tm broken{};
    gmtime_r(&wall, &broken);
    // The fields hold wall time, which mktime reads as local; -1 lets it work out whether daylight
    // saving applies.
    broken.tm_isdst = -1;
    const std::time_t utc = mktime(&broken);
    // Two hours ahead of UTC, wall 7200 gives utc 0, so 7200 seconds of ticks are subtracted.
    const int64_t offset = static_cast<int64_t>(wall) - static_cast<int64_t>(utc);
    return ClampTicks(localTicks - offset * TICKS_PER_SECOND);
}

int64_t UtcToLocalTicks(int64_t utcTicks) {
    const int64_t seconds = FloorDiv(utcTicks, TICKS_PER_SECOND);
    const std::time_t utc = static_cast<std::time_t>(seconds - DateTime::UNIX_EPOCH_TICKS / TICKS_PER_SECOND);
    std::tm broken{};
    localtime_r(&utc, &broken);
    // Reading the local fields as if they were UTC makes the difference from utc the zone's
    // offset.
    const std::time_t wall = timegm(&broken);
    const int64_t offset = static_cast<int64_t>(wall) - static_cast<int64_t>(utc);
    return ClampTicks(utcTicks + offset * TICKS_PER_SECOND);
}

} // namespace

int64_t DateTime::ToBinary() const {
    const int64_t ticks = Kind == DateTimeKind::Local ? LocalToUtcTicks(Ticks) : ClampTicks(Ticks);
    // MAX_TICKS is below 2^62, so clamped ticks cannot spill into the kind bits. Local (2) sets
    // the top bit, which makes the packed number negative.
    const uint64_t packed = (static_cast<uint64_t>(Kind) << 62) | static_cast<uint64_t>(ticks);
    return static_cast<int64_t>(packed);
}

std::optional<DateTime> DateTime::FromBinary(int64_t packed) {
    const uint64_t bits = static_cast<uint64_t>(packed);
    const uint64_t kind = bits >> 62;
    const int64_t ticks = static_cast<int64_t>(bits & TICKS_MASK);
    // Two bits can also hold 3, which names no kind.
    if (kind > static_cast<uint64_t>(DateTimeKind::Local) || ticks > MAX_TICKS) {
        return std::nullopt;
    }
    if (kind == static_cast<uint64_t>(DateTimeKind::Local)) {
        return DateTime{UtcToLocalTicks(ticks), DateTimeKind::Local};
    }
    return DateTime{ticks, static_cast<DateTimeKind>(kind)};
}

DateTime DateTime::ToUniversalTime() const {
    if (Kind == DateTimeKind::Utc) {
        return *this;
    }
    return DateTime{LocalToUtcTicks(Ticks), DateTimeKind::Utc};
}

DateTime DateTime::ToLocalTime() const {
    if (Kind == DateTimeKind::Local) {
        return *this;
    }
    return DateTime{UtcToLocalTicks(Ticks), DateTimeKind::Local};
}

DateTime DateTime::UtcNow() {
    const auto sinceEpoch = std::chrono::duration_cast<TimeSpan>(std::chrono::system_clock::now().time_since_epoch());
    return DateTime{ClampTicks(UNIX_EPOCH_TICKS + sinceEpoch.count()), DateTimeKind::Utc};
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

} // namespace PlayerDataSystem
