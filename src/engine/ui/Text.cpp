#include "engine/ui/Text.h"

#include <charconv>

namespace Engine::UI {

namespace {

constexpr std::string_view SPRITE_TAG_START = "<sprite=";

// The picture number of a sprite tag at the start of text, and the tag's length; none when it is not a whole tag.
bool ReadSpriteTag(std::string_view text, int& sprite, size_t& length) {
    if (!text.starts_with(SPRITE_TAG_START)) {
        return false;
    }
    const char* first = text.data() + SPRITE_TAG_START.size();
    const char* last = text.data() + text.size();
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // from_chars takes a leading minus; a picture number never has one.
    if (error != std::errc() || end == first || *first == '-' || end == last || *end != '>') {
        return false;
    }
    sprite = value;
    length = static_cast<size_t>(end - text.data()) + 1;
    return true;
}

} // namespace

std::vector<TextRun> ParseTextRuns(std::string_view text) {
    std::vector<TextRun> runs;
    auto appendChar = [&runs](char c) {
        if (runs.empty() || runs.back().Kind != TextRunKind::Text) {
            runs.push_back({TextRunKind::Text, {}, -1});
        }
        runs.back().Text.push_back(c);
    };
    size_t i = 0;
    while (i < text.size()) {
        int sprite = 0;
        size_t length = 0;
        if (text[i] == '<' && ReadSpriteTag(text.substr(i), sprite, length)) {
            runs.push_back({TextRunKind::Sprite, {}, sprite});
            i += length;
        } else if (text[i] == '\n') {
            runs.push_back({TextRunKind::LineBreak, {}, -1});
            ++i;
        } else {
            appendChar(text[i]);
            ++i;
        }
    }
    return runs;
}

void Text::SetText(std::string text) {
    if (text == _text) {
        return;
    }
    _runs = std::make_shared<const std::vector<TextRun>>(ParseTextRuns(text));
    _text = std::move(text);
}

} // namespace Engine::UI
