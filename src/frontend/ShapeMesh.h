#pragma once

#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/Visual.h"

namespace Frontend {

// The triangles of a visual's shape in its own space: centred on the origin, Size across (before the transform's
// scale), three corners per triangle. Every shape but the quad is convex and closed, so a triangle faces outwards
// when its normal points away from the origin; the quad is one flat two-sided face in the x-y plane.
// Boxes have 12 triangles; the round shapes are faceted coarsely enough to look round at phone sizes.
void AppendShapeTriangles(Engine::VisualShape shape, Engine::Vector3 size, std::vector<Engine::Vector3>& out);

} // namespace Frontend
