/*
 * Holds an object at the distance from another that it had at Awake, choosing per axis whether to
 * follow and whether to ease; with no followed transform it stays put.
 */
#include "game/input/FollowBehaviour.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Game::Input {

void FollowBehaviour::Awake() {
    if (Engine::Transform* followed = _followTransform.Get()) {
        _offset = GetTransform().Position() - followed->Position();
    }
}

void FollowBehaviour::Update() {
    Engine::Transform* followed = _followTransform.Get();
    if (!followed) {
        return;
    }
    // Capped at 1 so a long frame can't overshoot: speed 5 gives 0.1 at 0.02 s, but 1.25 at 0.25
    // s, cut to 1.
    const float t = std::clamp(_smoothSpeed * GetWorld().GetTime().DeltaTime(), 0.0f, 1.0f);
    const Engine::Vector3 current = GetTransform().Position();
    const Engine::Vector3 target = followed->Position() + _offset;
    const bool follow[3] = {_follow.X, _follow.Y, _follow.Z};
    const bool smooth[3] = {_smooth.X, _smooth.Y, _smooth.Z};
    Engine::Vector3 next = current;
    for (int axis = 0; axis < 3; ++axis) {
        const float goal = follow[axis] ? target[axis] : current[axis];
        next[axis] = smooth[axis] ? current[axis] + (goal - current[axis]) * t : goal;
    }
    GetTransform().SetPosition(next);
}

} // namespace Game::Input
