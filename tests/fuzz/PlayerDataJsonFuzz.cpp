// Any text as each record the player data stores as JSON (the saved level state, upgrades, level counters), read
// through the player data's JSON facade. A text is refused with a reason or read into a record whose JSON text
// reads back to itself; nothing may crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "data/records/AreaBuffStateContainer.h"
#include "data/records/BreakableStateContainer.h"
#include "data/records/GridStateContainer.h"
#include "data/records/LevelAnalyticsData.h"
#include "data/records/UpgradeStateContainer.h"
#include "data/utils/JsonParser.h"

namespace {

using PlayerDataSystem::Utils::JsonParser;

template <typename T>
void Check(std::string_view text) {
    Fuzz::CheckRoundTrip<T>(
        text,
        [](std::string_view json, T& value, std::string& error) { return JsonParser::TryFromJson(json, value, error); },
        [](const T& value) { return JsonParser::ToJson(value); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::QuietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    using namespace Game::Scripts::Core::Models;
    Check<GridStateContainer>(text);
    Check<BreakableStateContainer>(text);
    Check<AreaBuffStateContainer>(text);
    Check<UpgradeStateContainer>(text);
    Check<LevelAnalyticsData>(text);
    return 0;
}
