/*
 * Builds small canvases and compares the flat list of draw items made from them with what should
 * appear on screen. One test fixes the order of the items, one the conversion from canvas units to
 * screen pixels, and one the colours together with the graphics that are left out. The last test
 * also rebuilds its list into the same vector after changing the button and the group.
 */
#include "engine/ui/DrawList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTestSupport.h"

namespace Engine::UI {
namespace {

using Testing::FULL_SCREEN;
using Testing::MakeCanvas;
using Testing::MakeElement;
using Testing::MakeImage;

// Reduces the items to sprite names so that a whole order can be compared at once; text items
// become "text".
std::vector<std::string> SpritesOf(const std::vector<DrawItem>& items) {
    std::vector<std::string> out;
    for (const DrawItem& item : items) {
        out.push_back(item.Kind == DrawKind::Text ? "text" : item.Sprite);
    }
    return out;
}

TEST(DrawList, WalksCanvasesBySortOrderAndEachInHierarchyOrder) {
    World world;
    // Made first but sorted at 10, so its hand must still come out after the main canvas at 0.
    Canvas& overlay = MakeCanvas(world, "Overlay", 10);
    MakeImage(overlay.GetGameObject(), "Hand").SetSprite("hand");
    Canvas& main = MakeCanvas(world, "Main", 0);
    Image& panel = MakeImage(main.GetGameObject(), "Panel", FULL_SCREEN);
    panel.SetSprite("panel");
    MakeImage(panel.GetGameObject(), "Coin").SetSprite("coin");
    // Added after the coin was made, to show that creation time does not decide the order.
    panel.GetGameObject().AddComponent<Text>("12K");
    MakeImage(main.GetGameObject(), "Hidden").GetGameObject().SetActive(false);
    MakeImage(main.GetGameObject(), "Settings").SetSprite("settings");

    // The panel's own graphics come before its children; the hidden image is left out.
    EXPECT_EQ((std::vector<std::string>{"panel", "text", "coin", "settings", "hand"}), SpritesOf(BuildDrawList(world)));
}

TEST(DrawList, DescribesImagesAndTextInScreenPixels) {
    World world;
    world.SetScreenSize({540, 960}); // half the reference size: one canvas unit is half a pixel
    Canvas& canvas = MakeCanvas(world);
    Image& bar = MakeImage(canvas.GetGameObject(), "Bar", {{0, 0}, {0, 0}, {0, 0}, {100, 200}, {400, 40}});
    bar.SetSprite("bar");
    bar.SetColor(Color::FromHex(0xff0000));
    bar.SetFillMethod(FillMethod::Horizontal);
    bar.SetFillAmount(0.4f);
    Text& label = MakeElement(canvas.GetGameObject(), "Price").AddComponent<Text>("1.5K<sprite=0>");
    label.SetFontSize(48);
    label.SetAlignment(TextAlignment::Right);
    label.SetSpriteAsset("gems");

    const std::vector<DrawItem> items = BuildDrawList(world);
    ASSERT_EQ(2u, items.size());
    const DrawItem& image = items[0];
    EXPECT_EQ(DrawKind::Image, image.Kind);
    // Position (100, 200) and size 400 x 40 halve to a corner at (50, 100) with edges of 200 and
    // 20 pixels.
    EXPECT_EQ((ScreenQuad{{50, 100}, {200, 0}, {0, 20}}), image.Quad);
    EXPECT_EQ(Color::FromHex(0xff0000), image.Color);
    // No origin was set, so the item carries Bottom even for a horizontal fill.
    EXPECT_EQ((ImageFill{FillMethod::Horizontal, FillOrigin::Bottom, 0.4f, true}), image.Fill);
    EXPECT_EQ(bar.GetInstanceID(), image.SourceId);

    const DrawItem& text = items[1];
    EXPECT_EQ(DrawKind::Text, text.Kind);
    EXPECT_EQ(label.Runs(), text.Runs);
    EXPECT_FLOAT_EQ(24, text.FontSize);
    EXPECT_EQ(TextAlignment::Right, text.Alignment);
    EXPECT_EQ("gems", text.SpriteAsset);
}

TEST(DrawList, AppliesGroupAlphaAndButtonTintAndSkipsWhatShowsNothing) {
    World world;
    Canvas& canvas = MakeCanvas(world);
    GameObject& panel = MakeElement(canvas.GetGameObject(), "Panel");
    CanvasGroup& fade = panel.AddComponent<CanvasGroup>();
    fade.SetAlpha(0.5f);
    Image& buttonImage = MakeImage(panel, "Button");
    buttonImage.SetSprite("button");
    Button& button = buttonImage.GetGameObject().AddComponent<Button>();
    // From here on come four graphics with nothing to show: a fill of zero, a clear colour, an
    // empty text and a rect of zero width.
    Image& emptyFill = MakeImage(panel, "Empty fill");
    emptyFill.SetFillMethod(FillMethod::Radial360);
    emptyFill.SetFillAmount(0);
    Image& clear = MakeImage(panel, "Clear");
    clear.SetColor(Color::Clear());
    MakeElement(panel, "No text").AddComponent<Text>();
    MakeImage(panel, "Flat", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {0, 50}});

    std::vector<DrawItem> items = BuildDrawList(world);
    ASSERT_EQ(1u, items.size()) << "only the button shows";
    EXPECT_EQ((Color{1, 1, 1, 0.5f}), items[0].Color);

    button.SetInteractable(false);
    // This overload must replace the old items: were the new ones appended, items[0] would still
    // hold the earlier colour.
    BuildDrawList(world, items);
    const Color disabled = button.Colors().Disabled;
    // The button's tint and the group's alpha multiply, so neither hides the other.
    EXPECT_EQ((Color{disabled.r, disabled.g, disabled.b, disabled.a * 0.5f}), items[0].Color);

    // A disabled group no longer fades its children, and with tinting off the button leaves its
    // image white although it is still not interactable.
    fade.SetEnabled(false);
    button.SetTintsImage(false);
    BuildDrawList(world, items);
    EXPECT_EQ(Color::White(), items[0].Color);
}

} // namespace
} // namespace Engine::UI
