#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "frontend/TextLayout.h"

namespace Frontend {

namespace {

using Engine::UI::ParseTextRuns;
using Engine::UI::TextAlignment;

// Every character a tenth of the line height wide, the baseline at 80 % of it.
class EvenMetrics final : public GlyphMetrics {
public:
    float Advance(char32_t, char32_t, float lineHeight) const override { return lineHeight * 0.1f; }
    float Baseline(float lineHeight) const override { return lineHeight * 0.8f; }
};

const EvenMetrics METRICS;
constexpr float LINE = 100; // every glyph 10 wide

// The text of each laid-out line, read back from the glyphs' pens (pictures as '#').
std::vector<std::string> LinesOf(const TextLayout& layout) {
    std::vector<std::string> lines(static_cast<size_t>(layout.Lines));
    for (const PlacedGlyph& glyph : layout.Glyphs) {
        lines.at(static_cast<size_t>(glyph.Pen.y / LINE)).push_back(static_cast<char>(glyph.Codepoint));
    }
    for (const PlacedPicture& picture : layout.Pictures) {
        lines.at(static_cast<size_t>(picture.TopLeft.y / LINE)).push_back('#');
    }
    return lines;
}

struct WrapCase {
    const char* Text;
    float Width;
    std::vector<std::string> Lines;
};

TEST(TextLayout, WrapsAtWordsThatWouldPassTheRightEdge) {
    const WrapCase cases[] = {
        {"one two three", 1000, {"onetwothree"}},
        {"one two three", 70, {"onetwo", "three"}}, // "one two" is 70 wide and fits exactly
        {"one two three", 60, {"one", "two", "three"}},
        {"unbreakable word", 50, {"unbreakable", "word"}}, // a long word keeps its own line
        {"a\nb c", 1000, {"a", "bc"}},
        {"a\n\nb", 1000, {"a", "", "b"}},
        {"", 100, {""}},
    };
    for (const WrapCase& row : cases) {
        SCOPED_TRACE(row.Text + std::string(" in ") + std::to_string(row.Width));
        const TextLayout layout =
            LayOutText(ParseTextRuns(row.Text), LINE, TextAlignment::TopLeft, true, {row.Width, 1000}, METRICS);
        EXPECT_EQ(LinesOf(layout), row.Lines);
    }
}

TEST(TextLayout, WithoutWrappingOnlyLineBreaksBreak) {
    const TextLayout layout =
        LayOutText(ParseTextRuns("one two three\nfour"), LINE, TextAlignment::TopLeft, false, {20, 1000}, METRICS);
    EXPECT_EQ(LinesOf(layout), (std::vector<std::string>{"onetwothree", "four"}));
}

TEST(TextLayout, SpacesWhereALineWrappedAreDropped) {
    // "ab   cd" in 30: "ab" then "cd" starting at the left edge, not after the spaces.
    const TextLayout layout =
        LayOutText(ParseTextRuns("ab   cd"), LINE, TextAlignment::TopLeft, true, {30, 1000}, METRICS);
    ASSERT_EQ(layout.Glyphs.size(), 4u);
    EXPECT_FLOAT_EQ(layout.Glyphs[2].Pen.x, 0);
    EXPECT_FLOAT_EQ(layout.Glyphs[2].Pen.y, LINE + 80);
}

struct AlignCase {
    TextAlignment Alignment;
    float FirstX;    // "ab" is 20 wide in a box 100 wide
    float BaselineY; // one line of 100 in a box 300 high, baseline 80 below its top
};

TEST(TextLayout, AlignsInTheBox) {
    const AlignCase cases[] = {
        {TextAlignment::TopLeft, 0, 80},     {TextAlignment::Top, 40, 80},     {TextAlignment::TopRight, 80, 80},
        {TextAlignment::Left, 0, 180},       {TextAlignment::Center, 40, 180}, {TextAlignment::Right, 80, 180},
        {TextAlignment::BottomLeft, 0, 280}, {TextAlignment::Bottom, 40, 280}, {TextAlignment::BottomRight, 80, 280},
    };
    for (const AlignCase& row : cases) {
        SCOPED_TRACE(static_cast<int>(row.Alignment));
        const TextLayout layout = LayOutText(ParseTextRuns("ab "), LINE, row.Alignment, true, {100, 300}, METRICS);
        ASSERT_EQ(layout.Glyphs.size(), 2u);
        EXPECT_FLOAT_EQ(layout.Glyphs[0].Pen.x, row.FirstX); // the trailing space does not count
        EXPECT_FLOAT_EQ(layout.Glyphs[0].Pen.y, row.BaselineY);
    }
}

TEST(TextLayout, InlinePicturesTakeALineHeightInTheFlow) {
    const TextLayout layout =
        LayOutText(ParseTextRuns("12<sprite=0>3"), LINE, TextAlignment::TopLeft, true, {1000, 1000}, METRICS);
    ASSERT_EQ(layout.Pictures.size(), 1u);
    EXPECT_EQ(layout.Pictures[0].Sprite, 0);
    EXPECT_FLOAT_EQ(layout.Pictures[0].Size, LINE * PICTURE_FRACTION);
    EXPECT_FLOAT_EQ(layout.Pictures[0].TopLeft.x, 20 + LINE * (1 - PICTURE_FRACTION) / 2);
    ASSERT_EQ(layout.Glyphs.size(), 3u);
    EXPECT_FLOAT_EQ(layout.Glyphs[2].Pen.x, 20 + LINE); // "3" after the picture
    // A picture wraps like a word.
    const TextLayout wrapped =
        LayOutText(ParseTextRuns("price <sprite=3>"), LINE, TextAlignment::TopLeft, true, {100, 1000}, METRICS);
    EXPECT_EQ(LinesOf(wrapped), (std::vector<std::string>{"price", "#"}));
}

TEST(TextLayout, NoLineHeightLaysOutNothing) {
    EXPECT_TRUE(LayOutText(ParseTextRuns("x"), 0, TextAlignment::Center, true, {10, 10}, METRICS).Glyphs.empty());
}

struct Utf8Case {
    std::string Text;
    std::u32string CodePoints;
};

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    const Utf8Case cases[] = {
        {"abc", U"abc"},
        {"\xc3\xa9t\xc3\xa9", U"\u00e9t\u00e9"}, // two-byte
        {"\xe2\x82\xac", U"\u20ac"},             // three-byte
        {"\xf0\x9f\x92\x8e", U"\U0001F48E"},     // four-byte
        {"a\xff"
         "b",
         U"a\uFFFDb"},                           // a byte that starts nothing
        {"\xc3", U"\uFFFD"},                     // cut short at the end
        {"\xc3(", U"\uFFFD("},                   // a lead without its follower
        {"\xc0\xaf", U"\uFFFD\uFFFD"},           // overlong
        {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"}, // a surrogate
    };
    for (const Utf8Case& row : cases) {
        SCOPED_TRACE(row.Text);
        EXPECT_EQ(DecodeUtf8(row.Text), row.CodePoints);
    }
}

} // namespace

} // namespace Frontend
