#include "frontend/app/WebMain.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <memory>
#include <optional>
#include <ostream>

#include "app/GameSession.h"
#include "engine/prefs/PreferencesTicker.h"
#include "engine/prefs/SqlitePreferences.h"
#include "frontend/Shell.h"
#include "frontend/app/DesktopOptions.h"
#include "frontend/app/InteractiveGame.h"
#include "frontend/app/PageState.h"

namespace Frontend {

namespace {

constexpr const char* PROGRAM = "glimmet: ";

// The game the browser's frames run; it lives until the page goes (the browser never returns to main).
struct WebGame {
    std::unique_ptr<Shell> shell;
    std::optional<InteractiveGame> game;
    std::string state;  // the last page state handed out
    bool shown = false; // a frame has been presented
};
WebGame* running = nullptr;

EM_JS(void, SaveFilesToBrowser, (), {
    if (Module.glimmetSaveFiles) {
        Module.glimmetSaveFiles();
    }
});

EM_JS(void, TellPageTheGameEnded, (int status), {
    if (Module.glimmetEnded) {
        Module.glimmetEnded(status);
    }
});

EM_JS(void, TellPageTheFirstFrameIsShown, (), {
    if (Module.glimmetFirstFrame) {
        Module.glimmetFirstFrame();
    }
});

EM_JS(int, PageWidth, (), { return window.innerWidth || 360; });
EM_JS(int, PageHeight, (), { return window.innerHeight || 640; });

void RunFrame() {
    if (!running || !running->game) {
        return;
    }
    if (!running->game->Frame()) {
        const int status = running->game->ExitCode();
        emscripten_cancel_main_loop();
        running->game.reset(); // quits as the game always does: listeners told, the store flushed
        TellPageTheGameEnded(status);
        return;
    }
    if (!running->shown) {
        running->shown = true;
        TellPageTheFirstFrameIsShown();
    }
}

} // namespace

int RunWeb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    (void)args;
    (void)out;
    ShellOptions options;
    options.Window.Width = PageWidth();
    options.Window.Height = PageHeight();
    options.Window.Resizable = true;                        // the canvas follows the page (its size is the page's CSS)
    options.MaxScreenAspect = DesktopOptions::PHONE_ASPECT; // a wide page shows a portrait column, a phone all of it
    options.FontPath = WEB_FONT_FILE;
    options.Haptics = false;
    options.LimitFrameRate = false; // the browser paces the frames
    running = new WebGame();
    running->shell = Shell::Create(options);
    if (!running->shell) {
        err << PROGRAM << "the canvas could not be drawn on (see the line above)\n";
        return 1;
    }
    Game::App::GameOptions game;
    game.dataDir = WEB_DATA_FOLDER;
    game.assetsDir = WEB_ASSETS_FOLDER;
    game.storeClock = Engine::PreferencesTicker::MonotonicSeconds;
    Engine::SqlitePreferences::SetAfterWriteHook(SaveFilesToBrowser);
    try {
        running->game.emplace(*running->shell, game);
    } catch (const Game::App::SessionError& failure) {
        err << PROGRAM << failure.what() << '\n';
        return 2;
    }
    emscripten_set_main_loop(RunFrame, 0, false);
    return 0;
}

} // namespace Frontend

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* glimmet_page_state() {
    using Frontend::running;
    if (!running || !running->game) {
        return "{}";
    }
    running->state =
        Frontend::PageStateJson(running->game->Session(), running->shell->Mapping(), running->shell->IsPaused());
    return running->state.c_str();
}

EMSCRIPTEN_KEEPALIVE void glimmet_page_hidden(int hidden) {
    using Frontend::running;
    if (!running || !running->shell) {
        return;
    }
    // As a desktop window losing the focus: a drag is let go, the game pauses and its values are written through.
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = hidden ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED;
    running->shell->HandleEvent(event);
}

} // extern "C"

#endif // __EMSCRIPTEN__
