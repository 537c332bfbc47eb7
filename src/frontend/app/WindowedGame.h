#pragma once

#include <functional>
#include <iosfwd>

#include "tools/sim/SimGame.h"
#include "tools/sim/SimOptions.h"

namespace Frontend {

class Shell;

// The headless runner's game shown in a window: every frame it runs is drawn in the shell (and presented, unless
// told not to), so a script plays in the window through the very code glimmet-sim plays it with, and reaches the
// same state. The runner's screen starts at the shell's screen size, so both agree from the first frame; the shell
// keeps it following the window after that. Closing the window fails the step that was running, with "the window
// was closed"; the game then quits the way it always does (its store flushed and closed).
class WindowedGame {
public:
    // options' screen size is replaced by the shell's.
    WindowedGame(Shell& shell, Game::Sim::SimOptions options, std::ostream& err, bool present = true);
    WindowedGame(const WindowedGame&) = delete;
    WindowedGame& operator=(const WindowedGame&) = delete;

    Game::Sim::SimGame& Game() { return _game; }
    Shell& GetShell() { return _shell; }
    // Called after each frame is drawn (and presented).
    void SetFrameDrawn(std::function<void()> drawn) { _drawn = std::move(drawn); }

private:
    static Game::Sim::SimOptions WithScreen(Game::Sim::SimOptions options, const Shell& shell);
    void OnFrame();

    Shell& _shell;
    Game::Sim::SimGame _game;
    bool _present;
    std::function<void()> _drawn;
};

} // namespace Frontend
