#pragma once

#include <string_view>

namespace LevelSystem {

// The templates of the plain level objects - roads, rocks and ground patterns - as prefabs with a visual part, each
// registered with the component its pool hands out. The pool container assets/Data/Pools/Level.json names them:
// "road" -> "Road", "basic_object" -> "BasicObject", "pattern_object" -> "PatternObject". Register before the pool
// manager builds its pools.
class LevelObjectPrefabs {
public:
    static constexpr std::string_view ROAD = "Road";
    static constexpr std::string_view BASIC_OBJECT = "BasicObject";
    static constexpr std::string_view PATTERN_OBJECT = "PatternObject";
    static constexpr std::string_view END_PIVOT = "EndPivot"; // the road's child at its far end

    // Registers the three prefabs and their pool item types; again replaces them.
    static void Register();
};

} // namespace LevelSystem
