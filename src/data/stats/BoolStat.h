#pragma once

#include "data/stats/BaseStat.h"

namespace PlayerDataSystem::Models::Stats {

// A bool; every write notifies, even of the value already held.
class BoolStat : public detail::ValueStat<bool> {
public:
    explicit BoolStat(bool initial) : ValueStat(initial) {}

protected:
    bool SetValue(std::type_index type, const void* value) override { return StoreAlways(type, value); }
};

} // namespace PlayerDataSystem::Models::Stats
