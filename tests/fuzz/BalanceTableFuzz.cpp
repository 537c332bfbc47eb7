// Any text as each balance table the game loads from Data/Tables (character, stone and area-buff stats, level-end
// earnings, upgrade data), read by the table loader Resources runs for them. A table that reads (and has no fault its
// loader refuses) writes a text that reads back to itself, and answers lookups for any level or id.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "FuzzSupport.h"
#include "game/tables/AreaBuffStatContainer.h"
#include "game/tables/BreakableStatContainer.h"
#include "game/tables/CharacterStatContainer.h"
#include "game/tables/EconomyContainer.h"
#include "game/tables/TableAsset.h"
#include "game/upgrades/UpgradeDataContainer.h"
#include "util/json/JsonParser.h"

namespace {

using Nobbin::Utilities::Json::JsonParser;

constexpr int32_t LEVELS[] = {-1, 0, 1, 2, 5, 10, 1000, INT32_MIN, INT32_MAX};

template <typename T>
std::optional<T> Check(std::string_view text) {
    return Fuzz::CheckRoundTrip<T>(
        text,
        [](std::string_view json, T& value, std::string& error) {
            std::optional<T> read = Game::Models::ReadTableAsset<T>(json, error);
            if (read) {
                value = std::move(*read);
            }
            return read.has_value();
        },
        [](const T& value) { return JsonParser::ToJson(value); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::QuietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    using namespace Game::Models;
    if (const auto table = Check<CharacterStatContainer>(text)) {
        for (const int32_t level : LEVELS) {
            const CharacterStats stats = table->GetCharacterStats(level);
            // A miner that walks, digs or hits at a speed that is not a number of 0 or more cannot play.
            for (const float value : {stats.MovementSpeed, stats.DiggingSpeed, stats.Damage}) {
                if (!std::isfinite(value) || value < 0) {
                    Fuzz::Fail("a character table accepted a speed or damage of", std::to_string(value));
                }
            }
            if (stats.Capacity < 0) {
                Fuzz::Fail("a character table accepted a capacity of", std::to_string(stats.Capacity));
            }
        }
    }
    if (const auto table = Check<BreakableStatContainer>(text)) {
        for (const int32_t level : LEVELS) {
            (void)table->GetBreakableStats(level);
        }
    }
    if (const auto table = Check<AreaBuffStatContainer>(text)) {
        for (const int32_t level : LEVELS) {
            (void)table->GetAreaBuffStats(level);
        }
    }
    if (const auto table = Check<EconomyContainer>(text)) {
        for (const int32_t level : LEVELS) {
            const auto [win, lose] = table->GetEarning(level);
            if (win < 0 || lose < 0) {
                Fuzz::Fail("an economy table accepted a negative earning");
            }
        }
    }
    if (const auto table = Check<UpgradeDataContainer>(text)) {
        for (const char* id : {"0", "1", "2", "3", "", "movementSpeed"}) {
            (void)table->GetUpgradeData(id);
        }
    }
    return 0;
}
