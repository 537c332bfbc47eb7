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
    out.push_back({Box({0.42f, 0.4f}, {0.58f, 0.95f}, fit), skin});
    out.push_back({Disc({0.5f, 0.93f}, 0.08f, fit), skin});
}

void Lock(const SquareFit& fit, std::vector<SpriteLayer>& out) {
    const Color metal = Color::FromHex(0xb9c0ca);
    out.push_back({Box({0.28f, 0.55f}, {0.38f, 0.85f}, fit), metal});
    out.push_back({Box({0.62f, 0.55f}, {0.72f, 0.85f}, fit), metal});
    out.push_back({Box({0.28f, 0.8f}, {0.72f, 0.9f}, fit), metal});
    out.push_back({Box({0.18f, 0.1f}, {0.82f, 0.58f}, fit), Color::FromHex(0xe0b340)});
    out.push_back({Disc({0.5f, 0.36f}, 0.07f, fit), Color::FromHex(0x3a2c10)});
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
    } else if (Mentions(words, {"arrow"})) {
        out.push_back({Fitted({{0.5f, 0.95f}, {0.08f, 0.1f}, {0.92f, 0.1f}}, fit), Color::White()});
    } else {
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
