#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/events/Events.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "game/characters/CharacterTestSupport.h"
#include "game/input/CameraController.h"
#include "game/input/GameInput.h"
#include "game/input/IInputSystem.h"
#include "game/input/InputSystem.h"
#include "game/input/Mover.h"
#include "game/input/Player.h"
#include "game/input/Selector.h"

namespace Game::Testing {

// The grid of a small level: three columns of two rows (slot "3" locked) and a lane slot ahead of them.
//   "0" (-1.4, -3.2)   "1" (0, -3.2)   "2" (1.4, -3.2)
//   "3" (-1.4, -4.6)L  "4" (0, -4.6)   "5" (1.4, -4.6)         "6" lane (0, 0)
inline std::vector<SlotSpec> SmallLevelGrid() {
    return {{{-1.4f, 0, -3.2f}}, {{0, 0, -3.2f}},    {{1.4f, 0, -3.2f}},      {{-1.4f, 0, -4.6f}, true},
            {{0, 0, -4.6f}},     {{1.4f, 0, -4.6f}}, {{0, 0, 0}, false, true}};
}
constexpr size_t LANE_SLOT = 6;
constexpr size_t LOCKED_SLOT = 3;

// The game scene's hand over a level: the real camera, the board, the full-screen receiver, the input system, the
// selector, the mover and the camera controller, driven through the engine's input queue and World::Step. The level
// is loaded (level 2, end stone at z = 38) after its first frame, so the camera controller has started.
class InputTest : public GameplayTest {
protected:
    static constexpr float FRAME = 0.02f; // one fixed step per frame

    InputTest() {
        Camera = &Game::Input::BuildGameCamera(World);
        Objects = Game::Input::BuildGameInput(World, *Camera);
        DependencyInjection::DependencyContainer::Instance().Register<Game::Input::IInputSystem>(*Objects.inputSystem);
        Objects.player->Initialize();
        Slots = MakeGrid(SmallLevelGrid());
        Bus.Subscribe<EventSystem::Events::OnSaveLevelState>(EventSystem::Handler(&Saves, &SaveCounter::On));
        Bus.Subscribe<EventSystem::Events::OnSlideCamera>(EventSystem::Handler(&Slides, &SlideCounter::On));
        World.Step(FRAME);
        LoadLevel(2, 38);
    }

    void LoadLevel(int32_t level, float panLimitZ) { Bus.Fire(EventSystem::Events::OnLevelLoaded(level, panLimitZ)); }

    Entities::MinerCharacter& Place(size_t slot, int32_t level) {
        return *Spawner->SpawnCharacter(*Slots[slot], level);
    }

    Engine::Vector2 ScreenOf(Engine::Vector3 world) const {
        const Engine::Vector3 screen = Camera->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
    // Where a finger touches a character standing at position: the middle of its pick box.
    Engine::Vector2 ScreenOfCharacterAt(Engine::Vector3 position) const {
        return ScreenOf(position + Entities::CharacterPrefabs::PICK_CENTER);
    }
    Engine::Vector3 SlotPosition(size_t slot) const { return Slots[slot]->GetTransform().Position(); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            World.Step(FRAME);
        }
    }
    void Down(Engine::Vector2 at) {
        World.GetInput().QueuePointerDown(at);
        Frames(1);
    }
    // A drag event, then frames enough for the mover's fixed steps to follow it.
    void Drag(Engine::Vector2 at, int frames = 3) {
        World.GetInput().QueuePointerDrag(at);
        Frames(frames);
    }
    void Up(Engine::Vector2 at) {
        World.GetInput().QueuePointerUp(at);
        Frames(1);
    }
    // Picks up the character standing on slot, drags it over the board to target (a point on the ground) and lets go.
    void DragAndDrop(size_t slot, Engine::Vector3 target) {
        const Engine::Vector3 from = SlotPosition(slot);
        Down(ScreenOfCharacterAt(from));
        Drag(ScreenOf(from));
        Drag(ScreenOf(Engine::Vector3::Lerp(from, target, 0.5f)));
        Drag(ScreenOf(target));
        Up(ScreenOf(target));
    }

    using SaveCounter = EventCounter<EventSystem::Events::OnSaveLevelState>;
    using SlideCounter = EventCounter<EventSystem::Events::OnSlideCamera>;
    SaveCounter Saves;
    SlideCounter Slides;
    Engine::Camera* Camera = nullptr;
    Game::Input::GameInputObjects Objects;
    std::vector<Entities::GridSlot*> Slots;
};

} // namespace Game::Testing
