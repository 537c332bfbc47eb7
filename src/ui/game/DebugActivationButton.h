#pragma once

#include <cstdint>
#include <string_view>

#include "core/routines/Routine.h"
#include "engine/core/Component.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Object.h"

namespace Engine::UI {
class Button;
}

namespace Game::UI {

// A hidden button that unlocks the debug options panel: requiredTapCount taps, each less than 0.2 s of game time
// after the one before, log "Activate", enable the debug panel host's trigger (IDebugPanelHost, from the dependency
// container) and hide the button until the scene is loaded again. A slower series starts counting again.
//
// The taps are counted by one routine under TAP_ROUTINE_KEY, running while a series is going on.
class DebugActivationButton final : public Engine::Component {
public:
    static constexpr std::string_view TAP_ROUTINE_KEY = "TapRoutine";
    static constexpr std::string_view ACTIVATE_MESSAGE = "Activate";
    static constexpr float TAP_INTERVAL = 0.2f; // seconds of game time allowed between two taps

    int32_t TapCount() const { return tapCount; }
    int32_t RequiredTapCount() const { return requiredTapCount; }
    void SetRequiredTapCount(int32_t count) { requiredTapCount = count; }

    // One tap: what a click of its button does.
    void OnClick();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static RoutineSystem::Routine TapRoutine(Engine::Handle<DebugActivationButton> button);
    void Activate();

    Engine::Handle<Engine::UI::Button> _button;
    Engine::ListenerId _clickListener = 0;
    int32_t tapCount = 0;
    float lastTapTime = 0; // game time of the last tap
    int32_t requiredTapCount = 10;
};

} // namespace Game::UI
