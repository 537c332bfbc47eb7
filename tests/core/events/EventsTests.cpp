/*
 * Checks that a hand-move event is filled from either transforms or positions, depending on the
 * constructor, and that the settings reach it the same way in both forms.
 */
#include "core/events/Events.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {

using EventSystem::Events::OnTutorialHandMove;

TEST(OnTutorialHandMove, KeepsOnlyTheFormItWasBuiltFrom) {
    Engine::World world;
    Engine::Transform& from = world.CreateGameObject("from").GetTransform();
    Engine::Transform& to = world.CreateGameObject("to").GetTransform();
    int completed = 0;
    EventSystem::Events::TutorialHandMoveSettings settings;
    settings.Text = "Merge them";
    settings.Duration = 1.5f;
    settings.OnTutorialHandMoveCompleted = [&completed] { ++completed; };
    settings.IsBlockerActive = true;

    const OnTutorialHandMove byTransforms(&from, &to, settings);
    EXPECT_EQ(&from, byTransforms.StarTransform.Get());
    EXPECT_EQ(&to, byTransforms.TargetTransform.Get());
    EXPECT_EQ(Engine::Vector2(0, 0), byTransforms.StarPosition);
    EXPECT_EQ(Engine::Vector2(0, 0), byTransforms.TargetPosition);

    // The form that was not given stays unset. Here each third component is dropped as well, so
    // (10, 20, 30) arrives as the 2D start (10, 20).
    const OnTutorialHandMove byPositions(Engine::Vector3(10, 20, 30), Engine::Vector3(40, 50, 60), settings);
    EXPECT_TRUE(byPositions.StarTransform.IsNone());
    EXPECT_TRUE(byPositions.TargetTransform.IsNone());
    EXPECT_EQ(Engine::Vector2(10, 20), byPositions.StarPosition);
    EXPECT_EQ(Engine::Vector2(40, 50), byPositions.TargetPosition);

    // Both events were built from one settings object, whose callback captures the counter by
    // reference, so one call through each event brings it to 2. The loop flag was not set above,
    // so false is its default.
    for (const OnTutorialHandMove* move : {&byTransforms, &byPositions}) {
        EXPECT_EQ("Merge them", move->Text);
        EXPECT_EQ(1.5f, move->Duration);
        EXPECT_TRUE(move->IsBlockerActive);
        EXPECT_FALSE(move->IsMovementLoop);
        move->OnTutorialHandMoveCompleted();
    }
    EXPECT_EQ(2, completed);
}

} // namespace
