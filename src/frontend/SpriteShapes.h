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
// underscores, digits and capitals; a word counts when it starts with the key, so "coins" and "goldCoin" are coins;
// the short keys marked = must be the whole word):
//   "coin"                              a gold coin
//   "gem", "diamond"                    a cyan gem
//   "circle", "disc", "dot"             a disc
//   "hand", "finger"                    a pointing hand
//   "lock"                              a padlock
//   "settings", "gear", "cog"           a cog wheel with a clear hole; with "pressed", turned, smaller and dimmer
//   "sound", "speaker", "audio"...      a loudspeaker with two waves
//   "haptic", "vibrat", "phone"         an upright phone with vibration marks either side
//   "speed", "fast"                     two chevrons pointing right
//   ="dig", ="pick", ="mine"...         a pickaxe
//   "income", "money", "cash"           a stack of gold coins
//   "arrow"                             an arrow pointing up
//   anything else                       a rounded rectangle (panels, buttons, bars)
// The word ="off" adds a slash from the top left to the bottom right over whatever else the name shows ("icon_off"
// is the slash alone, laid over a toggle's own picture). Plain white pieces take the image's colour as it is;
// pictures with colours of their own (coin, gem, pick...) are meant for a white image.
// An empty name is a plain rectangle. Icons keep their shape in a rectangle of any proportions (centred in its
// largest square); rounded corners stay round. pixels: the rectangle's size on screen.
void DescribeSprite(std::string_view name, Engine::Vector2 pixels, std::vector<SpriteLayer>& out);

// The picture a label shows for "<sprite=N>" from its sprite asset: picture 0 is the gem (prices in gems), 1 the
// coin; an asset named for coins shows coins throughout; other numbers show a disc.
std::string InlineSpriteName(std::string_view asset, int sprite);

} // namespace Frontend
