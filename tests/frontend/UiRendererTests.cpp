/*
 * Draws engine UI through a shell, reads the pixels back and judges text, images, icons, buttons
 * and canvases by what was painted. UiWorld builds the elements, UiDrawing::Open attaches a shell
 * of a given size to that world, and Draw renders the UI alone over black. DrawnBox turns an
 * element's rectangle into output pixels, and the tests count or sample the pixels there. The
 * world stays for the whole test, so a test can open another shell and see the same elements in
 * it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "FrontendTestSupport.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Frontend::Testing {

namespace {

using Engine::Color;
using Engine::Vector2;
using Engine::UI::FillMethod;
using Engine::UI::FillOrigin;

constexpr SDL_Color BLACK{0, 0, 0, 255};

// A canvas (reference 1080 x 1920) over an empty world, and elements on it in canvas units.
struct UiWorld {
    Engine::World World;
    Engine::GameObject* Root = nullptr;

    UiWorld() {
        Root = &World.CreateGameObject("Canvas");
        Root->AddComponent<Engine::UI::RectTransform>();
        Root->AddComponent<Engine::UI::Canvas>();
    }

    // Anchors and pivot keep their defaults, which put position {0, 0} in the middle of the
    // canvas. At 540 x 960 a {200, 200} element there covers the 100 x 100 pixels around (270,
    // 480).
    Engine::GameObject& Element(const std::string& name, Vector2 position, Vector2 size) {
        Engine::GameObject& object = World.CreateGameObject(name, &Root->GetTransform());
        auto& rect = object.AddComponent<Engine::UI::RectTransform>();
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta(size);
        return object;
    }
};

// The element's rectangle in the drawing: left, top, right, bottom.
struct Box {
    // X1 and Y1 are the first column and row past the element, so a width is X1 - X0 and the last
    // row is Y1 - 1.
    int X0, Y0, X1, Y1;
    int Area() const { return (X1 - X0) * (Y1 - Y0); }
};

// The screen rectangle has y going up and the output has it going down, so the top-left output
// corner comes from Y + Height. The element must have a RectTransform, and the mapping must be up
// to date. Open updates it, so a test may call this before its first Draw.
Box DrawnBox(const Engine::GameObject& element, const ScreenMapping& mapping) {
    const Engine::UI::Rect rect = element.GetComponent<Engine::UI::RectTransform>()->ScreenRect();
    const Vector2 topLeft = mapping.ScreenToOutput({rect.X, rect.Y + rect.Height});
    const Vector2 bottomRight = mapping.ScreenToOutput({rect.X + rect.Width, rect.Y});
    return {static_cast<int>(std::lround(topLeft.x)), static_cast<int>(std::lround(topLeft.y)),
            static_cast<int>(std::lround(bottomRight.x)), static_cast<int>(std::lround(bottomRight.y))};
}

int CountIn(const PixelImage& image, Box box, const std::function<bool(SDL_Color)>& test) {
    return CountPixels(image, box.X0, box.Y0, box.X1, box.Y1, test);
}

// Draw clears to black, so any other colour was painted by the UI. Something painted in pure black
// would not be counted.
bool NotBlack(SDL_Color c) {
    return !Same(c, BLACK);
}

class UiDrawing : public testing::Test {
protected:
    void SetUp() override { Open(540, 960); }

    void Open(int width, int height, const std::string& font = {}) {
        // The old shell has to let go of the world before the next one attaches to it. Assigning
        // without this reset would build the new shell while the old one still existed.
        _shell.reset();
        _shell = MakeShell(width, height, std::nullopt, font);
        ASSERT_NE(_shell, nullptr);
        _shell->Attach(_ui.World);
        _shell->UpdateMapping();
    }

    // The UI alone over black.
    PixelImage Draw() {
        _shell->UpdateMapping();
        SDL_Renderer* renderer = _shell->GetWindow().Renderer();
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        // Goes to the UI renderer directly and not through Shell::Draw, so no camera background
        // gets into the pixel counts.
        _shell->GetUiRenderer().Draw(_ui.World, _shell->Mapping());
        // Reads before anything is presented, because SDL does not promise the back buffer's
        // contents afterwards. A failed read gives an empty image.
        return Screenshot::Read(renderer).value_or(PixelImage{});
    }

    UiWorld _ui;
    // Declared after _ui so that it is destroyed first, while the world it is attached to still
    // exists.
    std::unique_ptr<Shell> _shell;
};

TEST_F(UiDrawing, TextIsDrawnInsideItsRectangle) {
    Engine::GameObject& label = _ui.Element("Label", {0, 200}, {800, 160});
    label.AddComponent<Engine::UI::Text>("Glimmet 1234").SetFontSize(100);
    const PixelImage image = Draw();
    const Box box = DrawnBox(label, _shell->Mapping());
    ASSERT_EQ(box.X1 - box.X0, 400); // canvas scale 0.5 at 540 x 960
    const int inside = CountIn(image, box, NotBlack);
    const int everywhere = CountPixels(image, 0, 0, image.Width, image.Height, NotBlack);
    // The box is 400 x 80 = 32000 pixels, so the text must light more than 1600 and fewer than
    // 24000 of them. Equal counts inside and everywhere then show that no glyph spills over the
    // edge.
    EXPECT_GT(inside, box.Area() / 20);    // glyphs, not a speck
    EXPECT_LT(inside, box.Area() * 3 / 4); // glyphs, not a filled box
    EXPECT_EQ(everywhere, inside);
    EXPECT_TRUE(_shell->Text().HasFont());
    // The text has ten different visible characters, since the m is repeated, so a cache that
    // holds each glyph once still passes 8.
    EXPECT_GT(_shell->Text().CachedGlyphCount(), 8u);
}

TEST_F(UiDrawing, TextTakesItsColourAndItsGroupsAlpha) {
    Engine::GameObject& label = _ui.Element("Label", {0, 0}, {800, 200});
    auto& text = label.AddComponent<Engine::UI::Text>("HHHH");
    text.SetFontSize(160);
    text.SetColor(Color::FromHex(0xff2020));
    const PixelImage image = Draw();
    const Box box = DrawnBox(label, _shell->Mapping());
    // 0x20 is 32, just under the limit of 40. Edge pixels blended with black lose red and drop out
    // below 240, so only solid strokes count.
    const int red = CountIn(image, box, [](SDL_Color c) { return c.r > 240 && c.g < 40 && c.b < 40; });
    EXPECT_GT(red, 500); // the stems of the H's are solid red
}

TEST_F(UiDrawing, AMissingFontIsOneErrorAndTextDrawsAsBoxes) {
    // Must exist before Open to catch an error logged while the font is being loaded.
    Engine::CapturingLogSink log;
    Open(540, 960, "/nonexistent/NoSuchFont.ttf");
    Engine::GameObject& label = _ui.Element("Label", {0, 0}, {800, 160});
    label.AddComponent<Engine::UI::Text>("abc").SetFontSize(100);
    // Drawn twice because the error count below must stay at one: a missing font is reported once
    // and not for every frame.
    Draw();
    const PixelImage image = Draw();
    EXPECT_FALSE(_shell->Text().HasFont());
    ASSERT_EQ(log.Count(Engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.ContainsSubstring("/nonexistent/NoSuchFont.ttf"));
    const Box box = DrawnBox(label, _shell->Mapping());
    // The boxes should give 3 * 21 * 31 = 1953 pixels. The slack of 312 is one pixel all round the
    // three outlines, for edges that fall between pixels.
    const int inside = CountIn(image, box, NotBlack);
    // Three boxes of 0.42 x 0.62 line heights (50 pixels here).
    EXPECT_NEAR(inside, 3 * 21 * 31, 3 * (21 + 31) * 2);
}

TEST_F(UiDrawing, AFileThatIsNotAFontIsReportedTheSameWay) {
    Engine::CapturingLogSink log;
    // GLIMMET_SOURCE_DIR must be a string literal macro, since it is joined to the rest of the
    // path just by standing next to it.
    Open(540, 960, GLIMMET_SOURCE_DIR "/assets/Data/Levels/1.json");
    // Nothing has been drawn yet, so the error has to come from opening the shell or from asking
    // for the font.
    EXPECT_FALSE(_shell->Text().HasFont());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
}

struct FillCase {
    const char* Name;
    FillMethod Method;
    FillOrigin Origin;
    float Amount;
    float Share;                 // of the rectangle that is coloured
    // A negative DarkPoint.x means that there is no dark part to check, as in the "whole" row,
    // where the amount of 0.3 has no effect without a fill method.
    Vector2 LitPoint, DarkPoint; // unit square points (u right, v up) inside and outside the fill
};

TEST_F(UiDrawing, ImagesFillAsTheirFillSays) {
    const FillCase cases[] = {
        {"whole", FillMethod::None, FillOrigin::Bottom, 0.3f, 1, {0.9f, 0.9f}, {-1, -1}},
        {"left quarter", FillMethod::Horizontal, FillOrigin::Left, 0.25f, 0.25f, {0.1f, 0.5f}, {0.5f, 0.5f}},
        {"right half", FillMethod::Horizontal, FillOrigin::Right, 0.5f, 0.5f, {0.9f, 0.5f}, {0.1f, 0.5f}},
        {"bottom three quarters", FillMethod::Vertical, FillOrigin::Bottom, 0.75f, 0.75f, {0.5f, 0.1f}, {0.5f, 0.9f}},
        {"radial half from the top", FillMethod::Radial360, FillOrigin::Top, 0.5f, 0.5f, {0.8f, 0.5f}, {0.2f, 0.5f}},
    };
    Engine::GameObject& element = _ui.Element("Bar", {0, 0}, {600, 400});
    auto& image = element.AddComponent<Engine::UI::Image>();
    image.SetColor(Color::FromHex(0x20c0ff));
    const Box box = DrawnBox(element, _shell->Mapping());
    for (const FillCase& row : cases) {
        SCOPED_TRACE(row.Name);
        // One image serves all the rows, so each row sets method, origin and amount, and nothing
        // is left over from the row before.
        image.SetFillMethod(row.Method);
        image.SetFillOrigin(row.Origin);
        image.SetFillAmount(row.Amount);
        const PixelImage drawn = Draw();
        // The box is 300 x 200 = 60000 pixels. A quarter fill should light 15000 of them, and the
        // tolerance of 0.02 allows 1200 either way.
        const float share = static_cast<float>(CountIn(drawn, box, NotBlack)) / static_cast<float>(box.Area());
        EXPECT_NEAR(share, row.Share, 0.02f);
        // Rows run down while v runs up, so v = 0 is the last row, Y1 - 1. Both coordinates must
        // stay below 1, because u = 1 would give X1, which is already outside.
        auto at = [&](Vector2 p) {
            return drawn.At(box.X0 + static_cast<int>(p.x * static_cast<float>(box.X1 - box.X0)),
                            box.Y1 - 1 - static_cast<int>(p.y * static_cast<float>(box.Y1 - box.Y0)));
        };
        EXPECT_TRUE(Near(at(row.LitPoint), Color::FromHex(0x20c0ff), 2));
        if (row.DarkPoint.x >= 0) {
            EXPECT_TRUE(Same(at(row.DarkPoint), BLACK));
        }
    }
}

TEST_F(UiDrawing, NamedSpritesHaveTheirShapes) {
    // The panel spans -450 to -50 and the coin 150 to 350 across the canvas, so neither can paint
    // into the corners sampled for the other.
    Engine::GameObject& panel = _ui.Element("Panel", {-250, 0}, {400, 200});
    panel.AddComponent<Engine::UI::Image>("panel_background");
    Engine::GameObject& coin = _ui.Element("Coin", {250, 0}, {200, 200});
    coin.AddComponent<Engine::UI::Image>("coin_icon");
    const PixelImage image = Draw();

    const Box rounded = DrawnBox(panel, _shell->Mapping());
    EXPECT_TRUE(Same(image.At(rounded.X0, rounded.Y0), BLACK)); // a round corner leaves its corner out
    EXPECT_TRUE(Near(image.At((rounded.X0 + rounded.X1) / 2, (rounded.Y0 + rounded.Y1) / 2), Color::White(), 1));
    const Box disc = DrawnBox(coin, _shell->Mapping());
    const SDL_Color middle = image.At((disc.X0 + disc.X1) / 2, (disc.Y0 + disc.Y1) / 2);
    EXPECT_GT(middle.r, 200);
    EXPECT_GT(middle.g, 140);
    EXPECT_LT(middle.b, 90); // gold
    // The coin's box is 100 pixels wide, so this point lies about 68 pixels from its middle, well
    // beyond a radius of 50.
    EXPECT_TRUE(Same(image.At(disc.X0 + 2, disc.Y0 + 2), BLACK));
}

struct IconCase {
    const char* Sprite;
    Vector2 Lit;   // unit square point (u right, v up) the picture covers
    Vector2 Clear; // one it leaves clear although a plain rounded box would cover it
    bool Plain;    // white pieces only, so the image's colour shows as it is
};

// Every picture the game names draws inside its rectangle with its own outline, not as the rounded box that names
// without a picture get.
TEST_F(UiDrawing, EveryIconTheGameNamesHasItsOwnShape) {
    const IconCase cases[] = {
        {"icon_settings", {0.94f, 0.5f}, {0.5f, 0.5f}, true},           // a tooth; the hole
        {"icon_settings", {0.76f, 0.5f}, {0.9f, 0.66f}, true},          // the rim; between two teeth
        {"icon_settings_pressed", {0.87f, 0.65f}, {0.9f, 0.5f}, false}, // turned by half a tooth
        {"icon_settings_pressed", {0.74f, 0.5f}, {0.5f, 0.5f}, false},
        {"icon_sound", {0.2f, 0.5f}, {0.75f, 0.5f}, true},   // the magnet; between the waves
        {"icon_sound", {0.82f, 0.5f}, {0.12f, 0.88f}, true}, // the outer wave
        {"icon_haptic", {0.35f, 0.5f}, {0.5f, 0.5f}, true},  // the frame; the screen
        {"icon_haptic", {0.9f, 0.5f}, {0.84f, 0.84f}, true}, // a vibration mark
        {"icon_off", {0.5f, 0.5f}, {0.84f, 0.84f}, true},    // the slash; off it
        {"icon_off", {0.2f, 0.8f}, {0.16f, 0.16f}, true},
        {"icon_buff_speed", {0.78f, 0.5f}, {0.35f, 0.5f}, false},  // a tip; inside the first chevron
        {"icon_buff_dig", {0.3f, 0.3f}, {0.12f, 0.88f}, false},    // the handle; beyond the head's end
        {"icon_buff_dig", {0.68f, 0.68f}, {0.7f, 0.3f}, false},    // where head meets handle; below the blade
        {"icon_buff_income", {0.5f, 0.5f}, {0.5f, 0.9f}, false},   // the stack; above it
        {"icon_upgrade_arrow", {0.5f, 0.3f}, {0.15f, 0.2f}, true}, // the shaft; beside it
        {"icon_upgrade_arrow", {0.5f, 0.9f}, {0.12f, 0.9f}, true},
        {"circle", {0.5f, 0.5f}, {0.1f, 0.1f}, true},
        {"icon_coin", {0.5f, 0.5f}, {0.1f, 0.9f}, false},
        {"icon_gem", {0.5f, 0.5f}, {0.1f, 0.1f}, false},
        {"tap_hand_0", {0.5f, 0.3f}, {0.1f, 0.9f}, false},
    };
    constexpr Color TINT = Color::FromHex(0x40c0ff);
    Engine::GameObject& element = _ui.Element("Icon", {0, 0}, {300, 300});
    auto& image = element.AddComponent<Engine::UI::Image>();
    image.SetColor(TINT);
    const Box box = DrawnBox(element, _shell->Mapping());
    const auto at = [&](const PixelImage& drawn, Vector2 p) {
        return drawn.At(box.X0 + static_cast<int>(p.x * static_cast<float>(box.X1 - box.X0)),
                        box.Y1 - 1 - static_cast<int>(p.y * static_cast<float>(box.Y1 - box.Y0)));
    };
    // The rounded box is drawn first as the measure for the icons. Its pixel count caps theirs,
    // and its picture shows that each Clear point is one that the box would have painted, so
    // finding it black tells the icon from the box.
    image.SetSprite("rounded");
    const PixelImage plainBox = Draw();
    const int boxPixels = CountIn(plainBox, box, NotBlack);
    for (const IconCase& row : cases) {
        SCOPED_TRACE(std::string(row.Sprite) + " at " + std::to_string(row.Lit.x) + ", " + std::to_string(row.Lit.y));
        ASSERT_FALSE(Same(at(plainBox, row.Clear), BLACK)); // the clear point is one a box covers
        image.SetSprite(row.Sprite);
        const PixelImage drawn = Draw();
        // At 150 x 150 pixels the icon must light more than 2812 of 22500, and less than nine
        // tenths of what the rounded box does. The total over the whole image must be the same
        // number, or something was painted outside the rectangle.
        const int inside = CountIn(drawn, box, NotBlack);
        EXPECT_EQ(CountPixels(drawn, 0, 0, drawn.Width, drawn.Height, NotBlack), inside);
        EXPECT_GT(inside, box.Area() / 8);
        EXPECT_LT(inside, boxPixels * 9 / 10);
        const SDL_Color lit = at(drawn, row.Lit);
        EXPECT_FALSE(Same(lit, BLACK)) << Describe(lit);
        // A piece with a colour of its own mixes it with the tint, so for those icons the lit
        // point only has to differ from black.
        if (row.Plain) {
            EXPECT_TRUE(Near(lit, TINT, 2)) << Describe(lit);
        }
        EXPECT_TRUE(Same(at(drawn, row.Clear), BLACK)) << Describe(at(drawn, row.Clear));
    }
}

// An icon fills as any image does: half the gear from the left keeps its left tooth and loses its right one.
TEST_F(UiDrawing, AnIconRespectsItsFillAmount) {
    Engine::GameObject& element = _ui.Element("Icon", {0, 0}, {300, 300});
    auto& image = element.AddComponent<Engine::UI::Image>("icon_settings");
    image.SetFillMethod(FillMethod::Horizontal);
    image.SetFillOrigin(FillOrigin::Left);
    image.SetFillAmount(0.5f);
    const PixelImage drawn = Draw();
    const Box box = DrawnBox(element, _shell->Mapping());
    const int y = (box.Y0 + box.Y1) / 2;
    // Multiplying before dividing matters in whole numbers: 150 * 6 / 100 is 9 pixels from the
    // left edge, on the left tooth, while 6 / 100 alone would be 0.
    EXPECT_TRUE(Near(drawn.At(box.X0 + (box.X1 - box.X0) * 6 / 100, y), Color::White(), 1));
    // Counting starts one column past the middle, so a partly covered column at the cut does no
    // harm.
    EXPECT_EQ(CountIn(drawn, {(box.X0 + box.X1) / 2 + 1, box.Y0, box.X1, box.Y1}, NotBlack), 0);
}

TEST_F(UiDrawing, AnInlineSpriteTagDrawsItsPictureInTheText) {
    Engine::GameObject& label = _ui.Element("Price", {0, 0}, {600, 160});
    label.AddComponent<Engine::UI::Text>("<sprite=0>").SetFontSize(120);
    const PixelImage image = Draw();
    const Box box = DrawnBox(label, _shell->Mapping());
    // White text cannot pass this test, because its red is as high as its blue.
    const int gem = CountIn(image, box, [](SDL_Color c) { return c.b > 180 && c.b > c.r + 60; });
    // A 54 x 54 square has 2916 pixels, so 600 is about a fifth of it. That leaves room for the
    // gem's outline and for pieces in shades that the colour test turns down.
    EXPECT_GT(gem, 600); // a gem of about 54 x 54 pixels
}

TEST_F(UiDrawing, APressedButtonDrawsInItsPressedTint) {
    Engine::GameObject& element = _ui.Element("Button", {0, 0}, {400, 200});
    auto& image = element.AddComponent<Engine::UI::Image>();
    image.SetColor(Color::FromHex(0xf0f0f0));
    auto& button = element.AddComponent<Engine::UI::Button>();
    const Box box = DrawnBox(element, _shell->Mapping());
    const int cx = (box.X0 + box.X1) / 2;
    const int cy = (box.Y0 + box.Y1) / 2;
    // The unpressed colour is checked first, so the later change can only come from the press.
    EXPECT_TRUE(Near(Draw().At(cx, cy), Color::FromHex(0xf0f0f0), 1));

    // The press is queued and takes effect in the Step that follows. Half the screen size is the
    // middle, where the button lies.
    _ui.World.GetInput().QueuePointerDown(_ui.World.ScreenSize() * 0.5f);
    _ui.World.Step(1.0f / 60);
    ASSERT_TRUE(button.IsPressed());
    const Color pressed = button.Colors().Pressed;
    // 0.941 is 0xf0 / 255, so each channel is expected to be the image's own colour times the
    // pressed tint.
    const Color expected{0.941f * pressed.r, 0.941f * pressed.g, 0.941f * pressed.b, 1};
    EXPECT_TRUE(Near(Draw().At(cx, cy), expected, 2));
}

// The canvas scales with the window: the same element covers the same share of a smaller window.
TEST_F(UiDrawing, TheCanvasScalesWithTheWindow) {
    Engine::GameObject& element = _ui.Element("Square", {0, 0}, {200, 200});
    element.AddComponent<Engine::UI::Image>().SetColor(Color::FromHex(0xffffff));
    struct Row {
        int Width, Height;
        int Side; // pixels: 200 canvas units at the canvas scale factor
    };
    // The canvas scale is the width over the reference of 1080: 0.5, 0.25 and 1, so 200 units
    // become 100, 50 and 200 pixels.
    for (const Row row : {Row{540, 960, 100}, Row{270, 480, 50}, Row{1080, 1920, 200}}) {
        SCOPED_TRACE(row.Width);
        // Replaces the shell while the element stays in _ui.World, so one square is measured in
        // all three windows.
        Open(row.Width, row.Height);
        const PixelImage image = Draw();
        // The count can be exact because the square's edges fall on whole pixels: at 540 x 960 it
        // starts at (540 - 100) / 2 = 220 and (960 - 100) / 2 = 430.
        EXPECT_EQ(CountPixels(image, 0, 0, image.Width, image.Height, NotBlack), row.Side * row.Side);
    }
}

TEST_F(UiDrawing, TheDrawListComesFromEveryCanvasInOrder) {
    Engine::GameObject& under = _ui.Element("Under", {0, 0}, {400, 400});
    under.AddComponent<Engine::UI::Image>().SetColor(Color::FromHex(0xff0000));
    Engine::GameObject& overlay = _ui.World.CreateGameObject("Overlay");
    overlay.AddComponent<Engine::UI::RectTransform>();
    // The first canvas keeps its default sort order, so the higher one here must put this canvas
    // on top.
    overlay.AddComponent<Engine::UI::Canvas>().SetSortOrder(5);
    Engine::GameObject& over = _ui.World.CreateGameObject("Over", &overlay.GetTransform());
    over.AddComponent<Engine::UI::RectTransform>().SetSizeDelta({200, 200});
    over.AddComponent<Engine::UI::Image>().SetColor(Color::FromHex(0x00ff00));
    const PixelImage image = Draw();
    EXPECT_TRUE(Near(image.At(270, 480), Color::FromHex(0x00ff00), 1));
    // The red square begins at x = 170 and the green one at 220, so x = 190 shows the lower canvas
    // where the upper one does not cover it.
    EXPECT_TRUE(Near(image.At(270 - 80, 480), Color::FromHex(0xff0000), 1));
    // Two images make two items; the canvases themselves add none.
    EXPECT_EQ(_shell->GetUiRenderer().LastItemCount(), 2u);
}

} // namespace

} // namespace Frontend::Testing
