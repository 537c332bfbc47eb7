#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace Engine {

class Animator;

// Advances a world's animators in the frame's animation step (before particles, audio and tweens), by the frame's
// scaled time. An animator is listed when it is enabled and leaves the list at the first frame that finds it disabled,
// inactive or destroyed, so an animator on an inactive object neither plays nor fires events.
class AnimatorSystem final : public WorldSystem {
public:
    static constexpr int HOOK_ORDER = 0;

    explicit AnimatorSystem(World& world);
    ~AnimatorSystem() override;
    AnimatorSystem(const AnimatorSystem&) = delete;
    AnimatorSystem& operator=(const AnimatorSystem&) = delete;

    size_t TrackedCount() const { return _animators.size(); }

private:
    friend class Animator;

    void Track(Animator& animator);
    void Tick();

    World& _world;
    HookId _hook;
    std::vector<Handle<Animator>> _animators;
};

} // namespace Engine
