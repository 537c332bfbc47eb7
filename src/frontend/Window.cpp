/*
 * Owns SDL's video subsystem, a window and its renderer, acquired in that order by Create and
 * released in reverse by the destructor. Create fills the object step by step, so returning null
 * after a failure destroys the half-built object, and the destructor's checks release just what
 * had been made. The remaining methods rely on a window that Create finished. Sizes come in two
 * units, window points and drawing pixels, and PixelScale relates them.
 */
#include "frontend/Window.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "frontend/SdlColor.h"

namespace Frontend {

namespace {

// SDL_GetError holds the latest message, so this must run before another SDL call can replace it.
void LogSdlError(const std::string& what) {
    Engine::Log::Error("Frontend: " + what + ": " + SDL_GetError());
}

// Auto falls through to the software renderer when no accelerated one can be made. A null result
// means that failed too, with SDL's message left for the caller to log.
SDL_Renderer* MakeRenderer(SDL_Window* window, const WindowOptions& options, bool& software) {
    if (options.Renderer == RendererKind::Auto) {
        const Uint32 flags = SDL_RENDERER_ACCELERATED | (options.VSync ? SDL_RENDERER_PRESENTVSYNC : 0);
        if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags)) {
            software = false;
            return renderer;
        }
    }
    software = true;
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

} // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options) {
    // The constructor is private, so make_unique could not call it.
    std::unique_ptr<Window> window(new Window());
    if (options.HighDpi) {
        // SDL reads this hint while starting video, so it has to be set before SDL_InitSubSystem.
        SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2"); // elsewhere the window flag is enough
    }
    if (options.Renderer == RendererKind::Software) {
        // Without this SDL may show a software drawing through a GPU texture, which is what software was to avoid.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        LogSdlError("no video");
        return nullptr;
    }
    // Set only after success, so the destructor's quit matches an init that really happened.
    window->_videoStarted = true;

    Uint32 flags = SDL_WINDOW_SHOWN;
    if (options.Resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (options.HighDpi) {
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    }
    if (options.Fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    // Each dimension falls back by itself: a Width of 0 with a Height of 800 opens 540 by 800.
    const int width = options.Width > 0 ? options.Width : WindowOptions{}.Width;
    const int height = options.Height > 0 ? options.Height : WindowOptions{}.Height;
    window->_window =
        SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window->_window) {
        LogSdlError("could not open a window");
        return nullptr;
    }
    window->_renderer = MakeRenderer(window->_window, options, window->_software);
    if (!window->_renderer) {
        LogSdlError("could not make a renderer");
        return nullptr;
    }
    SDL_RendererInfo info;
    // The name is only informative; if it cannot be had it stays empty and the window is still
    // returned.
    if (SDL_GetRendererInfo(window->_renderer, &info) == 0 && info.name) {
        window->_rendererName = info.name;
    }
    // Applies to plain lines and fills; textures carry their own blend mode.
    SDL_SetRenderDrawBlendMode(window->_renderer, SDL_BLENDMODE_BLEND);
    return window;
}

Window::~Window() {
    if (_renderer) {
        SDL_DestroyRenderer(_renderer);
    }
    if (_window) {
        SDL_DestroyWindow(_window);
    }
    // SDL counts starts of a subsystem, so this gives back one and leaves video running for other
    // holders.
    if (_videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

Engine::Vector2 Window::Size() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(_window, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

Engine::Vector2 Window::OutputSize() const {
    int width = 0;
    int height = 0;
    // Without an output size, points stand in for pixels, which makes PixelScale 1.
    if (SDL_GetRendererOutputSize(_renderer, &width, &height) != 0) {
        return Size();
    }
    return {static_cast<float>(width), static_cast<float>(height)};
}

Engine::Vector2 Window::PixelScale() const {
    const Engine::Vector2 points = Size();
    const Engine::Vector2 pixels = OutputSize();
    // A window 540 points wide with 1080 pixels gives 2. A zero size gives 1 instead of a division
    // by zero.
    return {points.x > 0 ? pixels.x / points.x : 1, points.y > 0 ? pixels.y / points.y : 1};
}

void Window::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        LogSdlError(fullscreen ? "could not go fullscreen" : "could not leave fullscreen");
    }
}

bool Window::IsFullscreen() const {
    // The desktop flag includes the plain fullscreen bit, so a non-zero result covers both kinds
    // of fullscreen.
    return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::SetSize(int width, int height) {
    if (IsFullscreen()) {
        SetFullscreen(false);
    }
    SDL_SetWindowSize(_window, width, height);
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(_window, title.c_str());
}

// The colour's alpha is ignored and the drawing becomes opaque. SDL_RenderClear also disregards
// viewport and clip rectangle, and the renderer's draw colour stays changed afterwards.
void Window::Clear(Engine::Color color) {
    const SDL_Color c = ToSdlColor(color);
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, 255);
    SDL_RenderClear(_renderer);
}

void Window::Present() {
    SDL_RenderPresent(_renderer);
}

} // namespace Frontend
