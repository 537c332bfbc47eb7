/*
 * Checks how SDL mouse, touch and key events become engine input, and how window points map to the
 * engine's screen. The builders make raw SDL events; Feed passes them through the InputBridge into
 * the world's input and steps the world, which delivers pointer events to the fixture's list. The
 * bridge needs a mapping before it can place a pointer, so the fixture sets one first. SDL's y
 * points down and the engine's up, so expected heights are flipped.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "frontend/InputBridge.h"
#include "frontend/ScreenMapping.h"

namespace Frontend {

namespace {

using Engine::PointerEvent;
using Engine::PointerPhase;
using Engine::Vector2;

// The event starts zeroed, so fields a test does not set have a known value. A which of 0 stands
// for an ordinary mouse, as opposed to SDL_TOUCH_MOUSEID.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.which = which;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = which;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// SDL gives finger positions as shares of the window from 0 to 1, not in points.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

SDL_Event Key(SDL_Keycode key, bool repeat = false) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.repeat = repeat ? 1 : 0;
    return event;
}

// A world whose input hands every delivered pointer event to a list.
class Bridge : public testing::Test {
protected:
    void SetUp() override {
        _world.GetInput().SetPointerHandler([this](const PointerEvent& event) { _events.push_back(event); });
        // A 400 x 800 point window drawn at twice the pixels: the engine's screen is 800 x 1600.
        _bridge.SetMapping(ScreenMapping::Make({400, 800}, {800, 1600}));
    }

    // All events are handled before the single step, so a whole gesture can arrive within one
    // frame. An empty list just steps the world and delivers what is already queued.
    void Feed(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& event : events) {
            _bridge.Handle(event, _world.GetInput());
        }
        _world.Step(1.0f / 60);
    }

    Engine::World _world;
    InputBridge _bridge;
    std::vector<PointerEvent> _events;
};

void ExpectEvent(const PointerEvent& event, PointerPhase phase, Vector2 position, int pointer) {
    EXPECT_EQ(event.Phase, phase);
    // Button is 0 for the left mouse button and for touches alike.
    EXPECT_EQ(event.Button, 0);
    EXPECT_FLOAT_EQ(event.Position.x, position.x);
    EXPECT_FLOAT_EQ(event.Position.y, position.y);
    EXPECT_EQ(event.PointerId, pointer);
}

TEST_F(Bridge, TheLeftMouseButtonIsTheFinger) {
    // The motions before the press and after the release produce nothing, so five events give
    // three. The press at (100, 200) lands at 2 * 100 = 200 and 1600 - 2 * 200 = 1200.
    Feed({MouseMotion(5, 5), MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200), MouseMotion(110, 220),
          MouseButton(SDL_MOUSEBUTTONUP, 120, 240), MouseMotion(130, 260)});
    ASSERT_EQ(_events.size(), 3u);
    // Window points, doubled to pixels, y flipped up.
    ExpectEvent(_events[0], PointerPhase::Down, {200, 1200}, InputBridge::MOUSE_POINTER);
    ExpectEvent(_events[1], PointerPhase::Drag, {220, 1160}, InputBridge::MOUSE_POINTER);
    ExpectEvent(_events[2], PointerPhase::Up, {240, 1120}, InputBridge::MOUSE_POINTER);
    EXPECT_FALSE(_bridge.IsPointerDown());
}

TEST_F(Bridge, OtherButtonsAndMiceMadeUpFromTouchesAreIgnored) {
    // SDL can make up mouse events from touches under SDL_TOUCH_MOUSEID. Taking them as well would
    // report the same touch twice.
    Feed({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT),
          MouseButton(SDL_MOUSEBUTTONUP, 10, 10, SDL_BUTTON_RIGHT),
          MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          MouseMotion(20, 20, SDL_TOUCH_MOUSEID),
          MouseButton(SDL_MOUSEBUTTONUP, 20, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)});
    EXPECT_TRUE(_events.empty());
}

TEST_F(Bridge, TouchesArePointerZeroAtTheirShareOfTheWindow) {
    // Shares are scaled by the 800 x 1600 screen: (0.25, 0.5) gives (200, 800), and a y share of
    // 0.75 gives 1600 - 1200 = 400. SDL's finger id 7 does not reach the engine.
    Feed({Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f), Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f),
          Finger(SDL_FINGERUP, 7, 0.5f, 0.75f)});
    ASSERT_EQ(_events.size(), 3u);
    ExpectEvent(_events[0], PointerPhase::Down, {200, 800}, InputBridge::TOUCH_POINTER);
    ExpectEvent(_events[1], PointerPhase::Drag, {400, 800}, InputBridge::TOUCH_POINTER);
    ExpectEvent(_events[2], PointerPhase::Up, {400, 400}, InputBridge::TOUCH_POINTER);
}

TEST_F(Bridge, OnePointerAtATime) {
    // Finger 1 holds the pointer from its press to its release, so finger 2 and the mouse are
    // dropped in between, including finger 2's release. Eight events leave three.
    Feed({Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f),
          Finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f), MouseButton(SDL_MOUSEBUTTONDOWN, 300, 300), MouseMotion(310, 310),
          Finger(SDL_FINGERUP, 2, 0.8f, 0.8f), Finger(SDL_FINGERUP, 1, 0.2f, 0.2f),
          Finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f)});
    ASSERT_EQ(_events.size(), 3u);
    EXPECT_EQ(_events[0].Phase, PointerPhase::Down);
    EXPECT_EQ(_events[1].Phase, PointerPhase::Up); // finger 1's own release
    EXPECT_FLOAT_EQ(_events[1].Position.x, 160);
    EXPECT_EQ(_events[2].Phase, PointerPhase::Down); // finger 2 again, once the first lifted
    EXPECT_FLOAT_EQ(_events[2].Position.x, 400);
}

TEST_F(Bridge, APressOverTheBarsIsIgnoredButADragMayLeaveTheScreen) {
    // A 1080 x 1920 screen in an 800 x 800 window: 450 pixels wide, bars of 175 at each side.
    _bridge.SetMapping(ScreenMapping::Make({800, 800}, {800, 800}, Vector2{1080, 1920}));
    // The release is dropped as well, because its press never counted.
    Feed({MouseButton(SDL_MOUSEBUTTONDOWN, 100, 400), MouseButton(SDL_MOUSEBUTTONUP, 100, 400)});
    EXPECT_TRUE(_events.empty());
    Feed({MouseButton(SDL_MOUSEBUTTONDOWN, 400, 400), MouseMotion(100, 400), MouseButton(SDL_MOUSEBUTTONUP, 100, 400)});
    ASSERT_EQ(_events.size(), 3u);
    EXPECT_FLOAT_EQ(_events[0].Position.x, 540);
    EXPECT_FLOAT_EQ(_events[0].Position.y, 960);
    // The position is not clamped: x 100 lands at (100 - 175) * 2.4 = -180.
    EXPECT_LT(_events[2].Position.x, 0);
}

TEST_F(Bridge, ReleasingLiftsAPointerThatIsDown) {
    Feed({MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100), MouseMotion(150, 100)});
    // The release comes at the last position seen, (150, 100) in the window, which is (300, 1400)
    // on the screen. The second call must add no second release, and the empty Feed delivers the
    // queued one.
    _bridge.ReleasePointer(_world.GetInput());
    _bridge.ReleasePointer(_world.GetInput()); // nothing down any more
    Feed({});
    ASSERT_EQ(_events.size(), 3u);
    ExpectEvent(_events[2], PointerPhase::Up, {300, 1400}, InputBridge::MOUSE_POINTER);
    EXPECT_FALSE(_world.GetInput().IsPointerDown());
}

TEST_F(Bridge, KeysTheGameReadsGoToTheQueueWithoutRepeats) {
    struct Row {
        SDL_Keycode Key;
        Engine::KeyCode Expected;
    };
    // Both Return and the keypad's Enter give Return, while keys without a counterpart give None.
    const Row rows[] = {{SDLK_a, Engine::KeyCode::A},
                        {SDLK_m, Engine::KeyCode::M},
                        {SDLK_z, Engine::KeyCode::Z},
                        {SDLK_SPACE, Engine::KeyCode::Space},
                        {SDLK_ESCAPE, Engine::KeyCode::Escape},
                        {SDLK_RETURN, Engine::KeyCode::Return},
                        {SDLK_KP_ENTER, Engine::KeyCode::Return},
                        {SDLK_F1, Engine::KeyCode::None},
                        {SDLK_1, Engine::KeyCode::None}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Key);
        EXPECT_EQ(InputBridge::MapKey(row.Key), row.Expected);
    }
    // N arrives only as a repeat, so it must not count as pressed.
    Feed({Key(SDLK_l), Key(SDLK_n, true)});
    EXPECT_TRUE(_world.GetInput().GetKeyDown(Engine::KeyCode::L));
    EXPECT_FALSE(_world.GetInput().GetKeyDown(Engine::KeyCode::N));
}

struct MappingCase {
    const char* Name;
    // Window is measured in points and Output in pixels; they differ on high DPI displays.
    Vector2 Window, Output;
    // Without a value the engine's screen takes the output's size. With one, the screen keeps this
    // size and is fitted into the output, centred between bars.
    std::optional<Vector2> Fixed;
    Vector2 Screen;      // expected engine screen size
    Vector2 WindowPoint; // a mouse position
    Vector2 ScreenPoint; // where it lands
};

TEST(ScreenMapping, WindowPointsLandOnTheEnginesScreen) {
    // In the wide row the scale is min(1000 / 200, 500 / 50) = 5, so the picture is 1000 x 250
    // with bars of 125 above and below, and the window's centre is the screen's centre. With bars
    // at the sides, x 175 is the picture's left edge and y 800 its bottom, hence (0, 0).
    const MappingCase cases[] = {
        {"pixel for pixel", {540, 960}, {540, 960}, std::nullopt, {540, 960}, {0, 0}, {0, 960}},
        {"high DPI", {540, 960}, {1080, 1920}, std::nullopt, {1080, 1920}, {100, 900}, {200, 120}},
        {"another window size", {300, 400}, {300, 400}, std::nullopt, {300, 400}, {150, 100}, {150, 300}},
        {"fixed screen, bars left and right",
         {800, 800},
         {800, 800},
         Vector2{1080, 1920},
         {1080, 1920},
         {175, 800},
         {0, 0}},
        {"fixed screen, bars above and below",
         {1000, 500},
         {1000, 500},
         Vector2{200, 50},
         {200, 50},
         {500, 250},
         {100, 25}},
        {"fixed screen on high DPI",
         {400, 800},
         {800, 1600},
         Vector2{1080, 1920},
         {1080, 1920},
         {200, 400},
         {540, 960}},
    };
    for (const MappingCase& row : cases) {
        SCOPED_TRACE(row.Name);
        const ScreenMapping mapping = ScreenMapping::Make(row.Window, row.Output, row.Fixed);
        EXPECT_EQ(mapping.Screen, row.Screen);
        const Vector2 point = mapping.WindowToScreen(row.WindowPoint);
        EXPECT_NEAR(point.x, row.ScreenPoint.x, 1e-3f);
        EXPECT_NEAR(point.y, row.ScreenPoint.y, 1e-3f);
        // Drawing and reading back are inverse.
        const Vector2 back = mapping.OutputToScreen(mapping.ScreenToOutput({37, 81}));
        EXPECT_NEAR(back.x, 37, 1e-3f);
        EXPECT_NEAR(back.y, 81, 1e-3f);
    }
}

TEST(ScreenMapping, AMinimisedWindowKeepsASaneScreen) {
    // With no window size to go by, the screen falls back to 1 x 1 instead of an empty one, while
    // a fixed screen keeps its own size. Output points then have no picture to fall on and give
    // (0, 0) rather than the result of a division by a zero scale.
    const ScreenMapping mapping = ScreenMapping::Make({0, 0}, {0, 0});
    EXPECT_EQ(mapping.Screen, (Vector2{1, 1}));
    const ScreenMapping fixed = ScreenMapping::Make({0, 0}, {0, 0}, Vector2{1080, 1920});
    EXPECT_EQ(fixed.Screen, (Vector2{1080, 1920}));
    EXPECT_EQ(fixed.OutputToScreen({10, 10}), (Vector2{}));
}

} // namespace

} // namespace Frontend
