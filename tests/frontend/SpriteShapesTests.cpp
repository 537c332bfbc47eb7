#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/SpriteShapes.h"

namespace Frontend::Testing {

namespace {

using Engine::Vector2;

const char* const GAME_SPRITES[] = {
    "rounded",
    "circle",
    "icon_coin",
    "icon_gem",
    "icon_upgrade_arrow",
    "icon_settings",
    "icon_settings_pressed",
    "icon_sound",
    "icon_haptic",
    "icon_off",
    "icon_buff_speed",
    "icon_buff_dig",
    "icon_buff_income",
    "tap_hand_0",
    "tap_hand_2",
    "health_bar_outer",
    "health_bar_fill",
    "padlock",
    "",
};

float Cross(Vector2 a, Vector2 b, Vector2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Every turn of the polygon goes the same way (straight runs allowed): the drawing fans each piece from its first
// corner and clips it against fill triangles, and both are only right for convex pieces.
bool IsConvex(const std::vector<Vector2>& polygon) {
    int sign = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const float turn = Cross(polygon[i], polygon[(i + 1) % polygon.size()], polygon[(i + 2) % polygon.size()]);
        if (std::abs(turn) < 1e-7f) {
            continue;
        }
        const int s = turn > 0 ? 1 : -1;
        if (sign != 0 && s != sign) {
            return false;
        }
        sign = s;
    }
    return true;
}

// Each piece of each picture, in a square and in stretched rectangles, is a convex polygon inside the unit square.
TEST(SpriteShapes, EveryPieceIsConvexAndInsideItsRectangle) {
    std::vector<SpriteLayer> layers;
    for (const Vector2 pixels : {Vector2{120, 120}, Vector2{300, 90}, Vector2{60, 240}}) {
        for (const char* sprite : GAME_SPRITES) {
            SCOPED_TRACE(std::string(sprite) + " in " + std::to_string(pixels.x) + " x " + std::to_string(pixels.y));
            DescribeSprite(sprite, pixels, layers);
            ASSERT_FALSE(layers.empty());
            for (size_t i = 0; i < layers.size(); ++i) {
                SCOPED_TRACE("piece " + std::to_string(i));
                const std::vector<Vector2>& polygon = layers[i].Polygon;
                ASSERT_GE(polygon.size(), 3u);
                EXPECT_TRUE(IsConvex(polygon));
                for (const Vector2 p : polygon) {
                    EXPECT_GE(p.x, -1e-4f);
                    EXPECT_LE(p.x, 1 + 1e-4f);
                    EXPECT_GE(p.y, -1e-4f);
                    EXPECT_LE(p.y, 1 + 1e-4f);
                }
            }
        }
    }
}

// "off" with another picture crosses that picture out: its pieces first, then the slash that "icon_off" draws alone.
TEST(SpriteShapes, OffCrossesOutThePictureItIsNamedWith) {
    std::vector<SpriteLayer> speaker;
    std::vector<SpriteLayer> slash;
    std::vector<SpriteLayer> both;
    DescribeSprite("icon_sound", {100, 100}, speaker);
    DescribeSprite("icon_off", {100, 100}, slash);
    DescribeSprite("soundOff", {100, 100}, both);
    ASSERT_EQ(both.size(), speaker.size() + slash.size());
    for (size_t i = 0; i < both.size(); ++i) {
        const SpriteLayer& expected = i < speaker.size() ? speaker[i] : slash[i - speaker.size()];
        EXPECT_EQ(both[i].Polygon, expected.Polygon) << "piece " << i;
    }
    // "offset" or "office" is no "off": a name without a picture stays one rounded piece.
    DescribeSprite("panel_offset", {100, 100}, both);
    EXPECT_EQ(both.size(), 1u);
}

} // namespace

} // namespace Frontend::Testing
