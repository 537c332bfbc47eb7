/*
 * Checks a placement read from level data and returns the first fault as text, going through
 * position, rotation and scale in that order.
 */
#include "levels/data/TransformData.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <utility>

namespace LevelSystem {

namespace {

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

} // namespace

std::optional<std::string> TransformData::FindFault() const {
    const std::pair<const char*, float> numbers[] = {
        {"position.x", position.x}, {"position.y", position.y}, {"position.z", position.z}, {"rotation.x", rotation.x},
        {"rotation.y", rotation.y}, {"rotation.z", rotation.z}, {"rotation.w", rotation.w}, {"scale.x", scale.x},
        {"scale.y", scale.y},       {"scale.z", scale.z},
    };
    // Runs before the scale check because an infinite scale would pass as above 0.
    for (const auto& [name, value] : numbers) {
        if (!std::isfinite(value)) {
            return std::string(name) + " " + Number(value) + " is not a finite number";
        }
    }
    // Index of scale.x, after three position and four rotation numbers; it must follow any change
    // to the table's order.
    constexpr size_t FIRST_SCALE = 7;
    for (size_t i = FIRST_SCALE; i < std::size(numbers); ++i) {
        if (!(numbers[i].second > 0)) {
            return std::string(numbers[i].first) + " " + Number(numbers[i].second) + " is not above 0";
        }
    }
    return std::nullopt;
}

} // namespace LevelSystem
