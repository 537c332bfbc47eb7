/*
 * Builds the intro and game scenes in code, object by object, and registers the prefab templates
 * the pools draw on. Both builders follow one path: create the objects, hand pointers to them to
 * an installer on the scene's context, then create the App through StartInstallation, so the
 * installers find everything already in place. The game scene's tables go to the ServiceKeeper,
 * while the rest belongs to the scene. The returned pointers own nothing and are valid only as
 * long as those two holders keep the objects.
 */
#include "app/GameScenes.h"

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "app/GameController.h"
#include "app/ServiceKeeper.h"
#include "core/di/App.h"
#include "core/di/SceneContext.h"
#include "core/pool/PoolContainer.h"
#include "core/pool/PoolManager.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/buffs/BuffPrefabs.h"
#include "game/characters/CharacterPrefabs.h"
#include "game/feedback/SoundEffectPrefabs.h"
#include "game/grid/GridPrefabs.h"
#include "game/lanes/LanePrefabs.h"
#include "game/stones/StonePrefabs.h"
#include "game/tables/GameTables.h"
#include "game/upgrades/UpgradeDataContainer.h"
#include "levels/LevelController.h"
#include "levels/LevelLoader.h"
#include "levels/objects/LevelObjectPrefabs.h"
#include "ui/debug/DebugPanel.h"
#include "ui/game/CurrencyIconPrefabs.h"
#include "ui/game/GameSceneUi.h"
#include "ui/game/SaveNotice.h"

namespace Game::App {

namespace {

// Passed to both end effects that BuildGameScene hands to the level controller.
constexpr float END_PARTICLES_SECONDS = 2;
constexpr float END_PARTICLES_X[] = {-3, 3}; // one burst on each side of the lanes

// The App goes last: its creation runs the context's installers over the objects made before it.
void StartInstallation(Engine::Scene& scene, DependencyInjection::SceneContext& context) {
    // Created inactive and activated only once the App component has its context. The builders
    // below use the same pattern for their canvases, pools and contexts.
    Engine::GameObject& app = scene.CreateGameObject("App", nullptr, false);
    app.AddComponent<DependencyInjection::App>(context);
    app.SetActive(true);
}

} // namespace

// Has to run before BuildGameScene loads the pool containers, which name these templates;
// GameSession::Start calls it before it creates the world.
void RegisterPrefabs() {
    LevelSystem::LevelObjectPrefabs::Register();
    Entities::GridPrefabs::Register();
    Entities::CharacterPrefabs::Register();
    Entities::LanePrefabs::Register();
    Entities::StonePrefabs::Register();
    Entities::BuffPrefabs::Register();
    Entities::SoundEffectPrefabs::Register();
    UI::CurrencyIconPrefabs::Register();
}

// The installer gets a pointer to the status text, so the text must exist first and live as long
// as the installer uses it. The caller gets the same text by reference; the scene keeps it.
Engine::UI::Text& BuildIntroScene(Engine::Scene& scene, const Installers::IntroSceneSettings& settings) {
    Engine::GameObject& canvas = scene.CreateGameObject("IntroCanvas", nullptr, false);
    canvas.AddComponent<Engine::UI::RectTransform>();
    canvas.AddComponent<Engine::UI::Canvas>();
    Engine::GameObject& status = scene.CreateGameObject("StatusText", &canvas.GetTransform(), false);
    auto& rect = status.AddComponent<Engine::UI::RectTransform>();
    // The anchors span the parent's bottom edge, so the negative width is a margin: a parent 1080
    // wide gives a text 960 wide, 60 in from each side, 80 high and 160 above the edge.
    rect.SetAnchors({0, 0}, {1, 0});
    rect.SetPivot({0.5f, 0});
    rect.SetAnchoredPosition({0, 160});
    rect.SetSizeDelta({-120, 80});
    auto& text = status.AddComponent<Engine::UI::Text>("");
    text.SetAlignment(Engine::UI::TextAlignment::Center);
    status.SetActive(true);
    canvas.SetActive(true);

    Engine::GameObject& contextObject = scene.CreateGameObject("SceneContext", nullptr, false);
    auto& context = contextObject.AddComponent<DependencyInjection::SceneContext>();
    // The installer is added before the App exists, since creating the App is what runs the
    // context's installers.
    context.AddInstaller(contextObject.AddComponent<Installers::IntroSceneInstaller>(&text, settings));
    contextObject.SetActive(true);
    StartInstallation(scene, context);
    return text;
}

// Order matters throughout: each step takes pointers to objects made by earlier ones, and nothing
// is installed until the references are complete.
GameSceneObjects BuildGameScene(Engine::Scene& scene, const Installers::GameSceneSettings& settings) {
    ServiceKeeper& keeper = ServiceKeeper::Instance();
    // Both loads are checked before the first object is created, so a failed load throws with the
    // scene still empty and nothing handed to the keeper.
    std::optional<Models::GameTables> tables = Models::GameTables::Load();
    std::optional<Models::UpgradeDataContainer> upgrades = Models::UpgradeDataContainer::Load();
    if (!tables || !upgrades) {
        throw std::runtime_error("the tables under Data/Tables did not load");
    }
    // The locals are moved from here on. Later code must use the references Keep returns, which
    // stay valid until GameSession clears the keeper.
    Models::GameTables& gameTables = keeper.Keep(std::move(*tables));
    Models::UpgradeDataContainer& upgradeData = keeper.Keep(std::move(*upgrades));

    Engine::World& world = scene.GetWorld();
    GameSceneObjects objects;
    objects.tables = &gameTables;
    objects.upgradeData = &upgradeData;
    objects.camera = &Input::BuildGameCamera(world);
    // Input is built on the camera, so the camera comes first.
    objects.input = Input::BuildGameInput(world, *objects.camera);

    Engine::GameObject& pools = scene.CreateGameObject("PoolManager", nullptr, false);
    objects.poolManager = &pools.AddComponent<PoolSystem::PoolManager>(PoolSystem::PoolContainer::LoadAll());
    pools.SetActive(true);

    objects.levelLoader = &scene.CreateGameObject("LevelLoader").AddComponent<LevelSystem::LevelLoader>();

    Engine::GameObject& contextObject = scene.CreateGameObject("SceneContext", nullptr, false);
    objects.sceneContext = &contextObject.AddComponent<DependencyInjection::SceneContext>();

    // The loop makes one effect per entry of END_PARTICLES_X, here two, at x = -3 and x = 3.
    // Another entry adds another burst without further changes.
    std::vector<Engine::ParticleEffect*> endGameParticles;
    for (const float x : END_PARTICLES_X) {
        Engine::GameObject& effect = scene.CreateGameObject("EndGameParticles");
        effect.GetTransform().SetPosition({x, 0, 0});
        endGameParticles.push_back(&effect.AddComponent<Engine::ParticleEffect>(END_PARTICLES_SECONDS));
    }
    Engine::GameObject& levelObject = scene.CreateGameObject("LevelController");
    // The level controller receives the context before any installer has been added to it; the
    // pointer is what matters here, and the context is filled further down.
    objects.levelController = &levelObject.AddComponent<Controllers::LevelController>(
        objects.sceneContext, objects.levelLoader, std::move(endGameParticles));
    // An empty function is not passed on, which leaves the controller with the clock it already
    // has.
    if (settings.timeStampClock) {
        objects.levelController->SetTimeStampClock(settings.timeStampClock);
    }
    Engine::GameObject& gameObject = scene.CreateGameObject("GameController");
    objects.gameController =
        &gameObject.AddComponent<Controllers::GameController>(objects.sceneContext, objects.levelController);

    // The debug panel and the save notice hang on this UI's canvas, so they can only be built
    // after it.
    objects.ui = UI::BuildGameSceneUi(world);
    UI::Debug::BuildDebugPanel(world, *objects.ui.canvas);
    UI::BuildSaveNotice(world, *objects.ui.canvas);

    // Filled this late because the structure only copies pointers: a member read before its object
    // was built would reach the installer as null.
    Installers::GameSceneReferences references;
    references.gameController = objects.gameController;
    references.poolManager = objects.poolManager;
    references.inputSystem = objects.input.inputSystem;
    references.player = objects.input.player;
    references.camera = objects.camera;
    references.economyContainer = &gameTables.Economy;
    references.characterStatContainer = &gameTables.Characters;
    references.breakableStatContainer = &gameTables.Breakables;
    references.upgradeDataContainer = &upgradeData;
    objects.sceneContext->AddInstaller(
        contextObject.AddComponent<Installers::GameSceneInstaller>(references, settings));
    contextObject.SetActive(true);
    StartInstallation(scene, *objects.sceneContext);
    // Comes after StartInstallation, so the tutorial is built over an installed scene. When it is
    // off, objects.tutorial keeps its default value.
    if (settings.tutorial) {
        objects.tutorial = UI::BuildTutorial(world, objects.ui);
    }
    return objects;
}

} // namespace Game::App
