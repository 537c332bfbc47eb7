/*
 * Counts quick taps and unlocks the debug panel when a series is long enough. A click only records
 * the tap's time and count; a routine started by the first tap looks at both once a frame and ends
 * by resetting the count or by activating. The two share tapCount and lastTapTime.
 */
#include "ui/game/DebugActivationButton.h"

#include <string>

#include "core/di/DependencyContainer.h"
#include "core/routines/RoutineController.h"
#include "core/routines/Waits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "ui/game/IDebugPanelHost.h"

namespace Game::UI {

void DebugActivationButton::Awake() {
    Engine::UI::Button* button = GetComponent<Engine::UI::Button>();
    _button = button;
    if (!button) {
        return;
    }
    button->SetInteractable(true);
    Engine::Handle<DebugActivationButton> self(this);
    _clickListener = button->OnClick().AddListener([self] {
        if (DebugActivationButton* target = self.Get()) {
            target->OnClick();
        }
    });
}

void DebugActivationButton::OnDestroy() {
    if (Engine::UI::Button* button = _button.Get()) {
        button->OnClick().RemoveListener(_clickListener);
    }
}

void DebugActivationButton::OnClick() {
    lastTapTime = static_cast<float>(GetWorld().GetTime().TotalTime());
    ++tapCount;
    // One routine serves the whole series: a second one under the same key would judge the same
    // count twice.
    if (!RoutineSystem::RoutineController::IsRoutineRunning(TAP_ROUTINE_KEY)) {
        RoutineSystem::RoutineController::StartRoutine(std::string(TAP_ROUTINE_KEY), TapRoutine(this));
    }
}

RoutineSystem::Routine DebugActivationButton::TapRoutine(Engine::Handle<DebugActivationButton> button) {
    while (DebugActivationButton* self = button.Get()) {
        const float now = static_cast<float>(self->GetWorld().GetTime().TotalTime());
        // The pause is tested before the count. With the last tap at 5.0 s, a frame at 5.1 s keeps
        // waiting and one at 5.25 s clears the count.
        if (now >= self->lastTapTime + TAP_INTERVAL) {
            self->tapCount = 0;
            co_return;
        }
        if (self->tapCount == self->requiredTapCount) {
            self->Activate();
            co_return;
        }
        co_await RoutineSystem::WaitForNextFrame();
    }
}

void DebugActivationButton::Activate() {
    Engine::Log::Info(ACTIVATE_MESSAGE);
    if (auto* host = DependencyInjection::DependencyContainer::Instance().Resolve<IDebugPanelHost>()) {
        host->EnableTrigger();
    }
    GetGameObject().SetActive(false);
}

} // namespace Game::UI
