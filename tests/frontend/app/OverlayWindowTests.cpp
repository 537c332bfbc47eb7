// What the window shows of the game's overlays: the tutorial's hand on a first run, and the debug panel once a tester
// has unlocked and opened it. Checked on the drawing itself, by where the elements lie, never against a stored image.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "frontend/app/GameWindowSupport.h"

namespace Frontend::Testing {
namespace {

// Compares red, green and blue and ignores alpha. Each channel may differ by up to the tolerance:
// 12 apart is still close, 13 is not. The channels widen to int before subtracting, so 10 - 20
// gives -10 and does not wrap.
bool Close(SDL_Color a, SDL_Color b, int tolerance = 12) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Elements are found by name in the active scene and their rectangles read in engine-screen units;
// the mapping turns those into drawing pixels only when a colour is read.
class OverlayInWindow : public GameWindow {
protected:
    Engine::GameObject& Find(std::string_view name) {
        Engine::GameObject* object = Game().Session().World().ActiveScene().Find(name);
        EXPECT_NE(object, nullptr) << name;
        // A function that returns a reference cannot use ASSERT, so the missing name is recorded
        // first and the exception then ends the test before anything uses the null pointer.
        if (!object) {
            throw std::runtime_error("missing object");
        }
        return *object;
    }
    Engine::UI::Rect ScreenRect(std::string_view name) {
        return Find(name).GetComponent<Engine::UI::RectTransform>()->ScreenRect();
    }
    // Pixels of the drawing inside an engine-screen rectangle that differ from a background colour: enough of them
    // means something is drawn there.
    int PixelsUnlike(const PixelImage& image, const Engine::UI::Rect& rect, SDL_Color background) {
        // Samples every fourth unit, starting 2 in from the edges to keep off the border. A 40 by
        // 20 rectangle gives 9 by 4 = 36 samples, and one no more than 4 wide or high gives 0, so
        // the limits in the tests count samples, not pixels.
        int differing = 0;
        for (float y = rect.Min().y + 2; y < rect.Max().y - 2; y += 4) {
            for (float x = rect.Min().x + 2; x < rect.Max().x - 2; x += 4) {
                const SDL_Color pixel = PixelAt(image, _shell->Mapping().ScreenToOutput({x, y}));
                if (!Close(pixel, background)) {
                    ++differing;
                }
            }
        }
        return differing;
    }
};

TEST_F(OverlayInWindow, OnAFirstRunTheTutorialsHandPointsAtTheSpawnerButtonAndItsHintIsDrawn) {
    Open(540, 960, /*tutorial=*/true);
    Game().Wait(0.7);
    ASSERT_TRUE(Find("TutorialHand").ActiveInHierarchy());
    const Engine::UI::Rect hand = ScreenRect("TutorialHand");
    const Engine::UI::Rect spawner = ScreenRect("SpawnerButton");
    // Either centre inside the other rectangle is enough, so the check holds whichever of the two
    // is larger.
    EXPECT_TRUE(spawner.Contains(hand.Center()) || hand.Contains(spawner.Center()))
        << "the hand lies over the spawner button";

    const PixelImage image = Look();
    // A point near the screen's corner, away from the hand, supplies the background colour. The
    // hint below uses its own rectangle's corner instead, since what lies behind it may differ.
    const SDL_Color backdrop = PixelAt(image, _shell->Mapping().ScreenToOutput({4, 4}));
    EXPECT_GT(PixelsUnlike(image, hand, backdrop), 10) << "the hand is drawn";
    ASSERT_TRUE(Find("TutorialText").ActiveInHierarchy());
    EXPECT_GT(PixelsUnlike(image, ScreenRect("TutorialText"),
                           PixelAt(image, _shell->Mapping().ScreenToOutput(ScreenRect("TutorialText").Min()))),
              10)
        << "the hint's text is drawn";
}

TEST_F(OverlayInWindow, TenQuickTapsAndTheTriggerOpenTheDebugPanelOverTheGame) {
    Open();
    Game().Wait(0.3);
    // No waiting between the taps, because they have to count as quick ones. The trigger is tapped
    // only after them.
    for (int i = 0; i < 10; ++i) {
        Game().Tap("DebugActivationButton");
    }
    Game().Wait(0.1);
    Game().Tap("DebugPanelTrigger");
    Game().Wait(0.2);
    ASSERT_TRUE(Find("DebugPanel").ActiveInHierarchy());

    const PixelImage image = Look();
    const Engine::UI::Rect title = ScreenRect("DebugPanelTitle");
    EXPECT_GT(PixelsUnlike(image, title, PixelAt(image, _shell->Mapping().ScreenToOutput(title.Min()))), 10)
        << "the panel's title is drawn";
    const Engine::UI::Rect close = ScreenRect("DebugPanelClose");
    const SDL_Color middle = PixelAt(image, _shell->Mapping().ScreenToOutput(close.Center()));
    // Taken 30 units left of the button at the same height, so the comparison is with the panel
    // beside it. One channel differing by more than 12 is enough to stand out.
    const SDL_Color outside = PixelAt(image, _shell->Mapping().ScreenToOutput({close.Min().x - 30, close.Center().y}));
    EXPECT_FALSE(Close(middle, outside)) << "the close button stands out from the panel";
}

} // namespace
} // namespace Frontend::Testing
