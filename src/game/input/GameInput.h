#pragma once

#include "engine/math/Vector.h"

namespace Engine {
class Camera;
class GameObject;
class Transform;
class World;
namespace UI {
class EventTrigger;
}
} // namespace Engine

namespace Game::Input {

class CameraController;
class InputSystem;
class Mover;
class Player;
class Selector;

// The game scene's input objects, as the scene's builder makes them.
struct GameInputObjects {
    Engine::GameObject* board = nullptr;
    Engine::UI::EventTrigger* pointerReceiver = nullptr;
    InputSystem* inputSystem = nullptr;
    Selector* selector = nullptr;
    Mover* mover = nullptr;
    Player* player = nullptr;
    CameraController* cameraController = nullptr;
};

// The ground a dragged character follows: a wide flat box on "Default" with its top at y = 0 (flush with the slots),
// from behind the grid to past the longest lane. It has no look; the level's decor draws the ground.
constexpr Engine::Vector3 BOARD_CENTER{0, -0.05f, 20};
constexpr Engine::Vector3 BOARD_SIZE{24, 0.1f, 80};
Engine::GameObject& BuildBoard(Engine::World& world, Engine::Transform* parent = nullptr);

// The main camera ("MainCamera"), behind the grid at z = −16, looking down the lanes.
constexpr Engine::Vector3 GAME_CAMERA_POSITION{0, 11, -16};
constexpr float GAME_CAMERA_PITCH = 38; // degrees below the horizon
Engine::Camera& BuildGameCamera(Engine::World& world);

// A full-screen clear image with an EventTrigger on a canvas of its own, drawn below every other canvas: it takes the
// touches that no button or panel took.
constexpr int POINTER_RECEIVER_SORT_ORDER = -1000;
Engine::UI::EventTrigger& BuildPointerReceiver(Engine::World& world);

InputSystem& BuildInputSystem(Engine::World& world, Engine::Camera& camera, Engine::UI::EventTrigger& receiver);
// One object "Player" with the selector, the mover and the player that wires them (Player::Initialize is the game
// controller's call).
Player& BuildPlayer(Engine::World& world);
CameraController& BuildCameraController(Engine::World& world, Engine::Camera& camera);

// All of the above but the camera, in the order they depend on each other.
GameInputObjects BuildGameInput(Engine::World& world, Engine::Camera& camera);

} // namespace Game::Input
