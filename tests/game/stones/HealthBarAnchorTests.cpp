// A health bar sits over its stone on screen every frame, however the stone, the offset or the camera moved.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/stones/HealthBarAnchor.h"

namespace {

using Engine::Vector2;
using Engine::Vector3;

struct BarScene {
    Engine::World world;
    Engine::GameObject& cameraObject = world.CreateGameObject("camera");
    Engine::Camera& camera = cameraObject.AddComponent<Engine::Camera>();
    Engine::Transform& stone = world.CreateGameObject("stone").GetTransform();
    Engine::GameObject& canvasObject = world.CreateGameObject("HealthBar", &stone);
    Engine::GameObject& barObject = world.CreateGameObject("Bar", &canvasObject.GetTransform());
    Engine::UI::RectTransform& bar = barObject.AddComponent<Engine::UI::RectTransform>();
    Game::Entities::HealthBarAnchor* anchor = nullptr;

    BarScene() {
        cameraObject.SetTag(Engine::Camera::MAIN_CAMERA_TAG);
        cameraObject.GetTransform().SetPosition({0, 10, -16});
        cameraObject.GetTransform().SetEulerAngles({35, 0, 0});
        canvasObject.AddComponent<Engine::UI::Canvas>();
        bar.SetAnchors({0, 0}, {0, 0});
        bar.SetSizeDelta({140, 22});
        anchor = &canvasObject.AddComponent<Game::Entities::HealthBarAnchor>();
        anchor->target = &stone;
        anchor->bar = &bar;
        stone.SetPosition({1, 0, 6});
    }
    void ExpectBarOverTheStone() const {
        const Vector3 screen = camera.WorldToScreenPoint(stone.Position() + anchor->offset);
        const Vector2 at = bar.ScreenPosition();
        EXPECT_NEAR(screen.x, at.x, 1e-2f);
        EXPECT_NEAR(screen.y, at.y, 1e-2f);
    }
};

TEST(HealthBarAnchor, TheBarFollowsTheStoneTheOffsetAndTheCamera) {
    struct Case {
        std::string Name;
        std::function<void(BarScene&)> Change;
    };
    const Case cases[] = {
        {"nothing moved", [](BarScene&) {}},
        {"the stone moved",
         [](BarScene& s) {
             s.stone.SetPosition({-2, 0, 9});
         }},
        {"the camera panned",
         [](BarScene& s) {
             s.cameraObject.GetTransform().Translate({0, 0, 5});
         }},
        {"the camera zoomed", [](BarScene& s) { s.camera.SetFieldOfView(45); }},
        {"the screen changed",
         [](BarScene& s) {
             s.world.SetScreenSize({720, 1280});
         }},
        {"the offset changed",
         [](BarScene& s) {
             s.anchor->offset = {0, 2, 0};
         }},
        {"the canvas was rescaled",
         [](BarScene& s) {
             s.canvasObject.GetComponent<Engine::UI::Canvas>()->SetReferenceResolution({540, 960});
         }},
        {"the canvas matched the other side",
         [](BarScene& s) { s.canvasObject.GetComponent<Engine::UI::Canvas>()->SetMatchWidthOrHeight(1); }},
        {"the bar was re-anchored",
         [](BarScene& s) {
             s.bar.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
         }},
        {"the bar's pivot moved",
         [](BarScene& s) {
             s.bar.SetPivot({0, 1});
         }},
        {"the bar was moved away",
         [](BarScene& s) {
             s.bar.SetAnchoredPosition({5, 5});
         }},
        {"the stone was swapped",
         [](BarScene& s) {
             Engine::Transform& other = s.world.CreateGameObject("other").GetTransform();
             other.SetPosition({3, 0, 14});
             s.anchor->target = &other;
             s.stone.SetPosition({3, 0, 14}); // the check below reads the stone
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        BarScene scene;
        scene.world.Step(1.0f / 60);
        scene.ExpectBarOverTheStone();
        c.Change(scene);
        scene.world.Step(1.0f / 60);
        scene.ExpectBarOverTheStone();
    }
}

// The bar keeps what its handles gave between frames; once what it follows is destroyed it reads none (the sanitizer
// build catches a read of the freed object) and stays where it was, and it follows whatever it is given next.
TEST(HealthBarAnchor, ABarWhoseStoneIsDestroyedStaysAndFollowsTheNextOne) {
    BarScene scene;
    Engine::GameObject& first = scene.world.CreateGameObject("first");
    first.GetTransform().SetPosition({2, 0, 8});
    scene.anchor->target = &first.GetTransform();
    scene.world.Step(1.0f / 60);
    const Vector2 placed = scene.bar.ScreenPosition();

    scene.world.Destroy(first);
    scene.world.Step(1.0f / 60);
    scene.cameraObject.GetTransform().Translate({0, 0, 2}); // would move the bar, had it still a stone
    scene.world.Step(1.0f / 60);
    EXPECT_EQ(placed.x, scene.bar.ScreenPosition().x);
    EXPECT_EQ(placed.y, scene.bar.ScreenPosition().y);

    scene.anchor->target = &scene.stone;
    scene.world.Step(1.0f / 60);
    scene.ExpectBarOverTheStone();

    // Its canvas destroyed, the bar is placed again from the screen alone, without reading the old canvas.
    scene.world.Destroy(*scene.canvasObject.GetComponent<Engine::UI::Canvas>());
    scene.world.Step(1.0f / 60);
    scene.stone.SetPosition({0, 0, 10});
    scene.world.Step(1.0f / 60);
    EXPECT_NE(placed.x, scene.bar.ScreenPosition().x);
}

} // namespace
