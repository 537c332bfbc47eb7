/*
 * Checks that queued pointer and key input waits for World::Step, reaches the handler in the order
 * queued, and is filtered by the multi-touch setting. Each test queues events first, then steps
 * the world and looks at what arrived.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace {

using Engine::Input;
using Engine::KeyCode;
using Engine::PointerEvent;
using Engine::PointerPhase;
using Engine::World;

TEST(Input, QueuedEventsArriveInOrderDuringTheInputStep) {
    World world;
    Input& input = world.GetInput();
    std::vector<PointerEvent> seen;
    input.SetPointerHandler([&](const PointerEvent& e) { seen.push_back(e); });
    input.QueuePointerDown({1, 2}, 0, 7);
    input.QueuePointerDrag({3, 4}, 0, 7);
    input.QueuePointerUp({5, 6}, 0, 7);
    EXPECT_TRUE(seen.empty()) << "nothing is delivered outside a frame";
    world.Step(0.01f);
    // An assert, since the lines below index three elements and must not run on a shorter list.
    ASSERT_EQ(3u, seen.size());
    EXPECT_EQ(PointerPhase::Down, seen[0].Phase);
    EXPECT_EQ(PointerPhase::Drag, seen[1].Phase);
    EXPECT_EQ(PointerPhase::Up, seen[2].Phase);
    EXPECT_EQ((Engine::Vector2{3, 4}), seen[1].Position);
    EXPECT_EQ(7, seen[2].PointerId);
}

TEST(Input, SingleTouchDropsOtherPointersUntilTheFirstIsUp) {
    struct Case {
        bool MultiTouch;
        size_t Delivered;
    };
    // With multi-touch off, pointer 1's down and drag are dropped while pointer 0 is held, leaving
    // pointer 0's down, drag and up; with it on, all five arrive.
    for (const Case c : {Case{false, 3}, Case{true, 5}}) {
        SCOPED_TRACE(c.MultiTouch);
        World world;
        Input& input = world.GetInput();
        input.SetMultiTouchEnabled(c.MultiTouch);
        size_t delivered = 0;
        input.SetPointerHandler([&](const PointerEvent&) { ++delivered; });
        input.QueuePointerDown({0, 0}, 0, 0);
        input.QueuePointerDown({9, 9}, 0, 1); // a second finger
        input.QueuePointerDrag({9, 8}, 0, 1);
        input.QueuePointerDrag({1, 1}, 0, 0);
        input.QueuePointerUp({1, 1}, 0, 0);
        world.Step(0.01f);
        EXPECT_EQ(c.Delivered, delivered);
    }
}

TEST(Input, KeyDownLastsOneFrame) {
    World world;
    Input& input = world.GetInput();
    bool seenInUpdate = false;
    // The hook overwrites the flag in each frame, so the second Step reads the key afresh and a
    // leftover true cannot survive.
    world.AddHook(Engine::FramePhase::AfterUpdate, [&] { seenInUpdate = input.GetKeyDown(KeyCode::L); });
    input.QueueKeyDown(KeyCode::L);
    world.Step(0.01f);
    EXPECT_TRUE(seenInUpdate);
    EXPECT_FALSE(input.GetKeyDown(KeyCode::M));
    world.Step(0.01f);
    EXPECT_FALSE(seenInUpdate);
}

} // namespace
