/*
 * Checks where UI rectangles land on the screen and how a canvas scales. Two tables drive the
 * placement and scale tests, while NestedScene gives two more tests a parent and child under a
 * scaled parent and a half-size screen. Screen rectangles are in pixels with y pointing up and X,
 * Y at the lower-left corner. Size() is in the element's own units, so the two agree only where
 * the combined scale is 1.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTestSupport.h"

namespace Engine::UI {
namespace {

using Testing::Layout;
using Testing::MakeCanvas;
using Testing::MakeElement;

void ExpectRectNear(const Rect& expected, const Rect& actual) {
    constexpr float EPS = 1e-3f;
    EXPECT_NEAR(expected.X, actual.X, EPS);
    EXPECT_NEAR(expected.Y, actual.Y, EPS);
    EXPECT_NEAR(expected.Width, actual.Width, EPS);
    EXPECT_NEAR(expected.Height, actual.Height, EPS);
}

struct PlacementCase {
    const char* Name;
    Testing::Layout Placement;
    Rect Expected; // screen pixels on a 1080 x 1920 screen at scale 1
};

// An element's pivot sits at its anchor point plus its position, and the size is the anchor span
// plus the given size. For the off-centre pivot, the anchor is (540, 960), so the corner is 540 -
// 0.25 * 100 = 515 and 960 - 1 * 40 = 920. In the last row the width is 1080 - 100 = 980 and the
// left edge is 540 + 30 - 490 = 80.
const PlacementCase PLACEMENTS[] = {
    {"centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}}, {490, 935, 100, 50}},
    {"bottom-left corner", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}, {10, 20, 100, 50}},
    {"top-right corner, pivot at its own top right",
     {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}},
     {970, 1850, 100, 50}},
    {"top-left, pivot top-left", {{0, 1}, {0, 1}, {0, 1}, {50, -50}, {200, 100}}, {50, 1770, 200, 100}},
    {"pivot off-centre moves the rectangle around the anchor",
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 1}, {0, 0}, {100, 40}},
     {515, 920, 100, 40}},
    {"stretched with a margin", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}}, {10, 20, 1060, 1880}},
    {"bottom bar stretched across", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 200}}, {0, 0, 1080, 200}},
    {"stretched and shifted", {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {30, 100}, {-100, 80}}, {80, 1020, 980, 80}},
};

TEST(RectTransform, PlacesElementsByAnchorsPivotPositionAndSize) {
    World world;
    Canvas& canvas = MakeCanvas(world);
    for (const PlacementCase& row : PLACEMENTS) {
        SCOPED_TRACE(row.Name);
        RectTransform& rect =
            *MakeElement(canvas.GetGameObject(), row.Name, row.Placement).GetComponent<RectTransform>();
        ExpectRectNear(row.Expected, rect.ScreenRect());
        EXPECT_NEAR(row.Expected.Width, rect.Size().x, 1e-3f);
    }
}

struct ScaleCase {
    Vector2 Screen;
    // 0 follows the width ratio, 1 the height ratio, and values between blend the two.
    float Match;
    float Expected;
};

// Ratios are taken against 1080 x 1920. At 1080 x 960 the width ratio is 1 and the height ratio
// 0.5, and a half-way match expects their geometric mean, sqrt(1 * 0.5) = 0.7071, where a plain
// average would give 0.75.
const ScaleCase SCALES[] = {
    {{1080, 1920}, 0.5f, 1}, {{540, 960}, 0, 0.5f},  {{2160, 3840}, 1, 2},
    {{1080, 960}, 0, 1},     {{1080, 960}, 1, 0.5f}, {{1080, 960}, 0.5f, 0.70710678f},
    {{0, 1920}, 0.5f, 1}, // a window minimised to nothing keeps a usable scale
};

TEST(Canvas, ScalesReferencePixelsToTheScreenByWidthHeightOrABlend) {
    World world;
    Canvas& canvas = MakeCanvas(world);
    for (const ScaleCase& row : SCALES) {
        SCOPED_TRACE(testing::Message() << row.Screen.x << "x" << row.Screen.y << " match " << row.Match);
        // One canvas serves all rows, so the factor has to follow each new screen size and match
        // without a world step in between.
        world.SetScreenSize(row.Screen);
        canvas.SetMatchWidthOrHeight(row.Match);
        EXPECT_NEAR(row.Expected, canvas.ScaleFactor(), 1e-5f);
    }
}

// A half-size screen (0.5 pixels per unit) and a parent scaled 2x: one child unit is one pixel.
struct NestedScene {
    World world;
    // Each member's initialiser uses the ones above it, so the declaration order must stay as it
    // is.
    Canvas& canvas = MakeCanvas(world);
    GameObject& parent =
        MakeElement(canvas.GetGameObject(), "Parent", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {400, 200}});
    GameObject& group = world.CreateGameObject("Plain group", &parent.GetTransform()); // no rect transform
    // The anchors stretch over Parent's 400 x 200 rect although the plain group lies between them,
    // so the size is 400 - 20 by 200 - 20.
    GameObject& child = MakeElement(group, "Child", {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {-20, -20}});
    RectTransform& childRect = *child.GetComponent<RectTransform>();

    NestedScene() {
        // Screen and scale change after the elements exist, so the tests also show that rects
        // follow later changes.
        world.SetScreenSize({540, 960});
        parent.GetTransform().SetLocalScale({2, 2, 1});
    }
};

TEST(RectTransform, NestedRectsFollowTheirParentsScaleAndTheCanvasScale) {
    NestedScene scene;
    // Parent pivot at canvas (640, 960) = screen (320, 480); its rect spans -200..200 x -100..100 at 1 px per unit.
    ExpectRectNear({120, 380, 380, 180}, scene.childRect.ScreenRect());
    EXPECT_NEAR(380, scene.childRect.Size().x, 1e-3f);
}

TEST(RectTransform, ScreenPositionAndSizeSettersLandWhereAsked) {
    NestedScene scene;
    // The screen point has to be taken back through the 0.5 canvas scale and the parent's 2x
    // scale; the child's pivot, here its lower-left corner, must then read back at the same place.
    scene.childRect.SetScreenPosition({300, 400});
    EXPECT_NEAR(300, scene.childRect.ScreenPosition().x, 1e-3f);
    EXPECT_NEAR(400, scene.childRect.ScreenPosition().y, 1e-3f);

    // With anchors spanning 400 x 200, sizes of 100 and 30 need size deltas of -300 and -170.
    scene.childRect.SetSizeWithCurrentAnchors(Axis::Horizontal, 100);
    scene.childRect.SetSizeWithCurrentAnchors(Axis::Vertical, 30);
    EXPECT_NEAR(100, scene.childRect.Size().x, 1e-3f);
    EXPECT_NEAR(30, scene.childRect.Size().y, 1e-3f);
    EXPECT_EQ((Vector2{0, 0}), scene.childRect.AnchorMin()); // the anchors stay
    EXPECT_EQ((Vector2{1, 1}), scene.childRect.AnchorMax());
}

TEST(RectTransform, TurnedAndFlattenedRectsHoldOnlyWhatTheyCover) {
    World world;
    Canvas& canvas = MakeCanvas(world);
    GameObject& bar =
        MakeElement(canvas.GetGameObject(), "Bar", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 50}});
    RectTransform& rect = *bar.GetComponent<RectTransform>();
    bar.GetTransform().SetLocalEulerAngles({0, 0, 90});
    // Standing upright now: 50 wide, 200 tall, around the screen centre.
    ExpectRectNear({515, 860, 50, 200}, rect.ScreenRect());
    // This point is inside the upright bar (y 860 to 1060) but outside the bar as it lay before
    // turning (y 935 to 985). The next point is the reverse: x 630 was within 440 to 640, but is
    // now beyond 565.
    EXPECT_TRUE(rect.ContainsScreenPoint({540, 1050}));
    EXPECT_FALSE(rect.ContainsScreenPoint({630, 960}));

    RectTransform& knob = *MakeElement(bar, "Knob").GetComponent<RectTransform>();
    // A zero x scale leaves the bar and its child without area, so even their common centre point
    // is not inside them.
    bar.GetTransform().SetLocalScale({0, 1, 1});
    EXPECT_FALSE(rect.ContainsScreenPoint({540, 960}));
    EXPECT_FALSE(knob.ContainsScreenPoint({540, 960}));
    const Vector2 before = knob.AnchoredPosition();
    knob.SetScreenPosition({10, 10}); // moving a child of a flattened frame is refused, not turned into NaN
    EXPECT_EQ(before, knob.AnchoredPosition());
}

TEST(RectTransform, CanvasObjectCoversTheScreenWhateverItsOwnValues) {
    World world;
    world.SetScreenSize({540, 960});
    Canvas& canvas = MakeCanvas(world);
    RectTransform& rect = *canvas.GetComponent<RectTransform>();
    // These values would give a 5 x 5 rect near (100, 100) if the canvas object obeyed them. The
    // rect stays the whole screen, and the width in units is 540 / 0.5 = 1080.
    rect.SetSizeDelta({5, 5});
    rect.SetScreenPosition({100, 100});
    ExpectRectNear({0, 0, 540, 960}, rect.ScreenRect());
    EXPECT_NEAR(1080, rect.Size().x, 1e-3f); // in reference units
}

} // namespace
} // namespace Engine::UI
