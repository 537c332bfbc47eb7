/*
 * Checks how label text is split into runs of characters, pictures and line breaks, and that a
 * label replaces its runs as a whole. The small builders spell out the expected runs for a table
 * of inputs, which are compared with the parser's result in order.
 */
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <vector>

namespace Engine::UI {
namespace {

// Runs that are not pictures carry -1 as their sprite, and the comparison covers that field too.
TextRun Chars(const char* text) {
    return {TextRunKind::Text, text, -1};
}
TextRun Picture(int sprite) {
    return {TextRunKind::Sprite, {}, sprite};
}
TextRun Break() {
    return {TextRunKind::LineBreak, {}, -1};
}

struct ParseCase {
    const char* Input;
    std::vector<TextRun> Expected;
};

// Neighbouring tags and breaks leave no empty text run between them, and empty input gives no runs
// at all. A "<" that starts no valid tag stays within the text around it, so "1 < 2" is one run.
const ParseCase PARSES[] = {
    {"", {}},
    {"1.5K<sprite=0>", {Chars("1.5K"), Picture(0)}},
    {"<sprite=12>x", {Picture(12), Chars("x")}},
    {"a<sprite=1><sprite=2>b", {Chars("a"), Picture(1), Picture(2), Chars("b")}},
    {"<sprite=007>", {Picture(7)}},
    {"CLAIM\n50", {Chars("CLAIM"), Break(), Chars("50")}},
    {"\n\n", {Break(), Break()}},
    // Malformed tags and other markup are shown as written.
    {"<sprite=>", {Chars("<sprite=>")}},
    {"<sprite=a>", {Chars("<sprite=a>")}},
    {"<sprite=-1>", {Chars("<sprite=-1>")}},
    {"<sprite=+1>", {Chars("<sprite=+1>")}},
    {"<sprite=3", {Chars("<sprite=3")}},
    {"<sprite=3 >", {Chars("<sprite=3 >")}},
    {"<sprite=99999999999>", {Chars("<sprite=99999999999>")}}, // beyond any picture number
    {"<SPRITE=1>", {Chars("<SPRITE=1>")}},
    {"<b>MAX</b>", {Chars("<b>MAX</b>")}},
    {"1 < 2<sprite=4>", {Chars("1 < 2"), Picture(4)}},
    {"<<sprite=5>>", {Chars("<"), Picture(5), Chars(">")}},
};

TEST(TextRuns, SpriteTagsBecomePicturesAndEverythingElseStaysText) {
    for (const ParseCase& row : PARSES) {
        SCOPED_TRACE(row.Input);
        EXPECT_EQ(row.Expected, ParseTextRuns(row.Input));
    }
}

TEST(Text, SettingTheTextReplacesItsRunsAndLeavesOldRunsToTheirHolders) {
    Text label("10<sprite=0>");
    // Holds on to the first list across SetText, which therefore has to make a new list instead of
    // editing this one.
    const auto before = label.Runs();
    label.SetText("MAX");
    EXPECT_EQ((std::vector<TextRun>{Chars("MAX")}), *label.Runs());
    EXPECT_EQ((std::vector<TextRun>{Chars("10"), Picture(0)}), *before); // a draw item made earlier still reads its own
}

} // namespace
} // namespace Engine::UI
