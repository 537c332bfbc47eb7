/*
 * Makes one copy of the stored text, at the first report; its name, once set, sends later reports
 * down the other branch.
 */
#include "game/grid/DamagedStateReport.h"

#include <charconv>

namespace Game::Controllers {

void DamagedStateReport::Report(std::string_view expected) {
    using PlayerDataSystem::PrefsManager;
    if (_aside) {
        PrefsManager::ReportDamagedAgain(_key, expected, *_aside);
        return;
    }
    _aside = PrefsManager::ReportDamaged(_key, PrefsManager::GetString(_key, ""), expected);
}

std::string DamagedStateReport::Number(float value) {
    // The shortest text of any float fits in 32 characters.
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string("?");
}

} // namespace Game::Controllers
