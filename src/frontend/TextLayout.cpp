/*
 * Turns styled text runs into positioned glyphs and pictures inside a box. Runs are cut into
 * measured tokens, the tokens are gathered into lines, and a last pass walks each line with a pen,
 * shifting it by the alignment's share of the free space. Positions start at the box's top left,
 * with y growing downwards. Measuring and placing ask the same metrics the same questions, so a
 * line's width agrees with where its glyphs land.
 */
#include "frontend/TextLayout.h"

#include <algorithm>

namespace Frontend {

namespace {

using Engine::UI::TextAlignment;
using Engine::UI::TextRun;
using Engine::UI::TextRunKind;

constexpr char32_t REPLACEMENT = 0xFFFD;

enum class TokenKind { Word, Space, Picture, Break };

struct Token {
    TokenKind Kind;
    std::u32string Chars; // words and spaces
    int Sprite = -1;
    float Width = 0;
};

struct Line {
    // These point into the token vector, which must be complete before lines are broken and must
    // outlive them.
    std::vector<const Token*> Tokens;
    // Stays 0 until TrimTrailingSpaces sets it; while a line is still growing, FullWidth gives its
    // measure.
    float Width = 0; // without trailing spaces

    float FullWidth() const {
        float width = 0;
        for (const Token* token : Tokens) {
            width += token->Width;
        }
        return width;
    }
};

// Each space is a token of its own, while a word takes all characters up to the next space or tab.
// Text runs that meet without a space still give separate words, so a wrap may fall between them.
// A picture takes a square cell one line high.
std::vector<Token> Tokenise(const std::vector<TextRun>& runs, float lineHeight, const GlyphMetrics& metrics) {
    std::vector<Token> tokens;
    for (const TextRun& run : runs) {
        if (run.Kind == TextRunKind::LineBreak) {
            tokens.push_back({TokenKind::Break, {}, -1, 0});
            continue;
        }
        if (run.Kind == TextRunKind::Sprite) {
            tokens.push_back({TokenKind::Picture, {}, run.Sprite, lineHeight});
            continue;
        }
        const std::u32string chars = DecodeUtf8(run.Text);
        for (size_t i = 0; i < chars.size();) {
            const bool space = chars[i] == U' ' || chars[i] == U'\t';
            size_t end = i + 1;
            while (!space && end < chars.size() && chars[end] != U' ' && chars[end] != U'\t') {
                ++end;
            }
            Token token{space ? TokenKind::Space : TokenKind::Word, chars.substr(i, end - i), -1, 0};
            for (size_t c = 0; c < token.Chars.size(); ++c) {
                const char32_t next = c + 1 < token.Chars.size() ? token.Chars[c + 1] : 0;
                // A tab is measured as a space. The last character of a token gets 0 as its
                // follower, so no pair is measured across tokens.
                token.Width += metrics.Advance(space ? U' ' : token.Chars[c], next, lineHeight);
            }
            tokens.push_back(std::move(token));
            i = end;
        }
    }
    return tokens;
}

void TrimTrailingSpaces(Line& line) {
    while (!line.Tokens.empty() && line.Tokens.back()->Kind == TokenKind::Space) {
        line.Tokens.pop_back();
    }
    line.Width = line.FullWidth();
}

// Fills lines greedily. In a box 100 wide, a word of 60, a space of 10 and a word of 40 come to
// 110, so the second word starts a new line and the first line is trimmed to 60. There is at least
// one line, even for no tokens.
std::vector<Line> BreakLines(const std::vector<Token>& tokens, bool wrap, float boxWidth) {
    std::vector<Line> lines(1);
    bool wrapped = false; // the current line began at a wrap, so its leading spaces go
    for (const Token& token : tokens) {
        Line& line = lines.back();
        switch (token.Kind) {
        case TokenKind::Break:
            TrimTrailingSpaces(line);
            lines.emplace_back();
            wrapped = false;
            continue;
        case TokenKind::Space:
            if (!(wrapped && line.Tokens.empty())) {
                line.Tokens.push_back(&token);
            }
            continue;
        case TokenKind::Word:
        case TokenKind::Picture:
            break;
        }
        // A word wider than the box stays whole and sticks out. Leading spaces don't count as
        // content, so they can't push it onto another line.
        const bool hasContent = std::any_of(line.Tokens.begin(), line.Tokens.end(),
                                            [](const Token* t) { return t->Kind != TokenKind::Space; });
        if (wrap && hasContent && line.FullWidth() + token.Width > boxWidth) {
            TrimTrailingSpaces(line);
            lines.emplace_back();
            wrapped = true;
        }
        // Looked up afresh because emplace_back may have moved the lines, leaving the reference
        // above dangling.
        lines.back().Tokens.push_back(&token);
    }
    TrimTrailingSpaces(lines.back());
    return lines;
}

// 0 for the left (or top), 0.5 for the middle, 1 for the right (or bottom).
float HorizontalShare(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::TopLeft:
    case TextAlignment::Left:
    case TextAlignment::BottomLeft:
        return 0;
    case TextAlignment::TopRight:
    case TextAlignment::Right:
    case TextAlignment::BottomRight:
        return 1;
    default:
        return 0.5f;
    }
}

float VerticalShare(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::TopLeft:
    case TextAlignment::Top:
    case TextAlignment::TopRight:
        return 0;
    case TextAlignment::BottomLeft:
    case TextAlignment::Bottom:
    case TextAlignment::BottomRight:
        return 1;
    default:
        return 0.5f;
    }
}

} // namespace

TextLayout LayOutText(const std::vector<TextRun>& runs, float lineHeight, TextAlignment alignment, bool wrap,
                      Engine::Vector2 box, const GlyphMetrics& metrics) {
    TextLayout layout;
    // Written this way round so that NaN is turned away too.
    if (!(lineHeight > 0)) {
        return layout;
    }
    const std::vector<Token> tokens = Tokenise(runs, lineHeight, metrics);
    const std::vector<Line> lines = BreakLines(tokens, wrap, box.x);
    layout.Lines = static_cast<int>(lines.size());

    const float total = lineHeight * static_cast<float>(lines.size());
    // With a box 100 high and two lines of 30, 40 is left over and middle alignment starts at 20.
    // Text taller than the box makes this negative, so centred text spills out equally at both
    // ends.
    float top = (box.y - total) * VerticalShare(alignment);
    const float baseline = metrics.Baseline(lineHeight);
    // Centres the smaller picture in its cell.
    const float margin = lineHeight * (1 - PICTURE_FRACTION) * 0.5f;
    for (const Line& line : lines) {
        float pen = (box.x - line.Width) * HorizontalShare(alignment);
        for (const Token* token : line.Tokens) {
            switch (token->Kind) {
            case TokenKind::Word:
                for (size_t c = 0; c < token->Chars.size(); ++c) {
                    const char32_t next = c + 1 < token->Chars.size() ? token->Chars[c + 1] : 0;
                    layout.Glyphs.push_back({token->Chars[c], {pen, top + baseline}});
                    pen += metrics.Advance(token->Chars[c], next, lineHeight);
                }
                break;
            case TokenKind::Picture:
                layout.Pictures.push_back({token->Sprite, {pen + margin, top + margin}, lineHeight * PICTURE_FRACTION});
                pen += token->Width;
                break;
            case TokenKind::Space:
            case TokenKind::Break:
                pen += token->Width;
                break;
            }
        }
        top += lineHeight;
    }
    return layout;
}

// Each pass uses at least one byte and adds one character, so the reserved size is enough. The
// bytes C3 A9 give 3, then 3 * 64 + 0x29 = 0xE9.
std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t value = 0;
        if (lead < 0x80) {
            value = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            value = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            value = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            value = lead & 0x07;
        } else {
            out.push_back(REPLACEMENT);
            ++i;
            continue;
        }
        // Checked before the continuation bytes are read, so a sequence cut off at the end is
        // never read past it.
        bool good = i + static_cast<size_t>(extra) < text.size();
        for (int k = 1; good && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            good = (next & 0xC0) == 0x80;
            value = (value << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        static constexpr char32_t MINIMUM[] = {0, 0x80, 0x800, 0x10000};
        if (!good || value < MINIMUM[extra] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
            out.push_back(REPLACEMENT);
            // Only the lead byte is skipped, so a valid character right after a broken sequence is
            // kept. A lone E2 82 at the end gives two replacements.
            ++i;
            continue;
        }
        out.push_back(value);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

} // namespace Frontend
