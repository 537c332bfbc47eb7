#pragma once

// Shared by the tests of the glimmet window: the real game (the session's start-up, the intro and game scenes, the
// first level) in a display-less window, driven frame by frame through the headless runner's code, and what the
// window shows of it.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameScenes.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/TempFolder.h"
#include "engine/render/Visual.h"
#include "engine/ui/DrawList.h"
#include "frontend/FrontendTestSupport.h"
#include "frontend/app/DesktopOptions.h"
#include "frontend/app/WindowedGame.h"
#include "levels/LevelController.h"

namespace Frontend::Testing {

inline std::string Assets() {
    return GLIMMET_SOURCE_DIR "/assets";
}

// The shell glimmet opens for the game, in a display-less window of width x height points: the software renderer, the
// phone's screen shape, no sound, no rumble and no frame pacing.
inline ShellOptions GameShellOptions(int width = 540, int height = 960) {
    ShellOptions options;
    options.Window.Width = width;
    options.Window.Height = height;
    options.Window.Renderer = RendererKind::Software;
    options.MaxScreenAspect = DesktopOptions::PHONE_ASPECT;
    options.Audio = false;
    options.Haptics = false;
    options.LimitFrameRate = false;
    return options;
}

// The window and the game, as glimmet --script puts them together, on a fresh data folder. Frames are drawn but not
// presented, so the test reads each one back.
class GameWindow : public testing::Test {
protected:
    // Without the tutorial the window is tried by a player who finished it.
    void Open(int width = 540, int height = 960, bool tutorial = false) {
        _shell = Shell::Create(GameShellOptions(width, height));
        ASSERT_NE(_shell, nullptr);
        Game::Sim::SimOptions sim;
        sim.dataDir = _folder.Path();
        sim.assetsDir = Assets();
        sim.quiet = true;
        sim.tutorial = tutorial;
        _windowed = std::make_unique<WindowedGame>(*_shell, sim, _err, /*present=*/false);
        Game().Start();
    }

    void TearDown() override {
        _windowed.reset();
        _shell.reset();
    }

    Game::Sim::SimGame& Game() { return _windowed->Game(); }
    Game::Controllers::LevelController& Level() { return Game().Level(); }
    Engine::Camera& Camera() { return *Game().Session().GameScene()->camera; }

    PixelImage Look() { return DrawAndRead(*_shell); }

    // Where a world point lands in the drawing; none behind the camera or outside the game's screen.
    std::optional<Engine::Vector2> Projected(Engine::Vector3 world) {
        std::optional<Engine::Vector2> point = WorldRenderer::Project(Camera(), world, _shell->Mapping());
        if (!point || !_shell->Mapping().IsOnScreen(_shell->Mapping().OutputToScreen(*point))) {
            return std::nullopt;
        }
        return point;
    }

    // Whether a drawing pixel lies under something the UI draws (its panels and buttons may change; what they cover
    // is not the world's to show).
    bool UnderUi(Engine::Vector2 output) {
        const Engine::Vector2 screen = _shell->Mapping().OutputToScreen(output);
        for (const Engine::UI::DrawItem& item : Engine::UI::BuildDrawList(Game().Session().World())) {
            if (item.Quad.Contains(screen)) {
                return true;
            }
        }
        return false;
    }

    // The window point over an engine screen point.
    Engine::Vector2 WindowPoint(Engine::Vector2 screen) const {
        const ScreenMapping& mapping = _shell->Mapping();
        const Engine::Vector2 output = mapping.ScreenToOutput(screen);
        return {output.x * mapping.Window.x / mapping.Output.x, output.y * mapping.Window.y / mapping.Output.y};
    }

    Engine::Testing::TempFolder _folder;
    std::ostringstream _err;
    std::unique_ptr<Shell> _shell;
    std::unique_ptr<WindowedGame> _windowed;
};

// A visual's point of its own local space, in the world.
inline Engine::Vector3 WorldPoint(const Engine::Visual& visual, Engine::Vector3 local) {
    return visual.GetTransform().TransformPoint(visual.Offset + local);
}

// Whether a pixel shows one of the faces of a solid of this colour that the camera sees from above and in front.
inline bool ShowsSolid(SDL_Color pixel, Engine::Color tint, int tolerance = 8) {
    for (const Engine::Vector3 normal :
         {Engine::Vector3::Up(), Engine::Vector3::Back(), Engine::Vector3::Left(), Engine::Vector3::Right()}) {
        if (Near(pixel, WorldRenderer::Shade(tint, normal), tolerance)) {
            return true;
        }
    }
    return false;
}

// The active visuals at and below an object.
inline std::vector<const Engine::Visual*> VisualsOf(const Engine::GameObject& object) {
    std::vector<const Engine::Visual*> visuals;
    if (!object.ActiveInHierarchy()) {
        return visuals;
    }
    if (const auto* visual = object.GetComponent<Engine::Visual>(); visual && visual->IsEnabled()) {
        visuals.push_back(visual);
    }
    const Engine::Transform& transform = object.GetTransform();
    for (size_t i = 0; i < transform.ChildCount(); ++i) {
        for (const Engine::Visual* child : VisualsOf(transform.GetChild(i).GetGameObject())) {
            visuals.push_back(child);
        }
    }
    return visuals;
}

} // namespace Frontend::Testing
