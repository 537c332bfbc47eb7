/*
 * Runs one game session in a shell's window: the shell calls back with each frame's seconds, the
 * session steps by them, and the session's current world is attached to the shell.
 */
#include "frontend/app/InteractiveGame.h"

#include "engine/app/Application.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "frontend/Shell.h"

namespace Frontend {

InteractiveGame::InteractiveGame(Shell& shell, Game::App::GameOptions options) : _shell(shell) {
    options.screen = shell.Mapping().Screen;
    // Both must be 0, so a caller's slice in either unit is kept.
    if (options.catchUpSliceFrames == 0 && options.catchUpSliceSeconds == 0) {
        options.catchUpSliceSeconds = CATCH_UP_SLICE_SECONDS;
    }
    _session.Start(options);
    _shell.SetPauseHandler([this](bool paused) {
        if (paused && _session.IsRunning()) {
            _session.Flush(Engine::FlushReason::Pause);
        }
    });
}

InteractiveGame::~InteractiveGame() {
    Quit();
}

bool InteractiveGame::Frame() {
    if (!_session.IsRunning() || Engine::Application::IsQuitRequested()) {
        return false;
    }
    _shell.Attach(_session.World());
    return _shell.RunFrame([this](float seconds) {
        if (!_shell.IsPaused()) {
            _session.Frame(seconds);
            if (_session.IsRunning()) {
                _shell.Attach(_session.World()); // a save import restarts the session on a new world
            }
        }
    });
}

int InteractiveGame::ExitCode() const {
    return Engine::Application::ExitCode();
}

// The handler captures this and the shell holds the session's world, so both are taken back before
// the session ends. The destructor comes through here again after an explicit Quit.
void InteractiveGame::Quit() {
    _shell.SetPauseHandler(nullptr);
    _shell.Detach();
    _session.Quit();
}

} // namespace Frontend
