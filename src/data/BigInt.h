#pragma once

#include <cstdint>
#include <gmpxx.h>

namespace PlayerDataSystem {

// A balance as a 32-bit integer for analytics fields and displays that take one: values beyond the 32-bit range
// give its nearest end instead of wrapping.
int32_t SaturatingToInt32(const mpz_class& value);

} // namespace PlayerDataSystem
