#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace Game::Entities {

// The ground texture of an area buff's patch for one effect type. Only its main texture offset changes in play (the
// patch scrolls); the front end reads it to draw the stripes where they are.
class BuffMaterial final : public Engine::Component {
public:
    Engine::Vector2 MainTextureOffset() const { return _mainTextureOffset; }
    void SetMainTextureOffset(Engine::Vector2 offset) { _mainTextureOffset = offset; }

private:
    Engine::Vector2 _mainTextureOffset;
};

} // namespace Game::Entities
