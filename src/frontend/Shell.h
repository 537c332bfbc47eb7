#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/math/Vector.h"
#include "frontend/AudioOutput.h"
#include "frontend/ControllerHaptics.h"
#include "frontend/InputBridge.h"
#include "frontend/ScreenMapping.h"
#include "frontend/TextPainter.h"
#include "frontend/UiRenderer.h"
#include "frontend/Window.h"
#include "frontend/WorldLink.h"
#include "frontend/WorldRenderer.h"

namespace Engine {
class World;
}

namespace Frontend {

struct ShellOptions {
    WindowOptions Window;
    // The engine's screen size (what its camera and canvases lay out in). None: the drawing's own pixel size,
    // following the window; a size: kept whatever the window, scaled into it with bars.
    std::optional<Engine::Vector2> FixedScreenSize;
    // Without a fixed size: the widest shape (width over height) the screen follows the window to; a wider window
    // shows the screen at its full height with bars left and right. 0: the screen is the whole window.
    float MaxScreenAspect = 0;
    std::string FontPath; // empty: DejaVu Sans
    bool Audio = true;
    bool Haptics = true; // controller rumble, installed as the process's haptics
    // Present waits out the rest of a FRAME_LIMIT frame where the renderer does not wait for vsync; off, frames go
    // as fast as they are drawn (scripted runs, benchmarks).
    bool LimitFrameRate = true;
};

// The desktop front end around one engine world, for a main loop to drive:
//
//     auto shell = Frontend::Shell::Create(options);          // none: no window could open (say so, run headless)
//     shell->Attach(world);
//     shell->SetPauseHandler([&](bool paused) { ... });       // focus lost or minimised: flush what must be kept
//     shell->SetQuitHandler([&] { ... });                     // the window was closed
//     while (shell->PumpEvents()) {                           // events -> the world's input queue
//         world.Step(shell->NextFrameSeconds());
//         shell->Draw();                                      // world, then UI
//         shell->Present();
//     }
//
// or, the same loop in one call a frame: while (shell->RunFrame([&](float seconds) { world.Step(seconds); })) {}
//
// Before each frame, PumpEvents sets the world's screen size from the window, so the camera, the canvases and the
// pointer positions all agree. F11 (or Alt+Return) toggles fullscreen.
class Shell {
public:
    static constexpr float MAX_FRAME_SECONDS = 0.25f; // a longer stall (a dragged window) counts as this much
    static constexpr int FRAME_LIMIT = 60;            // frames per second when the renderer does not wait for vsync

    static std::unique_ptr<Shell> Create(const ShellOptions& options = {});
    ~Shell();
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    // The world the window shows and feeds; a new one replaces the old, the same one changes nothing (so a loop
    // whose session may restart with a new world can attach its world every frame). The world may go first: the
    // shell then shows nothing until the next Attach.
    void Attach(Engine::World& world);
    void Detach();
    Engine::World* AttachedWorld() const { return _world; }

    // paused is true when the window loses focus or is minimised, false when it is back.
    void SetPauseHandler(std::function<void(bool paused)> handler) { _onPause = std::move(handler); }
    void SetQuitHandler(std::function<void()> handler) { _onQuit = std::move(handler); }

    // Handles every waiting event; false once quitting was asked for.
    bool PumpEvents();
    // While off, pointer and key events are dropped (a script is playing and the player's clicks must not change
    // its run); window events, quitting and fullscreen still work. A pointer that is down is lifted.
    void SetInputEnabled(bool enabled);
    bool InputEnabled() const { return _inputEnabled; }
    // One frame of the loop above: pump, step (with the frame's real seconds), draw, present. False, without
    // stepping, once quitting was asked for. It steps while paused too: what a pause means is the game's to say.
    bool RunFrame(const std::function<void(float seconds)>& step);
    // Handles one event as PumpEvents does (tests feed events through here).
    void HandleEvent(const SDL_Event& event);
    // Real seconds since the previous call, at most MAX_FRAME_SECONDS; the first call gives one 60th.
    float NextFrameSeconds();
    // Draws the attached world's view and UI into the back buffer (bars black, screen first in the camera's
    // background colour).
    void Draw();
    // Shows the frame. With LimitFrameRate: without vsync, waits out the rest of a FRAME_LIMIT frame; while minimised
    // or paused it waits for events instead, a tenth of a second at most.
    void Present();
    bool SaveScreenshot(const std::string& path) const;

    bool IsPaused() const { return _paused; }
    bool IsMinimised() const { return _minimised; }
    bool QuitRequested() const { return _quit; }
    const ScreenMapping& Mapping() const { return _mapping; }
    void UpdateMapping(); // from the window's size now; PumpEvents does this

    Window& GetWindow() { return *_window; }
    TextPainter& Text() { return *_text; }
    WorldRenderer& GetWorldRenderer() { return *_worldRenderer; }
    UiRenderer& GetUiRenderer() { return *_uiRenderer; }
    InputBridge& Input() { return _input; }
    AudioOutput* Audio() { return _audio.get(); }
    ControllerHaptics* Haptics() { return _haptics.get(); }

private:
    explicit Shell(const ShellOptions& options) : _options(options) {}
    void SetPaused(bool paused);
    void HandleWindowEvent(const SDL_WindowEvent& event);

    ShellOptions _options;
    std::unique_ptr<Window> _window;
    std::unique_ptr<TextPainter> _text;
    std::unique_ptr<WorldRenderer> _worldRenderer;
    std::unique_ptr<UiRenderer> _uiRenderer;
    std::unique_ptr<AudioOutput> _audio;
    std::unique_ptr<ControllerHaptics> _haptics;
    InputBridge _input;
    ScreenMapping _mapping;
    Engine::World* _world = nullptr;
    WorldLink::Token _link = 0;
    std::function<void(bool)> _onPause;
    std::function<void()> _onQuit;
    bool _paused = false;
    bool _minimised = false;
    bool _quit = false;
    bool _inputEnabled = true;
    uint64_t _lastCounter = 0;
    uint64_t _presentCounter = 0;
};

} // namespace Frontend
