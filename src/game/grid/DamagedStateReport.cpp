#include "game/grid/DamagedStateReport.h"

#include <charconv>

namespace Game::Controllers {

void DamagedStateReport::Report(std::string_view expected) {
    if (!_storedText) {
        _storedText = PlayerDataSystem::PrefsManager::GetString(_key, "");
    }
    PlayerDataSystem::PrefsManager::ReportDamaged(_key, *_storedText, expected);
}

std::string DamagedStateReport::Number(float value) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string("?");
}

} // namespace Game::Controllers
