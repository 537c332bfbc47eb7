/*
 * Drives two buttons with queued pointer input and checks when a press and its release count as a
 * click. Each test builds a fresh ButtonScene, whose listeners count the clicks on either button
 * and the events that reach the world. Press and Release step the world once each, so a test can
 * change the scene between them. The click table runs through that path, and two further tests
 * look at the listener list during a click and at the pressed state.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UiTestSupport.h"

namespace Engine::UI {
namespace {

using Testing::Layout;
using Testing::MakeCanvas;
using Testing::MakeImage;

// The screen centre, which lies on the icon as well as on the button: the icon spans x 510 to 570
// and y 930 to 990.
constexpr Vector2 ON_PLAY{540, 960};
constexpr Vector2 ON_PLAY_EDGE{635, 1005}; // inside the play button, off its icon
constexpr Vector2 ON_ICON{560, 960};
constexpr Vector2 ON_OTHER{540, 1260};
constexpr Vector2 OFF{100, 100};

// A play button (200 x 100, centred) with an icon on it, and another button 300 pixels above.
struct ButtonScene {
    // Declared first because the members below are initialised in order and are built inside it.
    World world;
    Canvas& canvas = MakeCanvas(world);
    Image& playImage =
        MakeImage(canvas.GetGameObject(), "Play", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 100}});
    Button& play = playImage.GetGameObject().AddComponent<Button>();
    Image& icon =
        MakeImage(playImage.GetGameObject(), "Icon", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {60, 60}});
    Image& otherImage =
        MakeImage(canvas.GetGameObject(), "Other", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {200, 100}});
    Button& other = otherImage.GetGameObject().AddComponent<Button>();
    int playClicks = 0;
    int otherClicks = 0;
    int worldEvents = 0;

    ButtonScene() {
        // The lambdas keep the this pointer, so a scene must stay where it was built.
        play.OnClick().AddListener([this] { ++playClicks; });
        other.OnClick().AddListener([this] { ++otherClicks; });
        world.GetSystem<PointerRouter>().SetWorldReceiver([this](const PointerEvent&) { ++worldEvents; });
    }

    // Input is just queued here; the step delivers it, so a test can read the result as soon as
    // this returns.
    void Press(Vector2 at, int button = 0) {
        world.GetInput().QueuePointerDown(at, button);
        world.Step(1.0f / 60);
    }
    void Release(Vector2 at, int button = 0) {
        world.GetInput().QueuePointerUp(at, button);
        world.Step(1.0f / 60);
    }
};

// Before runs ahead of the press and WhileHeld between press and release, both on the row's own
// scene. PlayClicks is the count expected afterwards.
struct ClickCase {
    const char* Name;
    void (*Before)(ButtonScene&);
    void (*WhileHeld)(ButtonScene&);
    Vector2 Down;
    Vector2 Up;
    int PointerButton;
    int PlayClicks;
};

void Nothing(ButtonScene&) {}

// A click needs a button that is usable from press to release. Making it interactable after the
// press comes too late, and a release on the button does not make up for a press elsewhere.
const ClickCase CLICKS[] = {
    {"press and release on the button", Nothing, Nothing, ON_PLAY, ON_PLAY, 0, 1},
    {"press on its icon, release on its edge", Nothing, Nothing, ON_ICON, ON_PLAY_EDGE, 0, 1},
    {"released outside", Nothing, Nothing, ON_PLAY, OFF, 0, 0},
    {"released on another button", Nothing, Nothing, ON_PLAY, ON_OTHER, 0, 0},
    {"pressed elsewhere, released on the button", Nothing, Nothing, ON_OTHER, ON_PLAY, 0, 0},
    {"secondary pointer button", Nothing, Nothing, ON_PLAY, ON_PLAY, 1, 0},
    {"not interactable", [](ButtonScene& s) { s.play.SetInteractable(false); }, Nothing, ON_PLAY, ON_PLAY, 0, 0},
    {"made not interactable while held", Nothing, [](ButtonScene& s) { s.play.SetInteractable(false); }, ON_PLAY,
     ON_PLAY, 0, 0},
    {"made interactable while held", [](ButtonScene& s) { s.play.SetInteractable(false); },
     [](ButtonScene& s) { s.play.SetInteractable(true); }, ON_PLAY, ON_PLAY, 0, 0},
    {"under a group that is not interactable",
     [](ButtonScene& s) { s.canvas.GetGameObject().AddComponent<CanvasGroup>().SetInteractable(false); }, Nothing,
     ON_PLAY, ON_PLAY, 0, 0},
    {"hidden while held", Nothing, [](ButtonScene& s) { s.playImage.GetGameObject().SetActive(false); }, ON_PLAY,
     ON_PLAY, 0, 0},
};

TEST(Button, ClicksOnlyWhenAPressStartsAndEndsOnItWhileInteractable) {
    for (const ClickCase& row : CLICKS) {
        SCOPED_TRACE(row.Name);
        ButtonScene scene;
        row.Before(scene);
        scene.Press(row.Down, row.PointerButton);
        row.WhileHeld(scene);
        scene.Release(row.Up, row.PointerButton);
        EXPECT_EQ(row.PlayClicks, scene.playClicks);
        // Some rows press or release on the other button, and half a click there must not count
        // either.
        EXPECT_EQ(0, scene.otherClicks);
        EXPECT_EQ(0, scene.worldEvents); // buttons keep their presses from the world, clickable or not
    }
}

TEST(Button, ListenersChangedDuringAClickTakeEffectAtOnceForRemovalsAndNextTimeForAdditions) {
    ButtonScene scene;
    std::vector<std::string> calls;
    // Declared ahead of the listeners because the first one captures them by reference; both hold
    // their real ids by the time a click runs it.
    ListenerId first = 0;
    ListenerId second = 0;
    first = scene.play.OnClick().AddListener([&] {
        calls.push_back("first");
        // The listener drops itself while it is running and then goes on to read its captures, so
        // the event must keep the closure alive until the call returns.
        scene.play.OnClick().RemoveListener(first);
        scene.play.OnClick().RemoveListener(second);
        scene.play.OnClick().AddListener([&] { calls.push_back("added"); });
    });
    second = scene.play.OnClick().AddListener([&] { calls.push_back("second"); });
    scene.play.OnClick().AddListener([&] { calls.push_back("third"); });

    scene.Press(ON_PLAY);
    scene.Release(ON_PLAY);
    EXPECT_EQ((std::vector<std::string>{"first", "third"}), calls);

    calls.clear();
    scene.Press(ON_PLAY);
    scene.Release(ON_PLAY);
    EXPECT_EQ((std::vector<std::string>{"third", "added"}), calls);
    EXPECT_FALSE(scene.play.OnClick().RemoveListener(first)); // already gone
    EXPECT_EQ(3u, scene.play.OnClick().Count());              // the scene's counter, "third" and "added"
}

TEST(Button, PressVisualsFollowThePressEvenWhenTheReleaseMissesTheButton) {
    ButtonScene scene;
    std::vector<std::string> calls;
    scene.play.OnPointerDown().AddListener([&](const PointerEvent&) { calls.push_back("down"); });
    scene.play.OnPointerUp().AddListener([&](const PointerEvent&) { calls.push_back("up"); });

    scene.Press(ON_PLAY);
    EXPECT_TRUE(scene.play.IsPressed());
    scene.Release(OFF);
    EXPECT_FALSE(scene.play.IsPressed());
    EXPECT_EQ((std::vector<std::string>{"down", "up"}), calls);

    // The log is not cleared here, so the count of two below still stands for the first press and
    // release.
    scene.play.SetInteractable(false);
    scene.Press(ON_PLAY);
    scene.Release(ON_PLAY);
    EXPECT_EQ(2u, calls.size()); // a button that cannot be used shows no press
}

} // namespace
} // namespace Engine::UI
