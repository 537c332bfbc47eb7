#pragma once

#include <memory>

#include "data/stats/BaseStat.h"
#include "util/OrderedDictionary.h"

namespace PlayerDataSystem {

// Preference keys and their stats, in the order first-run defaults are written. Stats are shared: the store's
// registry keeps the ones it was given for the whole run.
using StatDictionary = Nobbin::Utilities::OrderedDictionary<std::shared_ptr<Models::Stats::BaseStat>>;

} // namespace PlayerDataSystem
