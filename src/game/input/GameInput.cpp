/*
 * Builds the objects through which the game scene receives touches and turns them into picking,
 * dragging and camera moves. Objects are created inactive, given their components and then
 * switched on, so they are complete when they wake. BuildGameInput joins the parts: the pointer
 * receiver feeds the input system, the player object carries the selector and the mover, and the
 * camera controller gets the same camera as the input system. That camera has to exist beforehand.
 */
#include "game/input/GameInput.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/input/CameraController.h"
#include "game/input/InputSystem.h"
#include "game/input/Mover.h"
#include "game/input/Player.h"
#include "game/input/Selector.h"

namespace Game::Input {

Engine::GameObject& BuildBoard(Engine::World& world, Engine::Transform* parent) {
    Engine::GameObject& board = world.CreateGameObject("Board", parent, false);
    board.SetLayer(Engine::LayerMask::NameToLayer("Default"));
    // Centre and full size give a box from -12 to 12 in x and from -20 to 60 in z (20 ± 40).
    board.AddComponent<Engine::BoxCollider>(BOARD_CENTER, BOARD_SIZE);
    board.SetActive(true);
    return board;
}

Engine::Camera& BuildGameCamera(Engine::World& world) {
    Engine::GameObject& object = world.CreateGameObject("Main Camera", nullptr, false);
    object.SetTag(Engine::Camera::MAIN_CAMERA_TAG);
    object.GetTransform().SetPosition(GAME_CAMERA_POSITION);
    object.GetTransform().SetRotation(Engine::Quaternion::Euler(GAME_CAMERA_PITCH, 0, 0));
    Engine::Camera& camera = object.AddComponent<Engine::Camera>();
    object.SetActive(true);
    return camera;
}

Engine::UI::EventTrigger& BuildPointerReceiver(Engine::World& world) {
    Engine::GameObject& canvasObject = world.CreateGameObject("GameInputCanvas", nullptr, false);
    canvasObject.AddComponent<Engine::UI::RectTransform>();
    canvasObject.AddComponent<Engine::UI::Canvas>().SetSortOrder(POINTER_RECEIVER_SORT_ORDER);
    Engine::GameObject& receiver = world.CreateGameObject("PointerReceiver", &canvasObject.GetTransform(), false);
    auto& rect = receiver.AddComponent<Engine::UI::RectTransform>();
    // Anchors on opposite corners with no extra size stretch the receiver over the whole canvas,
    // whatever the screen size.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    // Invisible, but it gives the pointer something to land on.
    receiver.AddComponent<Engine::UI::Image>().SetColor(Engine::Color::Clear());
    auto& trigger = receiver.AddComponent<Engine::UI::EventTrigger>();
    receiver.SetActive(true);
    canvasObject.SetActive(true);
    return trigger;
}

InputSystem& BuildInputSystem(Engine::World& world, Engine::Camera& camera, Engine::UI::EventTrigger& receiver) {
    Engine::GameObject& object = world.CreateGameObject("InputSystem", nullptr, false);
    // Camera and receiver go in with the constructor, since InputSystem::Awake hooks onto the
    // receiver at once and does nothing when it has none.
    InputSystem& input = object.AddComponent<InputSystem>(&camera, &receiver);
    object.SetActive(true);
    return input;
}

Player& BuildPlayer(Engine::World& world) {
    Engine::GameObject& object = world.CreateGameObject("Player", nullptr, false);
    Selector& selector = object.AddComponent<Selector>();
    Mover& mover = object.AddComponent<Mover>();
    // This hands over the two components and nothing else; neither listens to input until
    // Player::Initialize runs.
    Player& player = object.AddComponent<Player>(&selector, &mover);
    object.SetActive(true);
    return player;
}

CameraController& BuildCameraController(Engine::World& world, Engine::Camera& camera) {
    Engine::GameObject& object = world.CreateGameObject("CameraController", nullptr, false);
    CameraController& controller = object.AddComponent<CameraController>(&camera);
    object.SetActive(true);
    return controller;
}

GameInputObjects BuildGameInput(Engine::World& world, Engine::Camera& camera) {
    GameInputObjects objects;
    objects.board = &BuildBoard(world);
    objects.pointerReceiver = &BuildPointerReceiver(world);
    objects.inputSystem = &BuildInputSystem(world, camera, *objects.pointerReceiver);
    objects.player = &BuildPlayer(world);
    objects.selector = objects.player->GetSelector();
    objects.mover = objects.player->GetMover();
    objects.cameraController = &BuildCameraController(world, camera);
    return objects;
}

} // namespace Game::Input
