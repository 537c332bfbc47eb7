/*
 * Queues pointer events in the engine's input and checks what the input system passes on to its
 * subscribers. One world step carries the queued events through the UI to the full-screen receiver
 * and from there to the handlers, which write them to a log. Events caught by a button stay out of
 * that log, as do those whose handler was removed.
 */
#include "game/input/InputSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/input/GameInput.h"

namespace Game::Input {
namespace {

// Writes "<phase> <button> <x>,<y>" for every pointer event it hears, and keeps the last ray.
struct PointerLog {
    std::vector<std::string> Lines;
    Engine::Ray LastRay;
    // Coordinates are cut to whole numbers so that lines compare as plain text; the tests use
    // whole pixels for that reason.
    void Note(const char* phase, const PointerEventArgs& e) {
        Lines.push_back(std::string(phase) + " " + std::to_string(e.Button) + " " +
                        std::to_string(int(e.ScreenPosition.x)) + "," + std::to_string(int(e.ScreenPosition.y)));
        LastRay = e.Ray;
    }
    void OnDown(const PointerEventArgs& e) { Note("down", e); }
    void OnDrag(const PointerEventArgs& e) { Note("drag", e); }
    void OnUp(const PointerEventArgs& e) { Note("up", e); }
};

class InputSystemTest : public ::testing::Test {
protected:
    InputSystemTest() {
        input.SubscribePointerDown(EventSystem::Handler(&log, &PointerLog::OnDown));
        input.SubscribePointerDrag(EventSystem::Handler(&log, &PointerLog::OnDrag));
        input.SubscribePointerUp(EventSystem::Handler(&log, &PointerLog::OnUp));
    }

    // Nothing is delivered until the next World::Step, so several calls make up one frame's input
    // in order.
    void Queue(Engine::PointerPhase phase, Engine::Vector2 at, int button = 0) {
        world.GetInput().QueuePointer({phase, button, at, -1});
    }

    Engine::World world;
    // These initialisers run in declaration order and each uses the ones above it, so the order of
    // world, camera, receiver and input must stay.
    Engine::Camera& camera = BuildGameCamera(world);
    Engine::UI::EventTrigger& receiver = BuildPointerReceiver(world);
    InputSystem& input = BuildInputSystem(world, camera, receiver);
    PointerLog log;
};

TEST_F(InputSystemTest, EveryPointerEventOfTheGameViewArrivesWithTheCamerasRay) {
    Queue(Engine::PointerPhase::Down, {540, 700}, 1);
    Queue(Engine::PointerPhase::Drag, {560, 720}, 1);
    Queue(Engine::PointerPhase::Up, {580, 740}, 1);
    world.Step(0.02f);
    EXPECT_EQ((std::vector<std::string>{"down 1 540,700", "drag 1 560,720", "up 1 580,740"}), log.Lines);
    // The log keeps just the latest ray, so it is compared with the one through the position of
    // the Up event.
    const Engine::Ray expected = camera.ScreenPointToRay({580, 740});
    EXPECT_EQ(expected.Origin, log.LastRay.Origin);
    EXPECT_EQ(expected.Direction, log.LastRay.Direction);
}

TEST_F(InputSystemTest, APressOnAButtonNeverReachesTheGameView) {
    Engine::GameObject& canvas = world.CreateGameObject("Hud", nullptr, false);
    canvas.AddComponent<Engine::UI::RectTransform>();
    canvas.AddComponent<Engine::UI::Canvas>();
    Engine::GameObject& button = world.CreateGameObject("Buy", &canvas.GetTransform());
    button.AddComponent<Engine::UI::RectTransform>().SetSizeDelta({200, 200});
    button.AddComponent<Engine::UI::Image>();
    button.AddComponent<Engine::UI::Button>();
    canvas.SetActive(true);

    Queue(Engine::PointerPhase::Down, {540, 960});
    Queue(Engine::PointerPhase::Up, {540, 960});
    // This press misses the button and must arrive, which shows that the empty result for the
    // first two comes from the button and not from a deaf receiver.
    Queue(Engine::PointerPhase::Down, {100, 100});
    world.Step(0.02f);
    EXPECT_EQ(std::vector<std::string>{"down 0 100,100"}, log.Lines);
}

TEST_F(InputSystemTest, AnUnsubscribedHandlerHearsNoMore) {
    // The handler is built anew, so removal has to match it by object and method rather than by
    // identity.
    input.UnsubscribePointerDrag(EventSystem::Handler(&log, &PointerLog::OnDrag));
    Queue(Engine::PointerPhase::Down, {10, 10});
    Queue(Engine::PointerPhase::Drag, {20, 20});
    world.Step(0.02f);
    EXPECT_EQ(std::vector<std::string>{"down 0 10,10"}, log.Lines);
    EXPECT_EQ(0u, input.PointerDragCount());
}

} // namespace
} // namespace Game::Input
