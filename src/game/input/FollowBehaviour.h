#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace Engine {
class Transform;
}

namespace Game::Input {

// Keeps its object at a fixed offset from another, per axis: an axis that is followed tracks the target plus the
// offset it had when created, snapping there or, when smoothed, closing SmoothSpeed × frame time of the gap each frame
// (at most all of it); an axis not followed keeps its own value.
// Which axes a FollowBehaviour follows, or smooths.
struct FollowAxes {
    bool X = true;
    bool Y = true;
    bool Z = true;
};

class FollowBehaviour final : public Engine::Component {
public:
    FollowBehaviour() = default;
    explicit FollowBehaviour(Engine::Transform* followTransform, float smoothSpeed = 5, FollowAxes follow = {},
                             FollowAxes smooth = {})
        : _followTransform(followTransform), _smoothSpeed(smoothSpeed), _follow(follow), _smooth(smooth) {}

    Engine::Vector3 Offset() const { return _offset; }

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Handle<Engine::Transform> _followTransform;
    float _smoothSpeed = 5;
    FollowAxes _follow;
    FollowAxes _smooth;
    Engine::Vector3 _offset; // own position minus the followed one, when created
};

} // namespace Game::Input
