/*
 * Runs the shell's event pump, drawing and optional presentation from inside the simulation's
 * frame observer, so the simulation sets the pace and a closed window surfaces as an exception
 * thrown before that frame is drawn.
 */
#include "frontend/app/WindowedGame.h"

#include <cmath>

#include "frontend/Shell.h"

namespace Frontend {

Game::Sim::SimOptions WindowedGame::WithScreen(Game::Sim::SimOptions options, const Shell& shell) {
    // Rounds to the nearest pixel where a plain cast would cut off: 1079.6 becomes 1080, not 1079.
    options.screenWidth = static_cast<int>(std::lround(shell.Mapping().Screen.x));
    options.screenHeight = static_cast<int>(std::lround(shell.Mapping().Screen.y));
    return options;
}

WindowedGame::WindowedGame(Shell& shell, Game::Sim::SimOptions options, std::ostream& err, bool present)
    : _shell(shell), _game(WithScreen(std::move(options), shell), err), _present(present) {
    _game.SetFrameObserver([this] { OnFrame(); });
}

void WindowedGame::OnFrame() {
    _shell.Attach(_game.Session().World()); // a restart brings a new world
    if (!_shell.PumpEvents()) {
        throw Game::Sim::StepError("the window was closed");
    }
    _shell.Draw();
    if (_present) {
        _shell.Present();
    }
    if (_drawn) {
        _drawn();
    }
}

} // namespace Frontend
