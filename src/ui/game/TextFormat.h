#pragma once

#include <string>
#include <string_view>

namespace Game::UI {

// The format with every "{0}" replaced by value ("LEVEL {0}" with "3" gives "LEVEL 3").
std::string FormatText(std::string_view format, std::string_view value);

} // namespace Game::UI
