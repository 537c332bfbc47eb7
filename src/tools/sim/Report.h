#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "tools/sim/Bot.h"

namespace Game::Sim {

// The balance report of one bot run, report.json: the strategy and seed, then per finished level its game seconds,
// purchases, merges, upgrade levels bought, highest character level, coin and gems at the end (and the coin's peak,
// and the longest time coin that covers a character stayed unspent), the upgrade levels reached, and the coin and
// gem curve over game time. Only game-time figures go in, so a seed always gives the same bytes.
class Report {
public:
    static constexpr const char* FILE_NAME = "report.json";

    static std::string Json(const Bot::Result& result, Strategy strategy, uint64_t seed);
    // Writes folder/report.json, making the folder when it is missing; false after a message on err.
    static bool Write(const std::filesystem::path& folder, const Bot::Result& result, Strategy strategy, uint64_t seed,
                      std::ostream& err);

    // Prints the per-level figures of two reports (each report.json, or a folder holding one) next to each other,
    // then their totals. 2 after a message on err when either cannot be read.
    static int Compare(const std::filesystem::path& a, const std::filesystem::path& b, std::ostream& out,
                       std::ostream& err);
};

} // namespace Game::Sim
