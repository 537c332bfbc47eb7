/*
 * Fills a value into text templates in a single pass from left to right.
 */
#include "ui/game/TextFormat.h"

namespace Game::UI {

std::string FormatText(std::string_view format, std::string_view value) {
    constexpr std::string_view PLACEHOLDER = "{0}";
    std::string text;
    text.reserve(format.size() + value.size());
    size_t from = 0;
    for (size_t at = format.find(PLACEHOLDER); at != std::string_view::npos; at = format.find(PLACEHOLDER, from)) {
        text.append(format.substr(from, at - from));
        text.append(value);
        // The search goes on behind the placeholder in the format, so a "{0}" inside value is kept
        // as text.
        from = at + PLACEHOLDER.size();
    }
    text.append(format.substr(from));
    return text;
}

} // namespace Game::UI
