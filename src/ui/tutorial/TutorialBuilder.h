#pragma once

namespace Engine {
class World;
}

namespace Game::UI {

struct GameSceneUi;
class TutorialController;
class TutorialOverlay;

// What BuildTutorial made; both belong to the scene.
struct TutorialObjects {
    TutorialController* controller = nullptr;
    TutorialOverlay* overlay = nullptr;
};

// Builds the tutorial in the world's active scene: the "TutorialController" object, and on top of the game UI's
// canvas "TutorialOverlay" with, in drawing order, "TutorialBottomBlocker" (a strip over the spawner row, shown
// during gestures), "TutorialFocusArea" (the highlight frame, "rounded") with its four blockers "TutorialBlocker0..3"
// reaching from its edges to beyond the screen, "TutorialHand" (the sprite "hand", following the frame) and
// "TutorialTextBox" with its label "TutorialText". Everything starts hidden.
//
// Build it after the scene's installers ran (the controller takes the event bus, the player data, the grid and the
// lane controller from the dependency container when it is created) and after BuildGameSceneUi.
TutorialObjects BuildTutorial(Engine::World& world, const GameSceneUi& ui);

} // namespace Game::UI
