#pragma once

#include <memory>
#include <string_view>

#include "core/di/IInjectable.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "ui/game/LevelEndParams.h"
#include "ui/navigation/Panel.h"

namespace AnalyticSystem {
class IAnalyticsManager;
}
namespace EventSystem {
class EventBus;
}
namespace Game::Scripts::Core::Interfaces {
class IPlayerData;
}
namespace Engine {
class GameObject;
namespace UI {
class Button;
class Text;
} // namespace UI
} // namespace Engine

namespace Game::UI {

// Shown when a level is completed or failed: the level's number, whether it was won, and one button that moves the
// player to the next level (after a failure too). The button pays nothing, so the panel shows no reward.
//
// The button is not clickable for the first second of real time of every opening, and once pressed stays blocked
// until the next opening, so a double tap advances one level only.
//
// Services are injected (DeclareInjections), or else taken from the dependency container when it first opens.
class LevelEndPanel final : public Quill::Navigation::Panel, public DependencyInjection::IInjectable {
public:
    static constexpr std::string_view LEVEL_SUCCESS_FORMAT = "LEVEL {0}";
    static constexpr std::string_view LEVEL_FAIL_FORMAT = "LEVEL {0}";
    static constexpr std::string_view REWARD_AMOUNT_FORMAT = "CLAIM\n{0}"; // for a panel that pays a reward
    static constexpr std::string_view PARAMS_ERROR = "LevelEndParams is null!";
    static constexpr float BUTTON_DELAY = 1.0f; // seconds of real time before the button takes a press

    // Throws std::invalid_argument(PARAMS_ERROR), opening nothing, unless viewParams are LevelEndParams.
    void Open(const Quill::Navigation::ViewParamsPtr& viewParams) override;

    // Bound to the button: blocks it, raises the player's level by one, reports the level just left to analytics
    // and fires OnReturnToMain.
    void OnLevelCompleteButtonClicked();

    void DeclareInjections(DependencyInjection::InjectionList& list) override;

    // The scene wiring, set by the builder.
    struct Parts {
        Engine::GameObject* successPanel = nullptr; // shown only after a won level
        Engine::GameObject* failPanel = nullptr;    // shown only after a lost one
        Engine::UI::Text* levelText = nullptr;      // "LEVEL n"
        Engine::UI::Button* levelEndButton = nullptr;
    };
    void SetParts(const Parts& parts);

    const std::shared_ptr<const LevelEndParams>& CurrentParams() const { return _levelEndParams; }
    Engine::UI::Button* LevelEndButton() const { return levelEndButton.Get(); }

protected:
    void OnDestroy() override;

private:
    void ResolveServices();

    Engine::Handle<Engine::GameObject> _successPanel;
    Engine::Handle<Engine::GameObject> _failPanel;
    Engine::Handle<Engine::UI::Text> _levelText;
    Engine::Handle<Engine::UI::Button> levelEndButton;
    Engine::ListenerId _clickListener = 0;
    Scripts::Core::Interfaces::IPlayerData* _playerData = nullptr;
    EventSystem::EventBus* _eventBus = nullptr;
    AnalyticSystem::IAnalyticsManager* _analyticsManager = nullptr; // resolved at each press if still missing
    bool _servicesResolved = false;
    std::shared_ptr<const LevelEndParams> _levelEndParams; // of the current opening
    Engine::Sequence _unblockCall;                         // the pending delayed call that unblocks the button
};

} // namespace Game::UI
