#pragma once

#include <gmpxx.h>
#include <utility>

#include "data/stats/BaseStat.h"

namespace PlayerDataSystem::Models::Stats {

// An arbitrary-precision integer (a balance); every write notifies, with no comparison.
class BigIntStat : public detail::ValueStat<mpz_class> {
public:
    explicit BigIntStat(mpz_class initial) : ValueStat(std::move(initial)) {}

protected:
    bool SetValue(std::type_index type, const void* value) override { return StoreAlways(type, value); }
};

} // namespace PlayerDataSystem::Models::Stats
