#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"

namespace Frontend {

// One flat piece of a sprite: a convex polygon in the image's unit square (u right, v up) and the colour it is
// painted in, before the image's own colour multiplies it.
struct SpriteLayer {
    std::vector<Engine::Vector2> Polygon;
    Engine::Color Tint = Engine::Color::White();
};

// Sprites are names only, so the front end draws each as a simple shape chosen by the words in its name (split at
// underscores, digits and capitals; a word counts when it starts with the key, so "coins" and "goldCoin" are coins):
//   "coin"                      a gold coin
//   "gem", "diamond"            a cyan gem
//   "circle", "disc", "dot"     a disc
//   "hand", "finger"            a pointing hand
//   "lock"                      a padlock
//   "arrow"                     a triangle pointing up
//   anything else               a rounded rectangle (panels, buttons, bars)
// An empty name is a plain rectangle. Icons keep their shape in a rectangle of any proportions (centred in its
// largest square); rounded corners stay round. pixels: the rectangle's size on screen.
void DescribeSprite(std::string_view name, Engine::Vector2 pixels, std::vector<SpriteLayer>& out);

// The picture a label shows for "<sprite=N>" from its sprite asset: picture 0 is the gem (prices in gems), 1 the
// coin; an asset named for coins shows coins throughout; other numbers show a disc.
std::string InlineSpriteName(std::string_view asset, int sprite);

} // namespace Frontend
