#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/ui/Text.h"

namespace Frontend {

// How wide the glyphs of a font are at a given line height (pixels).
class GlyphMetrics {
public:
    virtual ~GlyphMetrics() = default;
    // The pen's move after c, kerning towards next included (next is 0 at the end of a word).
    virtual float Advance(char32_t c, char32_t next, float lineHeight) const = 0;
    // From the top of a line down to its baseline.
    virtual float Baseline(float lineHeight) const = 0;
};

struct PlacedGlyph {
    char32_t Codepoint;
    Engine::Vector2 Pen; // on the baseline, in the text's box (x right, y down from its top-left corner)
};

struct PlacedPicture {
    int Sprite;
    Engine::Vector2 TopLeft; // in the text's box, y down
    float Size;              // a square
};

struct TextLayout {
    std::vector<PlacedGlyph> Glyphs; // spaces are not placed
    std::vector<PlacedPicture> Pictures;
    int Lines = 0;
};

// An inline picture is as tall as a line, less a small margin, and takes a line height of width.
constexpr float PICTURE_FRACTION = 0.9f;

// Lays a label's runs out in a box of `box` pixels (x right, y down): lines of lineHeight, broken at the label's line
// breaks and, when wrapping, before a word or picture that would pass the box's right edge (a word wider than the box
// keeps its own line and runs over). Spaces where a line was wrapped are dropped; the rest aligns as asked. Text that
// does not fit the box's height runs over it, as the alignment places it.
TextLayout LayOutText(const std::vector<Engine::UI::TextRun>& runs, float lineHeight,
                      Engine::UI::TextAlignment alignment, bool wrap, Engine::Vector2 box, const GlyphMetrics& metrics);

// UTF-8 to code points; a malformed sequence reads as U+FFFD, one per bad byte.
std::u32string DecodeUtf8(std::string_view text);

} // namespace Frontend
