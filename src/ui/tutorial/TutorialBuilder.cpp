/*
 * Builds the tutorial's scene objects in code and hands references to them to two components.
 * Elements are created inactive under one overlay root, and their creation order is their drawing
 * order. The overlay component gets its parts once they all exist and before its root is
 * activated; the controller is set up in the same order on an object of its own outside the
 * canvas.
 */
#include "ui/tutorial/TutorialBuilder.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/game/GameSceneUi.h"
#include "ui/tutorial/TutorialController.h"
#include "ui/tutorial/TutorialOverlay.h"

namespace Game::UI {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
using Engine::UI::RectTransform;

constexpr Vector2 FRAME_SIZE{100, 100};
constexpr Vector2 HAND_SIZE{150, 150};
// With the frame at 100 units, 60 frame sizes reach 6000 units past each edge.
constexpr float BLOCKER_REACH = 60; // frame sizes beyond each edge: past the screen for any control
constexpr Color FRAME_COLOR{1, 0.9f, 0.4f, 0.25f};
constexpr Color TEXT_BOX_COLOR{0.08f, 0.06f, 0.12f, 0.8f};

GameObject& CreateElement(Engine::World& world, std::string name, Engine::Transform* parent, Vector2 anchorMin,
                          Vector2 anchorMax, Vector2 pivot, Vector2 position, Vector2 size) {
    // Created inactive, so its components are added and set up before it can be shown; activating
    // it is a separate step.
    GameObject& object = world.CreateGameObject(std::move(name), parent, false);
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot(pivot);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return object;
}

Engine::UI::Image& AddImage(GameObject& object, std::string sprite, Color color, bool raycastTarget) {
    auto& image = object.AddComponent<Engine::UI::Image>(std::move(sprite));
    image.SetColor(color);
    image.SetRaycastTarget(raycastTarget);
    return image;
}

} // namespace

TutorialObjects BuildTutorial(Engine::World& world, const GameSceneUi& ui) {
    TutorialObjects objects;
    Engine::Transform* canvas = ui.canvas ? &ui.canvas->GetTransform() : nullptr;

    GameObject& root = CreateElement(world, "TutorialOverlay", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    Engine::Transform* overlayRoot = &root.GetTransform();
    TutorialOverlay::Parts parts;

    // Stretched across the bottom edge and 330 units high. Unlike the other images it is a raycast
    // target from the start, so it takes taps whenever it is active.
    GameObject& bottom =
        CreateElement(world, "TutorialBottomBlocker", overlayRoot, {0, 0}, {1, 0}, {0.5f, 0}, {}, {0, 330});
    parts.bottomBlocker = &AddImage(bottom, "", Color{0, 0, 0, 0.3f}, true);

    GameObject& frame = CreateElement(world, "TutorialFocusArea", overlayRoot, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                      {}, FRAME_SIZE);
    // Not a raycast target, so a tap inside the frame reaches the control beneath it. The hand and
    // the text box are set the same way.
    AddImage(frame, "rounded", FRAME_COLOR, false);
    Engine::Transform* frameRoot = &frame.GetTransform();
    // Left, right, below and above the frame, in fractions of the frame.
    const float r = BLOCKER_REACH;
    // With r at 60 the left blocker spans -60 to 0 across and -60 to 61 up, which is 60 frames
    // wide and 121 high. The left and right ones cover the full height and the other two only the
    // frame's width, so the four meet without overlapping. As anchors of the frame's children they
    // move and scale with it.
    const Vector2 blockerAnchors[4][2] = {
        {{-r, -r}, {0, 1 + r}}, {{1, -r}, {1 + r, 1 + r}}, {{0, -r}, {1, 0}}, {{0, 1}, {1, 1 + r}}};
    for (int i = 0; i < 4; ++i) {
        GameObject& blocker = CreateElement(world, "TutorialBlocker" + std::to_string(i), frameRoot,
                                            blockerAnchors[i][0], blockerAnchors[i][1], {0.5f, 0.5f}, {}, {});
        parts.blockers.push_back(&AddImage(blocker, "", Color::Clear(), false));
        blocker.SetActive(true);
    }
    parts.tutorialFocusArea = frameRoot;

    // Pivoted at its fingertip (top-left of the picture) so the finger lands on the frame's middle.
    GameObject& hand =
        CreateElement(world, "TutorialHand", overlayRoot, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.35f, 0.95f}, {}, HAND_SIZE);
    AddImage(hand, "hand", Color::White(), false);
    parts.tutorialHand = &hand.GetTransform();

    GameObject& box = CreateElement(world, "TutorialTextBox", overlayRoot, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                    {0, 260}, {900, 150});
    AddImage(box, "rounded", TEXT_BOX_COLOR, false);
    // Stretched over the box with 20 units free at each side and 10 above and below: 860 by 130
    // inside 900 by 150.
    GameObject& label =
        CreateElement(world, "TutorialText", &box.GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-40, -20});
    auto& text = label.AddComponent<Engine::UI::Text>("");
    text.SetFontSize(60);
    label.SetActive(true);
    parts.tutorialText = &text;

    TutorialOverlay& overlay = root.AddComponent<TutorialOverlay>();
    overlay.SetParts(parts);
    root.SetActive(true);
    objects.overlay = &overlay;

    GameObject& controllerObject = world.CreateGameObject("TutorialController", nullptr, false);
    TutorialController& controller = controllerObject.AddComponent<TutorialController>();
    TutorialController::Parts controls;
    controls.spawnerButton = ui.spawnerButton;
    for (UpgradeButton* button : {ui.incomeButton, ui.digSpeedButton, ui.moveSpeedButton}) {
        // A button missing from the game UI is left out, so the controller's list gets no null.
        if (button) {
            controls.upgradeButtons.push_back(button);
        }
    }
    controller.SetParts(controls);
    controllerObject.SetActive(true);
    objects.controller = &controller;
    return objects;
}

} // namespace Game::UI
