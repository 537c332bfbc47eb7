#pragma once

#include "app/GameSession.h"

namespace Frontend {

class Shell;

// The player's game in a window: one session, stepped by each frame's real time while the window has the focus. A
// pause (focus lost, minimised) stops the game's time and writes the player's values to disk at once; closing the
// window ends the loop, and the session then quits as the game always quits (its listeners told, the store flushed
// and closed), so nothing is lost either way.
//
//     InteractiveGame game(shell, options);    // throws App::SessionError
//     while (game.Frame()) {}
class InteractiveGame {
public:
    // How much wall time a drawn frame gives the time away at start-up (unless options name their own slices), so
    // the welcome-back view's bar moves and a browser tab is never held for the whole catch-up.
    static constexpr double CATCH_UP_SLICE_SECONDS = 1.0 / 30;

    // options' screen size is replaced by the shell's, and the catch-up is sliced.
    InteractiveGame(Shell& shell, Game::App::GameOptions options);
    ~InteractiveGame(); // Quit
    InteractiveGame(const InteractiveGame&) = delete;
    InteractiveGame& operator=(const InteractiveGame&) = delete;

    // One frame: events, a step of the game (unless paused), the drawing and its present. False, without stepping,
    // once the window was closed or the game asked to quit.
    bool Frame();
    // The exit status the game asked for (0 unless it quit with a code); read it before Quit.
    int ExitCode() const;
    void Quit();

    Game::App::GameSession& Session() { return _session; }

private:
    Shell& _shell;
    Game::App::GameSession _session;
};

} // namespace Frontend
