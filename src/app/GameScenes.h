#pragma once

#include <string_view>

#include "app/GameSceneInstaller.h"
#include "app/IntroSceneInstaller.h"
#include "game/input/GameInput.h"
#include "ui/game/GameSceneUi.h"
#include "ui/tutorial/TutorialBuilder.h"

namespace Engine {
class Camera;
class Scene;
class SceneManager;
namespace UI {
class Text;
} // namespace UI
} // namespace Engine

namespace DependencyInjection {
class SceneContext;
} // namespace DependencyInjection

namespace LevelSystem {
class LevelLoader;
} // namespace LevelSystem

namespace Game::Models {
struct GameTables;
class UpgradeDataContainer;
} // namespace Game::Models

namespace Game::Controllers {
class GameController;
class LevelController;
} // namespace Game::Controllers

namespace Game::App {

inline constexpr std::string_view INTRO_SCENE = "IntroScene";
inline constexpr std::string_view GAME_SCENE = Installers::IntroSceneInstaller::GAME_SCENE;

// The game scene's objects that the front ends and tools reach into (for drawing, input and inspection).
struct GameSceneObjects {
    Engine::Camera* camera = nullptr;
    Input::GameInputObjects input;
    PoolSystem::PoolManager* poolManager = nullptr;
    LevelSystem::LevelLoader* levelLoader = nullptr;
    Controllers::LevelController* levelController = nullptr;
    Controllers::GameController* gameController = nullptr;
    DependencyInjection::SceneContext* sceneContext = nullptr;
    UI::GameSceneUi ui;
    UI::TutorialObjects tutorial;               // built once the installers ran
    const Models::GameTables* tables = nullptr; // the session's, as the scene loaded them
    const Models::UpgradeDataContainer* upgradeData = nullptr;
};

// Registers every template the pool containers name, with its pool item type. Again replaces them.
void RegisterPrefabs();

// The scenes, as scene files would hold them: each builder creates the scene's objects, its context and installers
// and, last, its App, whose creation installs the scene.
//
// The intro scene: a status text and the intro installer, which moves on to the game scene by itself.
Engine::UI::Text& BuildIntroScene(Engine::Scene& scene, const Installers::IntroSceneSettings& settings);
// The game scene: camera, input and the player's hand, pools, the level loader, the level and game controllers, the
// end effects and the UI, then the installer, whose Install starts the first level. Throws std::runtime_error when
// the tables under Data/Tables do not load (the scene then stays without its installation).
GameSceneObjects BuildGameScene(Engine::Scene& scene, const Installers::GameSceneSettings& settings);

} // namespace Game::App
