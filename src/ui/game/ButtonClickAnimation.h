#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"

namespace Engine {
class Transform;
}

namespace Game::UI {

// The press of a button: its face dips from the height of one reference point to that of another and back, in
// PRESS_SECONDS each way of real time. Heights are anchored y positions for UI elements, local y otherwise.
class ButtonClickAnimation final : public Engine::Component {
public:
    static constexpr float PRESS_SECONDS = 0.05f;

    ButtonClickAnimation() = default;
    ButtonClickAnimation(Engine::Transform* fromTransform, Engine::Transform* toTransform)
        : fromTransform(fromTransform), toTransform(toTransform) {}

    // Stops a press that is playing and plays one from the start.
    void PlayButtonAnimation();
    bool IsPlaying() const { return seq.IsActive(); }
    float DefaultY() const { return posDefaultY; }
    float PressedY() const { return posToY; }

protected:
    void Start() override;

private:
    void ReadReferencePoints();
    static float HeightOf(const Engine::Transform& transform);

    Engine::Handle<Engine::Transform> fromTransform;
    Engine::Handle<Engine::Transform> toTransform;
    Engine::Sequence seq;
    float posDefaultY = 0;
    float posToY = 0;
    bool _read = false; // the reference points were read
};

} // namespace Game::UI
