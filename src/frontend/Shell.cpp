/*
 * Runs the window, input, sound and drawing around one attached world. In a frame, PumpEvents
 * refreshes the mapping and feeds events to the world, the caller steps it by NextFrameSeconds,
 * Draw paints the world and then its UI, and Present shows the result and paces the loop. The
 * attached world is not owned: a listener registered with it clears the pointer if it goes first.
 * Pause and quit state is kept here and reported through handlers when it changes.
 */
#include "frontend/Shell.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "frontend/Screenshot.h"

namespace Frontend {

namespace {
constexpr Uint32 MINIMISED_WAIT_MS = 100;
} // namespace

std::unique_ptr<Shell> Shell::Create(const ShellOptions& options) {
    std::unique_ptr<Shell> shell(new Shell(options));
    // The painters below are built on the window's renderer, so the window comes first; if it
    // fails, the half-built shell is dropped.
    shell->_window = Window::Create(options.Window);
    if (!shell->_window) {
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1"); // the click that focuses the window also plays
    SDL_Renderer* renderer = shell->_window->Renderer();
    shell->_text = std::make_unique<TextPainter>(renderer, options.FontPath);
    shell->_worldRenderer = std::make_unique<WorldRenderer>(renderer, *shell->_text);
    shell->_uiRenderer = std::make_unique<UiRenderer>(renderer, *shell->_text);
    if (options.Audio) {
        shell->_audio = std::make_unique<AudioOutput>();
    }
    if (options.Haptics) {
        shell->_haptics = std::make_unique<ControllerHaptics>();
        shell->_haptics->Install();
    }
    shell->UpdateMapping();
    return shell;
}

Shell::~Shell() {
    // The listener in the world captures this shell, so it must be removed before the shell is
    // gone.
    Detach();
}

void Shell::Attach(Engine::World& world) {
    if (_world == &world) {
        return; // already attached: the sound keeps playing
    }
    Detach();
    _world = &world;
    // Runs when the world goes away before the shell. It leaves out Detach's Forget call, since
    // the link itself is ending.
    _link = world.GetSystem<WorldLink>().Listen([this] {
        _world = nullptr;
        if (_audio) {
            _audio->Detach();
        }
    });
    if (_audio) {
        _audio->Attach(world);
    }
    UpdateMapping();
}

void Shell::Detach() {
    if (!_world) {
        return;
    }
    if (_audio) {
        _audio->Detach();
    }
    // Without this the old world would later call back and clear _world, even if another one had
    // been attached since.
    if (auto* link = _world->FindSystem<WorldLink>()) {
        link->Forget(_link);
    }
    _world = nullptr;
}

void Shell::UpdateMapping() {
    _mapping =
        ScreenMapping::Make(_window->Size(), _window->OutputSize(), _options.FixedScreenSize, _options.MaxScreenAspect);
    // Input and world get the same mapping, so pointer positions match the screen size the world
    // lays out for.
    _input.SetMapping(_mapping);
    if (_world) {
        _world->SetScreenSize(_mapping.Screen);
    }
}

bool Shell::PumpEvents() {
    // Done before polling, so that waiting pointer events are converted with the current window
    // size.
    UpdateMapping();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        HandleEvent(event);
    }
    return !_quit;
}

void Shell::SetInputEnabled(bool enabled) {
    // Once input is off, the real release would be dropped and the world would see the pointer
    // held down, so it is lifted here.
    if (!enabled && _world) {
        _input.ReleasePointer(_world->GetInput());
    }
    _inputEnabled = enabled;
}

bool Shell::RunFrame(const std::function<void(float seconds)>& step) {
    if (!PumpEvents()) {
        return false;
    }
    const float seconds = NextFrameSeconds();
    if (step) {
        step(seconds);
    }
    Draw();
    Present();
    return true;
}

void Shell::SetPaused(bool paused) {
    // Losing focus and then being minimised asks for a pause twice; the sound and the handler hear
    // of it once.
    if (paused == _paused) {
        return;
    }
    _paused = paused;
    if (_audio) {
        _audio->SetPaused(paused);
    }
    if (_onPause) {
        _onPause(paused);
    }
}

void Shell::HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
        UpdateMapping();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (_world) {
            _input.ReleasePointer(_world->GetInput()); // a drag must not outlive the focus
        }
        SetPaused(true);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        _minimised = true;
        SetPaused(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        _minimised = false;
        SetPaused(false);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        // Closing the last window also makes SDL send SDL_QUIT, so the flag keeps the quit handler
        // from running twice.
        if (!_quit) {
            _quit = true;
            if (_onQuit) {
                _onQuit();
            }
        }
        break;
    default:
        break;
    }
}

void Shell::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        if (!_quit) {
            _quit = true;
            if (_onQuit) {
                _onQuit();
            }
        }
        return;
    case SDL_WINDOWEVENT:
        HandleWindowEvent(event.window);
        return;
    case SDL_APP_WILLENTERBACKGROUND:
        SetPaused(true);
        return;
    case SDL_APP_DIDENTERFOREGROUND:
        SetPaused(false);
        return;
    case SDL_KEYDOWN:
        // Returning here keeps Alt+Return from also reaching the game as Return. The repeat test
        // stops a held key from flipping fullscreen back and forth.
        if (!event.key.repeat && (event.key.keysym.sym == SDLK_F11 ||
                                  (event.key.keysym.sym == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT)))) {
            _window->SetFullscreen(!_window->IsFullscreen());
            UpdateMapping();
            return;
        }
        break;
    default:
        break;
    }
    // Haptics sees the event first, and one it takes does not go on to the game.
    if (_haptics && _haptics->HandleEvent(event)) {
        return;
    }
    if (_world && _inputEnabled) {
        _input.Handle(event, _world->GetInput());
    }
}

float Shell::NextFrameSeconds() {
    const uint64_t now = SDL_GetPerformanceCounter();
    const uint64_t last = _lastCounter;
    _lastCounter = now;
    // Zero means there is no earlier call to measure from. Testing now <= last also keeps the
    // unsigned subtraction below from wrapping.
    if (last == 0 || now <= last) {
        return 1.0f / 60.0f;
    }
    const double seconds = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
    // A stall of 3 seconds is reported as 0.25, which bounds how far one step can advance the
    // world.
    return static_cast<float>(std::min(seconds, static_cast<double>(MAX_FRAME_SECONDS)));
}

void Shell::Draw() {
    SDL_Renderer* renderer = _window->Renderer();
    // Clearing the whole drawing to black is what colours the bars, and it leaves a plain black
    // window when no world is attached.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (!_world) {
        return;
    }
    _worldRenderer->Draw(*_world, _mapping);
    _uiRenderer->Draw(*_world, _mapping);
}

void Shell::Present() {
    _window->Present();
    if (!_options.LimitFrameRate) {
        return; // as fast as frames are drawn, minimised or not
    }
    if (_minimised || _paused) {
        // Passing nullptr leaves the event in the queue for the next PumpEvents, so the loop wakes
        // early on input without losing it.
        SDL_WaitEventTimeout(nullptr, static_cast<int>(MINIMISED_WAIT_MS));
        return;
    }
    const uint64_t now = SDL_GetPerformanceCounter();
    if (_window->IsSoftware() || !_options.Window.VSync) {
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        // The first frame has no earlier present, so it counts as a full second and is not
        // delayed.
        const double elapsed = _presentCounter ? static_cast<double>(now - _presentCounter) / frequency : 1.0;
        const double wait = 1.0 / FRAME_LIMIT - elapsed;
        if (wait > 0.001) {
            // A frame that took 5 ms has about 11.67 ms left of 16.67; the cast drops the fraction
            // and delays 11.
            SDL_Delay(static_cast<Uint32>(wait * 1000));
        }
    }
    // Read again after the delay, so the next frame is measured from the end of this wait.
    _presentCounter = SDL_GetPerformanceCounter();
}

bool Shell::SaveScreenshot(const std::string& path) const {
    return Screenshot::Save(_window->Renderer(), path);
}

} // namespace Frontend
