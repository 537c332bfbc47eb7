#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace Engine {

enum class VisualShape { Box, Cylinder, Sphere, Quad, Capsule };

// What the front end draws for a scene object: a simple solid shape in the object's local space (centred on Offset,
// Size before the transform's scale), in one colour. The game never draws; it only describes. A visual of an
// inactive object, or a disabled visual, is not drawn.
class Visual final : public Component {
public:
    Visual() = default;
    Visual(VisualShape shape, Vector3 size, Color color, Vector3 offset = {})
        : Shape(shape), Size(size), Offset(offset), Tint(color) {}

    VisualShape Shape = VisualShape::Box;
    Vector3 Size = Vector3::One();
    Vector3 Offset;
    Color Tint = Color::White();
    std::string Label; // optional text drawn on it (a level number, say)
};

} // namespace Engine
