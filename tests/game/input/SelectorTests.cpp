/*
 * Plays whole finger gestures through the input queue and checks what the selector, mover and
 * camera controller do with them. A press on a character picks it up, drags carry it, and letting
 * go moves it, merges it or sends it back. A press on open board slides the camera instead. The
 * tests read the board, the camera and the counted events after the frames have run. The last
 * group fires level events in the middle of a gesture to see that nothing of it survives into the
 * next level.
 */
#include "game/input/Selector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputTestSupport.h"
#include "core/routines/RoutineController.h"
#include "engine/animation/Animator.h"

namespace Game::Input {
namespace {

using Entities::MinerCharacter;
using Testing::FakeMiner;
using Testing::LANE_SLOT;
using Testing::LOCKED_SLOT;
namespace Events = EventSystem::Events;

class SelectorTest : public Testing::InputTest {
protected:
    // Levels standing on each slot, 0 for an empty slot.
    std::vector<int32_t> Levels() const {
        std::vector<int32_t> levels;
        for (const Entities::GridSlot* slot : Slots) {
            levels.push_back(slot->GridItem() ? slot->GridItem()->Level() : 0);
        }
        return levels;
    }
};

// From must name a slot with a level above 0 in Before. When MinerOutOnTarget is set, the lane
// slot must be filled too, since the test takes the target character from there.
struct DropCase {
    const char* Name;
    std::vector<int32_t> Before; // levels per slot, 0 empty; the character on From is dragged
    size_t From;
    Engine::Vector3 Target; // where on the board it is let go
    bool MinerOutOnTarget;  // the character standing on the target slot has a miner out
    bool MinerOutOnDragged; // the dragged character has a miner out
    std::vector<int32_t> After;
    size_t RestsOn; // the slot the dragged character stands on afterwards; SIZE_MAX when it is gone
    std::vector<bool> TargetMinerReturns;
    std::vector<bool> DraggedMinerReturns;
};

// In the equal case two characters of level 2 become one of level 3 on the target slot, and the
// dragged one is gone. In the half-locked case x = -0.75 is 0.65 from slot "3" and 0.75 from slot
// "4", yet "4" takes the character because "3" is not available.
const DropCase DROPS[] = {
    {"onto its own slot", {1, 0, 0, 0, 0, 0, 0}, 0, {-1.4f, 0, -3.2f}, false, false, {1, 0, 0, 0, 0, 0, 0}, 0, {}, {}},
    {"onto an empty slot", {1, 0, 0, 0, 0, 0, 0}, 0, {0, 0, -3.2f}, false, false, {0, 1, 0, 0, 0, 0, 0}, 1, {}, {}},
    {"onto an equal character",
     {2, 2, 0, 0, 0, 0, 0},
     0,
     {0, 0, -3.2f},
     false,
     false,
     {0, 3, 0, 0, 0, 0, 0},
     SIZE_MAX,
     {},
     {}},
    {"onto a character of another level",
     {3, 2, 0, 0, 0, 0, 0},
     0,
     {0, 0, -3.2f},
     false,
     false,
     {3, 2, 0, 0, 0, 0, 0},
     0,
     {},
     {}},
    {"onto a locked slot alone",
     {1, 0, 0, 0, 0, 0, 0},
     0,
     {-1.4f, 0, -4.6f},
     false,
     false,
     {1, 0, 0, 0, 0, 0, 0},
     0,
     {},
     {}},
    // Between the locked "3" and the free "4", nearer the locked one: the nearest available slot takes it.
    {"half onto a locked slot",
     {1, 0, 0, 0, 0, 0, 0},
     0,
     {-0.75f, 0, -4.6f},
     false,
     false,
     {0, 0, 0, 0, 1, 0, 0},
     4,
     {},
     {}},
    {"onto bare board", {1, 0, 0, 0, 0, 0, 0}, 0, {4, 0, -3.2f}, false, false, {1, 0, 0, 0, 0, 0, 0}, 0, {}, {}},
    {"onto an equal character on the lane slot",
     {3, 0, 0, 0, 0, 0, 3},
     0,
     {0, 0, 0},
     true,
     false,
     {0, 0, 0, 0, 0, 0, 4},
     SIZE_MAX,
     {true},
     {}},
    {"off the lane slot onto an empty slot",
     {0, 0, 0, 0, 0, 0, 1},
     LANE_SLOT,
     {0, 0, -3.2f},
     false,
     true,
     {0, 1, 0, 0, 0, 0, 0},
     1,
     {},
     {true, false}},
    {"off the lane slot and back onto it",
     {0, 0, 0, 0, 0, 0, 1},
     LANE_SLOT,
     {0, 0, 0.2f},
     false,
     true,
     {0, 0, 0, 0, 0, 0, 1},
     LANE_SLOT,
     {},
     {}},
};

TEST_F(SelectorTest, ADropMovesMergesOrReturnsNeverSwapsAndAlwaysSaves) {
    for (const DropCase& row : DROPS) {
        SCOPED_TRACE(row.Name);
        // All rows share one fixture, so the characters and slots of the previous row go back to
        // their pools before a new grid is made.
        Pools->RecycleAll();
        Slots = MakeGrid(Testing::SmallLevelGrid());
        std::vector<MinerCharacter*> standing(Slots.size(), nullptr);
        for (size_t i = 0; i < row.Before.size(); ++i) {
            if (row.Before[i] > 0) {
                standing[i] = &Place(i, row.Before[i]);
            }
        }
        // The reference stays usable after a merge because the character is recycled and not
        // destroyed, which is why its ActiveSelf can still be read below.
        MinerCharacter& dragged = *standing[row.From];
        FakeMiner draggedMiner, targetMiner;
        if (row.MinerOutOnDragged) {
            dragged.OnMinerSpawned();
            dragged.AttendMinerSpawned(draggedMiner);
        }
        if (row.MinerOutOnTarget) {
            MinerCharacter* target = standing[LANE_SLOT];
            target->OnMinerSpawned();
            target->AttendMinerSpawned(targetMiner);
        }
        // Reset after the board is set up, so that only saves caused by the drop are counted.
        Saves.Count = 0;

        DragAndDrop(row.From, row.Target);

        EXPECT_EQ(row.After, Levels());
        // Refused drops and drops onto the character's own slot save once as well.
        EXPECT_EQ(1, Saves.Count);
        if (row.RestsOn == SIZE_MAX) {
            EXPECT_FALSE(dragged.GetGameObject().ActiveSelf()) << "merged away into its pool";
        } else {
            EXPECT_EQ(Slots[row.RestsOn], dragged.GridSlot());
            EXPECT_EQ(SlotPosition(row.RestsOn), dragged.GetTransform().Position());
            EXPECT_FALSE(dragged.GetAnimator()->GetBool("IsSelected"));
        }
        EXPECT_EQ(row.TargetMinerReturns, targetMiner.Returns);
        // Rows without a miner out expect an empty list. So does the row that returns to the lane
        // slot: putting a character back where it stood must not call its miner home.
        EXPECT_EQ(row.DraggedMinerReturns, draggedMiner.Returns);
        EXPECT_EQ(nullptr, Objects.selector->Selection());
    }
}

TEST_F(SelectorTest, AHeldCharacterFollowsTheFingerLiftedKeepingItsOffset) {
    MinerCharacter& character = Place(0, 1);
    const Engine::Vector3 start = SlotPosition(0);
    Down(ScreenOfCharacterAt(start));
    EXPECT_EQ(&character, dynamic_cast<MinerCharacter*>(Objects.selector->Selection()));
    EXPECT_TRUE(character.GetAnimator()->GetBool("IsSelected"));
    EXPECT_NEAR(0.1f, character.GetTransform().Position().y, 1e-6f) << "lifted when picked";

    // The first drag lands half a unit to the side of the character: that offset is kept.
    Drag(ScreenOf(start + Engine::Vector3{0.5f, 0, 0}));
    // The offset is the character's x minus the finger's x on the ground: -1.4 - (-0.9) = -0.5.
    ASSERT_TRUE(Objects.mover->HoldOffset().has_value());
    EXPECT_NEAR(-0.5f, Objects.mover->HoldOffset()->x, 1e-3f);
    Drag(ScreenOf({2.0f, 0, -2.0f}));
    const Engine::Vector3 at = character.GetTransform().Position();
    // Finger x 2.0 plus the held offset -0.5 gives 1.5. The offset along z is 0, so z equals the
    // finger's, and y keeps the lift of 0.1.
    EXPECT_NEAR(1.5f, at.x, 1e-3f);
    EXPECT_NEAR(0.1f, at.y, 1e-3f);
    EXPECT_NEAR(-2.0f, at.z, 1e-3f);
    EXPECT_TRUE(RoutineSystem::RoutineController::IsRoutineRunning(Objects.mover->RoutineKey()));

    Up(ScreenOf({2.0f, 0, -2.0f}));
    EXPECT_FALSE(RoutineSystem::RoutineController::IsRoutineRunning(Objects.mover->RoutineKey()));
    // Exact equality is meant: the character is placed on the slot at once and does not glide
    // there.
    EXPECT_EQ(start, character.GetTransform().Position()) << "nothing under it: back to its slot";
    Drag(ScreenOf({2.0f, 0, -3.0f}));
    EXPECT_EQ(start, character.GetTransform().Position()) << "released: drags no longer move it";
}

// Hovering and dropping choose differently: a locked slot can be hovered, but a drop goes to an
// available one.
TEST_F(SelectorTest, TheMoverHoversTheNearestSlotUnderTheHeldCharacter) {
    Place(0, 1);
    Down(ScreenOfCharacterAt(SlotPosition(0)));
    EXPECT_EQ(static_cast<Entities::IHoverable*>(Slots[0]), Objects.mover->Hovered()) << "its own slot first";
    // The first drag fixes the hold offset. Starting at the slot's own ground point makes it about
    // zero, so later drags put the character right over the finger.
    Drag(ScreenOf(SlotPosition(0)));
    Drag(ScreenOf(SlotPosition(1)));
    EXPECT_EQ(static_cast<Entities::IHoverable*>(Slots[1]), Objects.mover->Hovered());
    Drag(ScreenOf(SlotPosition(LOCKED_SLOT)));
    EXPECT_EQ(static_cast<Entities::IHoverable*>(Slots[LOCKED_SLOT]), Objects.mover->Hovered()) << "locked or not";
    // The nearest column is at x = 1.4, which is 3.6 units away, so the hover must be cleared and
    // not stay on the last slot.
    Drag(ScreenOf({5, 0, -3.2f}));
    EXPECT_EQ(nullptr, Objects.mover->Hovered());
    Up(ScreenOf({5, 0, -3.2f}));
}

struct PanCase {
    const char* Name;
    int32_t Level;
    float PanLimitZ;
    float StartZ;
    float DragPixels; // one finger movement, downward on the screen, then held
    float ExpectedZ;  // after a long slide
};
// The forward limit is PanLimitZ - 30, so 38 gives 8. With 10 it would be -20, behind the start,
// and the camera stays at -16.
const PanCase PANS[] = {
    {"level 1 does not pan", 1, 38, -16, 300, -16},
    {"forward stops at the end stone's z - 30", 2, 38, -16, 300, 8},
    {"backward stops at -16", 2, 38, 0, -300, -16},
    {"a margin behind the start: -16 wins", 2, 10, -16, 300, -16},
};

TEST_F(SelectorTest, DraggingOpenBoardSlidesTheCameraWithinItsLimits) {
    for (const PanCase& row : PANS) {
        SCOPED_TRACE(row.Name);
        // Loading puts the camera back at its start, so the row's own position has to be set
        // afterwards.
        LoadLevel(row.Level, row.PanLimitZ);
        Camera->GetTransform().SetPosition({3, 11, row.StartZ});
        Slides.Count = 0;
        const Engine::Vector2 finger{540, 1000}; // open board between the grid and the lanes
        Down(finger);
        // Moving the finger down the screen lowers its y and pushes the camera forward. From -16
        // to 8 is 24 units, reached in 10 of the 40 frames, so the rest press against the limit.
        Drag(finger - Engine::Vector2{0, row.DragPixels}, 40); // 2.4 units a frame
        Up(finger);
        const Engine::Vector3 at = Camera->GetTransform().Position();
        EXPECT_FLOAT_EQ(row.ExpectedZ, at.z);
        EXPECT_FLOAT_EQ(11, at.y);
        EXPECT_EQ(row.Level > 1 ? 0.0f : 3.0f, at.x) << "x is forced to 0 whenever panning moves the camera";
        // One event is fired for each of the 40 drag frames, including those in which the limit
        // already holds the camera still.
        EXPECT_EQ(row.Level > 1 ? 40 : 0, Slides.Count);
        EXPECT_EQ(nullptr, Objects.selector->Selection());
    }
}

TEST_F(SelectorTest, AFlickKeepsTheCameraSlidingWhileTheFingerIsDown) {
    Down({540, 1600});
    Drag({540, 1500}, 1);
    const float afterDrag = Camera->GetTransform().Position().z;
    Frames(5);
    const float held = Camera->GetTransform().Position().z;
    // No new drag arrives in these 5 frames, so the last movement of 100 pixels is applied again
    // in each of them. With the drag's own frame that makes 6 slides.
    EXPECT_NEAR(afterDrag + 5 * 100 * Selector::PAN_SPEED * FRAME, held, 1e-4f);
    EXPECT_EQ(6, Slides.Count);
    Up({540, 1500});
    Frames(3);
    // Letting go ends the slide at once, without any run-out.
    EXPECT_EQ(held, Camera->GetTransform().Position().z);
    EXPECT_FALSE(Objects.selector->IsDown());
    EXPECT_FALSE(Objects.selector->IsDragging());
}

TEST_F(SelectorTest, CompletingTheLevelPutsAHeldCharacterBackAndStopsListening) {
    MinerCharacter& character = Place(0, 2);
    Down(ScreenOfCharacterAt(SlotPosition(0)));
    Drag(ScreenOf(SlotPosition(0)));
    Drag(ScreenOf(SlotPosition(1)));
    // Without this the check below would pass even if the character had never left its slot.
    ASSERT_NE(SlotPosition(0), character.GetTransform().Position());

    Bus.Fire(Events::OnLevelCompleted());
    EXPECT_EQ(SlotPosition(0), character.GetTransform().Position());
    EXPECT_EQ(Slots[0], character.GridSlot());
    EXPECT_FALSE(character.GetAnimator()->GetBool("IsSelected"));
    EXPECT_EQ(nullptr, Objects.selector->Selection());
    EXPECT_EQ(0u, Objects.inputSystem->PointerDownCount());
    EXPECT_EQ(0u, Objects.inputSystem->PointerDragCount());
    EXPECT_EQ(0u, Objects.inputSystem->PointerUpCount());
    // The finger is still down when the level ends, so the rest of the gesture arrives late and
    // must have no effect.
    Drag(ScreenOf(SlotPosition(2)));
    Up(ScreenOf(SlotPosition(2)));
    EXPECT_EQ(SlotPosition(0), character.GetTransform().Position());
    EXPECT_EQ(0, Saves.Count) << "no drop happened";

    LoadLevel(2, 38);
    EXPECT_EQ(1u, Objects.inputSystem->PointerDownCount());
    EXPECT_EQ(1u, Objects.inputSystem->PointerDragCount());
    // No completion comes between these two loads, so the handlers from the first are still
    // subscribed and must not be added twice.
    LoadLevel(2, 38);
    EXPECT_EQ(1u, Objects.inputSystem->PointerDownCount()) << "a level loaded again listens once";
}

// The finger is never lifted here, so the pressed state and the last drag movement have to be
// dropped by the level events and not by an Up.
TEST_F(SelectorTest, ASlideCutShortByTheLevelsEndDoesNotGoOnInTheNextLevel) {
    Down({540, 1600});
    Drag({540, 1500}, 1);
    Bus.Fire(Events::OnLevelCompleted());
    LoadLevel(3, 38);
    // Read after the load, because loading itself moves the camera back.
    const float z = Camera->GetTransform().Position().z;
    Frames(5);
    EXPECT_EQ(z, Camera->GetTransform().Position().z);
    EXPECT_FALSE(Objects.selector->IsDown());
}

TEST_F(SelectorTest, TheCameraGoesBackToItsStartForEveryLevel) {
    const Engine::Vector3 start = Camera->GetTransform().Position();
    EXPECT_EQ(start, Objects.cameraController->DefaultCameraPosition());
    // Stands for a camera panned during the previous level.
    Camera->GetTransform().SetPosition({0, 11, 4});
    LoadLevel(3, 38);
    EXPECT_EQ(start, Camera->GetTransform().Position());
}

TEST_F(SelectorTest, APressThatHitsNoCharacterPicksNothing) {
    Place(0, 1);
    Down(ScreenOf({4, 0, -3.2f}));
    EXPECT_EQ(nullptr, Objects.selector->Selection());
    EXPECT_FALSE(Objects.selector->HasSelected());
    Up(ScreenOf({4, 0, -3.2f}));
    // Unlike a refused drop, a gesture that never held a character does not save.
    EXPECT_EQ(0, Saves.Count);
}

} // namespace
} // namespace Game::Input
