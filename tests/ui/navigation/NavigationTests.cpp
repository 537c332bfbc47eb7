/*
 * Checks that the static lookups of Navigation return the managers of the scene that is live now,
 * and null when there is none. MakeManagers puts one manager of each kind under a canvas, and the
 * tests compare the returned pointers with those. Several tests look a manager up before they
 * change the scene or destroy the manager, so that a remembered pointer would show as a wrong
 * answer.
 */
#include "ui/navigation/Navigation.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "ui/navigation/OverlayManager.h"
#include "ui/navigation/PanelManager.h"
#include "ui/navigation/PopupManager.h"

namespace UiTests {
namespace {

using Quill::Navigation::Navigation;
using Quill::Navigation::OverlayManager;
using Quill::Navigation::PanelManager;
using Quill::Navigation::PopupManager;

// Plain pointers that own nothing. Once the scene or world is gone they must not be followed.
struct Managers {
    PanelManager* Panel;
    PopupManager* Popup;
    OverlayManager* Overlay;
};

Managers MakeManagers(Engine::Scene& scene) {
    Engine::GameObject& canvas = scene.CreateGameObject("UICanvas");
    // Braced initializers run from left to right, so the managers are created in the order of the
    // fields.
    return {&scene.CreateGameObject("PanelManager", &canvas.GetTransform()).AddComponent<PanelManager>(),
            &scene.CreateGameObject("PopupManager", &canvas.GetTransform()).AddComponent<PopupManager>(),
            &scene.CreateGameObject("OverlayManager", &canvas.GetTransform()).AddComponent<OverlayManager>()};
}

TEST(Navigation, FindsEachManagerOfTheLoadedScene) {
    Engine::World world;
    const Managers made = MakeManagers(world.ActiveScene());

    EXPECT_EQ(made.Panel, Navigation::Panel());
    EXPECT_EQ(made.Popup, Navigation::Popup());
    EXPECT_EQ(made.Overlay, Navigation::Overlay());
}

TEST(Navigation, IsNoneWithoutAManagerOrAWorld) {
    // Asked before a World exists in this test, so the lookup has to cope with having no world at
    // all.
    EXPECT_EQ(nullptr, Navigation::Panel());
    Engine::World world;
    EXPECT_EQ(nullptr, Navigation::Panel());
    EXPECT_EQ(nullptr, Navigation::Popup());
    EXPECT_EQ(nullptr, Navigation::Overlay());
}

// The intro scene's managers give way to the game scene's: the old ones are not kept.
TEST(Navigation, FollowsASceneChange) {
    Engine::World world;
    Engine::Scene& intro = world.CreateScene("Intro");
    world.SetActiveScene(intro);
    const Managers first = MakeManagers(intro);
    // This lookup gives Navigation a chance to remember the intro's manager before the scene goes
    // away.
    ASSERT_EQ(first.Panel, Navigation::Panel());

    Engine::Scene& game = world.CreateScene("GameScene");
    world.SetActiveScene(game);
    world.UnloadScene(intro);
    world.Step(0.016f);
    // The game scene has no managers yet, so null is the right answer and the intro's panel
    // manager would be a stale one.
    EXPECT_EQ(nullptr, Navigation::Panel());

    const Managers second = MakeManagers(game);
    EXPECT_EQ(second.Panel, Navigation::Panel());
    EXPECT_EQ(second.Popup, Navigation::Popup());
}

TEST(Navigation, LooksAgainInEachNewWorld) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Destroyed at the end of each round. The next world may take the same address, so an
        // address alone could not tell the two apart.
        Engine::World world;
        const Managers made = MakeManagers(world.ActiveScene());
        EXPECT_EQ(made.Panel, Navigation::Panel());
    }
}

TEST(Navigation, AManagerOnItsWayOutIsNotHandedOut) {
    Engine::World world;
    const Managers made = MakeManagers(world.ActiveScene());
    ASSERT_EQ(made.Overlay, Navigation::Overlay());

    world.Destroy(made.Overlay->GetGameObject());
    // The lookup must turn null as soon as Destroy is called, before the frame that follows, and
    // stay so afterwards.
    EXPECT_EQ(nullptr, Navigation::Overlay());
    world.Step(0.016f);
    EXPECT_EQ(nullptr, Navigation::Overlay());
}

} // namespace
} // namespace UiTests
