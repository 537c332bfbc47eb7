#pragma once

#include <cstdint>
#include <gmpxx.h>

namespace PlayerDataSystem {

// A balance as a 32-bit integer for analytics fields and displays that take one: values beyond the 32-bit range
// give its nearest end instead of wrapping.
int32_t SaturatingToInt32(const mpz_class& value);

// A 64-bit integer as a balance. mpz_class takes a long, which is 32 bits on some targets (wasm32).
mpz_class FromInt64(int64_t value);

} // namespace PlayerDataSystem
