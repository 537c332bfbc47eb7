#pragma once

#include <cstdint>
#include <gmpxx.h>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "ui/navigation/Popup.h"

namespace Engine {
class GameObject;
class World;
namespace UI {
class Button;
class RectTransform;
class Text;
} // namespace UI
} // namespace Engine

namespace Quill::Navigation {
class PopupManager;
} // namespace Quill::Navigation

namespace Game::UI {

// The dialog a player who comes back sees on the popup layer: how long the game was closed, the coin and gems the
// miners earned meanwhile and the stones they broke, and one button that closes it. While the time away is still
// being played it shows a progress bar in place of the figures and no button.
class WelcomeBackView final : public Quill::Navigation::Popup {
public:
    static inline const std::string VIEW_KEY = "WelcomeBackView";
    static constexpr std::string_view TITLE = "WELCOME BACK";
    static constexpr std::string_view PLAYING_TEXT = "YOUR MINERS ARE CATCHING UP...";
    static constexpr std::string_view AWAY_FORMAT = "AWAY FOR {0}";
    static constexpr std::string_view GAIN_FORMAT = "+{0}"; // the coin and the gems
    static constexpr std::string_view STONES_FORMAT = "STONES BROKEN: {0}";
    static constexpr std::string_view BUTTON_TEXT = "CONTINUE";

    // What the figures say.
    struct Summary {
        int64_t awayMs = 0;
        mpz_class coin;
        mpz_class gems;
        int32_t stonesBroken = 0;
    };

    // The scene wiring, set by CreateWelcomeBackView.
    struct Parts {
        Engine::UI::Text* awayText = nullptr;
        Engine::UI::Text* coinText = nullptr;
        Engine::UI::Text* gemText = nullptr;
        Engine::UI::Text* stonesText = nullptr;
        Engine::GameObject* figures = nullptr;  // the four texts' parent
        Engine::GameObject* progress = nullptr; // the catch-up's text and its bar
        Engine::GameObject* progressBar = nullptr;
        Engine::UI::RectTransform* fill = nullptr; // the bar's filled part
        Engine::UI::Button* button = nullptr;
    };
    void SetParts(const Parts& parts);

    // While the time away plays: the catch-up's text, no figures and no button, so that nothing of the game playing
    // on shows through; opened on the popup layer when closed.
    void ShowPlaying();
    // The same with the bar at fraction (0 to 1) of the time played.
    void ShowProgress(double fraction);
    // The figures and the button; opened on the popup layer when closed.
    void ShowSummary(const Summary& summary);
    double ShownProgress() const { return _progress; }
    // Closes it through the popup layer, as its button does; nothing when it is not the open dialog.
    void Dismiss();

    // "2h 5m", "12m 30s", "45s": the largest two units of a duration (whole seconds, rounded down).
    static std::string FormatDuration(int64_t milliseconds);

protected:
    void OnDestroy() override;

private:
    void OpenOnPopupLayer();

    Engine::Handle<Engine::UI::Text> _awayText;
    Engine::Handle<Engine::UI::Text> _coinText;
    Engine::Handle<Engine::UI::Text> _gemText;
    Engine::Handle<Engine::UI::Text> _stonesText;
    Engine::Handle<Engine::GameObject> _figures;
    Engine::Handle<Engine::GameObject> _playing;
    Engine::Handle<Engine::GameObject> _progressBar;
    Engine::Handle<Engine::UI::RectTransform> _fill;
    Engine::Handle<Engine::UI::Button> _button;
    uint64_t _clickListener = 0;
    double _progress = 0;
};

// Builds the view, hidden, under the popup manager's object and registers it there under VIEW_KEY. Objects:
// "WelcomeBackView" (dimmed full screen) > "WelcomeBackWindow" > "WelcomeBackTitleText", "WelcomeBackFigures" with
// "WelcomeBackAwayText", "WelcomeBackCoinText" and "WelcomeBackCoinIcon", "WelcomeBackGemText" and
// "WelcomeBackGemIcon", "WelcomeBackStonesText"; "WelcomeBackProgress" with "WelcomeBackProgressText" and
// "WelcomeBackProgressBar" > "WelcomeBackProgressFill"; "WelcomeBackButton" with "WelcomeBackButtonText".
WelcomeBackView& CreateWelcomeBackView(Engine::World& world, Quill::Navigation::PopupManager& popupManager);

} // namespace Game::UI
