/*
 * Converts between GMP integers and fixed-width ones without wrapping.
 */
#include "data/BigInt.h"

#include <limits>
#include <string>

namespace PlayerDataSystem {

int32_t SaturatingToInt32(const mpz_class& value) {
    if (value > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    // Both range checks have passed, so the value fits a long and get_si drops no bits.
    return static_cast<int32_t>(value.get_si());
}

mpz_class FromInt64(int64_t value) {
    if constexpr (sizeof(long) >= sizeof(int64_t)) {
        return mpz_class(static_cast<long>(value));
    } else {
        // Decimal text carries all 64 bits past the narrower long.
        return mpz_class(std::to_string(value));
    }
}

} // namespace PlayerDataSystem
