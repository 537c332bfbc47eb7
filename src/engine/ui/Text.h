#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"

namespace Engine::UI {

enum class TextRunKind { Text, Sprite, LineBreak };

// One piece of a label as the front end lays it out: a stretch of text on one line, an inline picture, or a break
// to the next line.
struct TextRun {
    TextRunKind Kind = TextRunKind::Text;
    std::string Text; // Kind Text only
    int Sprite = -1;  // Kind Sprite only: the picture's number in the label's sprite asset
    bool operator==(const TextRun&) const = default;
};

// Splits a label's text into runs. "<sprite=N>", with N a decimal number, becomes a picture; "\n" a line break.
// Every other character, other tags and malformed sprite tags included, is shown as written.
std::vector<TextRun> ParseTextRuns(std::string_view text);

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// A text label filling its rect transform. The engine keeps the text and its runs; the front end measures and draws
// the glyphs. Not a raycast target by default, so labels on buttons let presses through to the button's image.
class Text final : public Graphic {
public:
    Text() : Graphic(false) {}
    explicit Text(std::string text) : Graphic(false) { SetText(std::move(text)); }

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    // The parsed text, shared with the draw items made from it; replaced, never changed, when the text changes.
    const std::shared_ptr<const std::vector<TextRun>>& Runs() const { return _runs; }

    float FontSize() const { return _fontSize; } // canvas units: the height of one line
    void SetFontSize(float size) { _fontSize = size; }
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment alignment) { _alignment = alignment; }
    bool WordWrapping() const { return _wordWrapping; } // breaks lines that run past the rectangle's width
    void SetWordWrapping(bool wrap) { _wordWrapping = wrap; }
    // The sprite sheet that "<sprite=N>" numbers pictures in.
    const std::string& SpriteAsset() const { return _spriteAsset; }
    void SetSpriteAsset(std::string asset) { _spriteAsset = std::move(asset); }

private:
    std::string _text;
    std::shared_ptr<const std::vector<TextRun>> _runs = std::make_shared<const std::vector<TextRun>>();
    float _fontSize = 36;
    TextAlignment _alignment = TextAlignment::Center;
    bool _wordWrapping = true;
    std::string _spriteAsset;
};

} // namespace Engine::UI
