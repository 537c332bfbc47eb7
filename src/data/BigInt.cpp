#include "data/BigInt.h"

#include <limits>

namespace PlayerDataSystem {

int32_t SaturatingToInt32(const mpz_class& value) {
    if (value > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value.get_si());
}

} // namespace PlayerDataSystem
