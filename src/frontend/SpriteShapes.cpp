#include "frontend/SpriteShapes.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/math/Quaternion.h"

namespace Frontend {

namespace {

using Engine::Color;
using Engine::Vector2;

constexpr int ARC_POINTS = 5; // per rounded corner
constexpr int DISC_POINTS = 28;
constexpr float CORNER_SHARE = 0.22f; // corner radius, of the shorter side

// The words of a name, lower case: split at anything but letters and before capitals ("goldCoin_icon" is "gold",
// "coin", "icon").
std::vector<std::string> Words(std::string_view name) {
    std::vector<std::string> words(1);
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalpha(u)) {
            words.emplace_back();
            continue;
        }
        if (std::isupper(u) && !words.back().empty()) {
            words.emplace_back();
        }
        words.back().push_back(static_cast<char>(std::tolower(u)));
    }
    return words;
}

// A word of the name starts with one of the keys ("coins" mentions "coin"; "background" does not mention "round").
bool Mentions(const std::vector<std::string>& words, std::initializer_list<std::string_view> keys) {
    return std::any_of(words.begin(), words.end(), [&](const std::string& word) {
        return std::any_of(keys.begin(), keys.end(), [&](std::string_view key) { return word.starts_with(key); });
    });
}

// Maps points of the centred square (s, t in [0, 1]) into the unit square of a w x h rectangle.
struct SquareFit {
    Vector2 Scale;
    Vector2 operator()(Vector2 p) const { return {0.5f + (p.x - 0.5f) * Scale.x, 0.5f + (p.y - 0.5f) * Scale.y}; }
};

SquareFit FitSquare(Vector2 pixels) {
    const float side = std::min(pixels.x, pixels.y);
    return {{pixels.x > 0 ? side / pixels.x : 1, pixels.y > 0 ? side / pixels.y : 1}};
}

// A rounded rectangle from min to max (unit square coordinates) with corners of radius pixels.
std::vector<Vector2> RoundedRect(Vector2 min, Vector2 max, float radius, Vector2 pixels) {
    const float ru = pixels.x > 0 ? std::min(radius / pixels.x, (max.x - min.x) * 0.5f) : 0;
    const float rv = pixels.y > 0 ? std::min(radius / pixels.y, (max.y - min.y) * 0.5f) : 0;
    const Vector2 centres[4] = {
        {max.x - ru, min.y + rv}, {max.x - ru, max.y - rv}, {min.x + ru, max.y - rv}, {min.x + ru, min.y + rv}};
    std::vector<Vector2> polygon;
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i < ARC_POINTS; ++i) {
            const float angle =
                Engine::Mathf::PI * 0.5f * (static_cast<float>(corner) - 1 + static_cast<float>(i) / (ARC_POINTS - 1));
            polygon.push_back(centres[corner] + Vector2{std::cos(angle) * ru, std::sin(angle) * rv});
        }
    }
    return polygon;
}

std::vector<Vector2> Disc(Vector2 centre, float radius, const SquareFit& fit) {
    std::vector<Vector2> polygon;
    for (int i = 0; i < DISC_POINTS; ++i) {
        const float angle = 2 * Engine::Mathf::PI * static_cast<float>(i) / DISC_POINTS;
        polygon.push_back(fit(centre + Vector2{std::cos(angle), std::sin(angle)} * radius));
    }
    return polygon;
}

std::vector<Vector2> Fitted(std::initializer_list<Vector2> points, const SquareFit& fit) {
    std::vector<Vector2> polygon;
    for (Vector2 p : points) {
        polygon.push_back(fit(p));
    }
    return polygon;
}

std::vector<Vector2> Box(Vector2 min, Vector2 max, const SquareFit& fit) {
    return Fitted({min, {max.x, min.y}, max, {min.x, max.y}}, fit);
}

void Coin(const SquareFit& fit, std::vector<SpriteLayer>& out) {
    out.push_back({Disc({0.5f, 0.5f}, 0.47f, fit), Color::FromHex(0xc98a17)});
    out.push_back({Disc({0.5f, 0.5f}, 0.38f, fit), Color::FromHex(0xffd34a)});
    out.push_back({Disc({0.5f, 0.5f}, 0.24f, fit), Color::FromHex(0xf0b92e)});
}

void Gem(const SquareFit& fit, std::vector<SpriteLayer>& out) {
    out.push_back({Fitted({{0.5f, 0.04f}, {0.95f, 0.62f}, {0.78f, 0.88f}, {0.22f, 0.88f}, {0.05f, 0.62f}}, fit),
                   Color::FromHex(0x1fa7d9)});
    out.push_back({Fitted({{0.5f, 0.2f}, {0.78f, 0.62f}, {0.22f, 0.62f}}, fit), Color::FromHex(0x6fe3ff)});
    out.push_back(
        {Fitted({{0.22f, 0.62f}, {0.78f, 0.62f}, {0.7f, 0.82f}, {0.3f, 0.82f}}, fit), Color::FromHex(0xb8f4ff)});
}

void Hand(const SquareFit& fit, std::vector<SpriteLayer>& out) {
    const Color skin = Color::FromHex(0xffd9b8);
    out.push_back({Disc({0.5f, 0.3f}, 0.26f, fit), skin});
    out.push_back({Box({0.42f, 0.4f}, {0.58f, 0.9f}, fit), skin});
    out.push_back({Disc({0.5f, 0.9f}, 0.08f, fit), skin}); // the fingertip, inside the top edge
}

void Lock(const SquareFit& fit, std::vector<SpriteLayer>& out) {
    const Color metal = Color::FromHex(0xb9c0ca);
    out.push_back({Box({0.28f, 0.55f}, {0.38f, 0.85f}, fit), metal});
    out.push_back({Box({0.62f, 0.55f}, {0.72f, 0.85f}, fit), metal});
    out.push_back({Box({0.28f, 0.8f}, {0.72f, 0.9f}, fit), metal});
    out.push_back({Box({0.18f, 0.1f}, {0.82f, 0.58f}, fit), Color::FromHex(0xe0b340)});
    out.push_back({Disc({0.5f, 0.36f}, 0.07f, fit), Color::FromHex(0x3a2c10)});
}

// Square coordinates throughout (s right, t up, [0, 1]); fit maps them into the image's unit square.

Vector2 Along(Vector2 v, float length) {
    const float magnitude = v.Magnitude();
    return magnitude > 0 ? v * (length / magnitude) : Vector2{};
}

Vector2 Polar(Vector2 centre, float radius, float degrees) {
    const float angle = degrees * Engine::Mathf::PI / 180;
    return centre + Vector2{std::cos(angle), std::sin(angle)} * radius;
}

// A straight stroke from a to b, half thick on either side.
std::vector<Vector2> Bar(Vector2 a, Vector2 b, float half, const SquareFit& fit) {
    const Vector2 along = Along(b - a, half);
    const Vector2 side{-along.y, along.x};
    return Fitted({a - side, b - side, b + side, a + side}, fit);
}

// A curved stroke: the ring between inner and outer radius from one angle to the other (degrees, counter-clockwise),
// one convex piece per step. taper > 0 thins it towards both ends (to a point at 1), as a pick's blade does.
void Band(Vector2 centre, float inner, float outer, float from, float to, int steps, float taper, Color tint,
          const SquareFit& fit, std::vector<SpriteLayer>& out) {
    const float middle = (inner + outer) * 0.5f;
    const float half = (outer - inner) * 0.5f;
    const auto halfAt = [&](int i) {
        const float s = 2 * static_cast<float>(i) / static_cast<float>(steps) - 1; // -1 .. 1 along the band
        return half * (1 - taper * s * s);
    };
    for (int i = 0; i < steps; ++i) {
        const float a0 = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        const float a1 = from + (to - from) * static_cast<float>(i + 1) / static_cast<float>(steps);
        const float h0 = halfAt(i);
        const float h1 = halfAt(i + 1);
        out.push_back({Fitted({Polar(centre, middle - h0, a0), Polar(centre, middle + h0, a0),
                               Polar(centre, middle + h1, a1), Polar(centre, middle - h1, a1)},
                              fit),
                       tint});
    }
}

// A cog wheel with a hole through its middle: the hole stays clear, so the button under it shows through.
// turn: degrees the teeth are turned by; scale: of the whole wheel about the centre.
void Gear(const SquareFit& fit, float turn, float scale, Color tint, std::vector<SpriteLayer>& out) {
    constexpr int TEETH = 8;
    constexpr float PITCH = 360.0f / TEETH;
    const Vector2 centre{0.5f, 0.5f};
    Band(centre, 0.17f * scale, 0.36f * scale, turn, turn + 360, 24, 0, tint, fit, out);
    for (int i = 0; i < TEETH; ++i) {
        const float angle = turn + PITCH * static_cast<float>(i);
        // Wider at the root than at the tip, rooted inside the rim so no seam shows.
        out.push_back({Fitted({Polar(centre, 0.32f * scale, angle - PITCH * 0.3f),
                               Polar(centre, 0.48f * scale, angle - PITCH * 0.18f),
                               Polar(centre, 0.48f * scale, angle + PITCH * 0.18f),
                               Polar(centre, 0.32f * scale, angle + PITCH * 0.3f)},
                              fit),
                       tint});
    }
}

// A loudspeaker facing right with two sound waves.
void Speaker(const SquareFit& fit, std::vector<SpriteLayer>& out) {
    const Color white = Color::White();
    out.push_back({Box({0.1f, 0.37f}, {0.3f, 0.63f}, fit), white});
    out.push_back({Fitted({{0.28f, 0.37f}, {0.52f, 0.14f}, {0.52f, 0.86f}, {0.28f, 0.63f}}, fit), white});
    const Vector2 mouth{0.5f, 0.5f};
    Band(mouth, 0.14f, 0.21f, -48, 48, 8, 0, white, fit, out);
    Band(mouth, 0.29f, 0.36f, -52, 52, 10, 0, white, fit, out);
}

// A phone standing upright, its screen left clear, with vibration marks on both sides.
void Phone(const SquareFit& fit, std::vector<SpriteLayer>& out) {
    const Color white = Color::White();
    constexpr float L = 0.33f, R = 0.67f, B = 0.08f, T = 0.92f, FRAME = 0.06f;
    out.push_back({Box({L, B}, {L + FRAME, T}, fit), white});
    out.push_back({Box({R - FRAME, B}, {R, T}, fit), white});
    out.push_back({Box({L, T - FRAME}, {R, T}, fit), white});
    out.push_back({Box({L, B}, {R, B + 0.13f}, fit), white}); // the chin, with the button in it
    out.push_back({Box({0.46f, T - 0.045f}, {0.54f, T - 0.025f}, fit), Color::FromHex(0x9a9aa8)}); // speaker slot
    for (const float side : {-1.0f, 1.0f}) {
        const float x = 0.5f + side * 0.27f;
        const float far = 0.5f + side * 0.4f;
        out.push_back({Bar({x, 0.36f}, {x, 0.64f}, 0.03f, fit), white});
        out.push_back({Bar({far, 0.42f}, {far, 0.58f}, 0.03f, fit), white});
    }
}

// The "off" mark laid over a toggle's picture: one stroke from the top left to the bottom right, round at its ends.
void Slash(const SquareFit& fit, std::vector<SpriteLayer>& out) {
    const Color white = Color::White();
    const Vector2 from{0.16f, 0.84f};
    const Vector2 to{0.84f, 0.16f};
    constexpr float HALF = 0.065f;
    out.push_back({Bar(from, to, HALF, fit), white});
    out.push_back({Disc(from, HALF, fit), white});
    out.push_back({Disc(to, HALF, fit), white});
}

// Two chevrons pointing right: faster.
void DoubleChevron(const SquareFit& fit, std::vector<SpriteLayer>& out) {
    const Color tint = Color::FromHex(0x8fe36b);
    constexpr float HALF = 0.075f;
    for (const float x : {0.2f, 0.48f}) {
        const Vector2 tip{x + 0.3f, 0.5f};
        out.push_back({Bar({x, 0.84f}, tip, HALF, fit), tint});
        out.push_back({Bar({x, 0.16f}, tip, HALF, fit), tint});
        out.push_back({Disc(tip, HALF, fit), tint}); // fills the notch where the strokes meet
    }
}

// A pickaxe: a wooden handle from the bottom left, the curved iron head across its top end.
void Pickaxe(const SquareFit& fit, std::vector<SpriteLayer>& out) {
    out.push_back({Bar({0.14f, 0.14f}, {0.7f, 0.7f}, 0.055f, fit), Color::FromHex(0xa8743f)});
    // The head bows away from the handle: an arc about a point further down the handle.
    Band({0.38f, 0.38f}, 0.31f, 0.48f, 45 - 58, 45 + 58, 12, 0.75f, Color::FromHex(0xc9d1db), fit, out);
    out.push_back({Box({0.62f, 0.62f}, {0.73f, 0.73f}, fit), Color::FromHex(0x7b8494)}); // where head meets handle
}

// A stack of three gold coins seen from the side, the top one face up.
void CoinStack(const SquareFit& fit, std::vector<SpriteLayer>& out) {
    const Color edge = Color::FromHex(0xc98a17);
    const Color face = Color::FromHex(0xffd34a);
    constexpr float HALF_WIDTH = 0.34f, HALF_FACE = 0.1f, THICK = 0.14f;
    const auto ellipse = [&](Vector2 centre, Color tint) {
        std::vector<Vector2> polygon;
        for (int i = 0; i < DISC_POINTS; ++i) {
            const float angle = 2 * Engine::Mathf::PI * static_cast<float>(i) / DISC_POINTS;
            polygon.push_back(fit(centre + Vector2{std::cos(angle) * HALF_WIDTH, std::sin(angle) * HALF_FACE}));
        }
        out.push_back({std::move(polygon), tint});
    };
    for (int i = 0; i < 3; ++i) {
        const float top = 0.43f + THICK * static_cast<float>(i);
        const float x = 0.5f + (i == 1 ? 0.04f : 0.0f);      // a little untidy, as stacks are
        ellipse({x, top - THICK}, Color::FromHex(0x9a6410)); // its lower rim parts it from the coin below
        out.push_back({Box({x - HALF_WIDTH, top - THICK}, {x + HALF_WIDTH, top}, fit), edge});
        ellipse({x, top}, i == 2 ? face : Color::FromHex(0xf0b92e));
    }
    out.push_back({Box({0.42f, 0.71f - 0.025f}, {0.58f, 0.71f + 0.025f}, fit), edge}); // a mark on the top face
}

// An arrow pointing up: a head and a shaft.
void UpArrow(const SquareFit& fit, std::vector<SpriteLayer>& out) {
    const Color white = Color::White();
    out.push_back({Fitted({{0.5f, 0.96f}, {0.08f, 0.5f}, {0.92f, 0.5f}}, fit), white});
    out.push_back({Box({0.33f, 0.06f}, {0.67f, 0.52f}, fit), white});
}

} // namespace

namespace {

// A word of the name is one of the keys exactly (short keys that would start too many other words).
bool Names(const std::vector<std::string>& words, std::initializer_list<std::string_view> keys) {
    return std::any_of(words.begin(), words.end(), [&](const std::string& word) {
        return std::find(keys.begin(), keys.end(), word) != keys.end();
    });
}

// The picture a name asks for, if it names one; false leaves out untouched.
bool DescribeIcon(const std::vector<std::string>& words, const SquareFit& fit, std::vector<SpriteLayer>& out) {
    if (Mentions(words, {"coin"})) {
        Coin(fit, out);
    } else if (Mentions(words, {"gem", "diamond"})) {
        Gem(fit, out);
    } else if (Mentions(words, {"circle", "disc", "dot"})) {
        out.push_back({Disc({0.5f, 0.5f}, 0.5f, fit), Color::White()});
    } else if (Mentions(words, {"hand", "finger"})) {
        Hand(fit, out);
    } else if (Mentions(words, {"lock", "padlock"})) {
        Lock(fit, out);
    } else if (Mentions(words, {"settings", "gear", "cog"})) {
        // Pressed: half a tooth further round, a little smaller and dimmer, as if pushed in.
        if (Mentions(words, {"pressed"})) {
            Gear(fit, 360.0f / 16, 0.9f, Color::FromHex(0xc4c4d0), out);
        } else {
            Gear(fit, 0, 1, Color::White(), out);
        }
    } else if (Mentions(words, {"sound", "speaker", "audio", "volume"})) {
        Speaker(fit, out);
    } else if (Mentions(words, {"haptic", "vibrat", "phone"})) {
        Phone(fit, out);
    } else if (Mentions(words, {"speed", "fast"})) {
        DoubleChevron(fit, out);
    } else if (Names(words, {"dig", "digging", "pick", "pickaxe", "mine", "mining"})) {
        Pickaxe(fit, out);
    } else if (Mentions(words, {"income", "money", "cash"})) {
        CoinStack(fit, out);
    } else if (Mentions(words, {"arrow"})) {
        UpArrow(fit, out);
    } else {
        return false;
    }
    return true;
}

} // namespace

void DescribeSprite(std::string_view name, Vector2 pixels, std::vector<SpriteLayer>& out) {
    out.clear();
    if (name.empty()) {
        out.push_back({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, Color::White()});
        return;
    }
    const std::vector<std::string> words = Words(name);
    const SquareFit fit = FitSquare(pixels);
    // "off" is a mark over a picture: alone it is just the slash, with another name ("sound_off") the slash
    // crosses that picture out.
    if (Names(words, {"off"})) {
        DescribeIcon(words, fit, out);
        Slash(fit, out);
        return;
    }
    if (!DescribeIcon(words, fit, out)) {
        out.push_back(
            {RoundedRect({0, 0}, {1, 1}, std::min(pixels.x, pixels.y) * CORNER_SHARE, pixels), Color::White()});
    }
}

std::string InlineSpriteName(std::string_view asset, int sprite) {
    if (Mentions(Words(asset), {"coin"}) || sprite == 1) {
        return "coin";
    }
    return sprite == 0 ? "gem" : "dot";
}

} // namespace Frontend
