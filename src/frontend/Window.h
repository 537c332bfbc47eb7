#pragma once

#include <memory>
#include <string>

#include "engine/math/Vector.h"

struct SDL_Window;
struct SDL_Renderer;

namespace Frontend {

enum class RendererKind {
    Auto,    // SDL's accelerated renderer where there is one, else the software renderer
    Software // the software renderer: draws the same anywhere, with or without a display
};

struct WindowOptions {
    std::string Title = "Glimmet Miners";
    int Width = 540; // in window points (on a high-DPI screen the drawing has more pixels)
    int Height = 960;
    bool Fullscreen = false; // desktop-sized, borderless
    bool Resizable = true;
    bool HighDpi = true; // ask for the screen's full pixel count where points and pixels differ
    bool VSync = true;   // accelerated renderer only
    RendererKind Renderer = RendererKind::Auto;
};

// The game's one desktop window and the SDL renderer drawing into it. Works with any SDL video driver, the
// display-less "offscreen" and "dummy" ones included (set SDL_VIDEODRIVER before the first window is made).
// Keeps SDL's video subsystem initialised for its life. Main thread only.
class Window {
public:
    // None after one error line naming what failed (no video driver, no window, no renderer).
    static std::unique_ptr<Window> Create(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Native() const { return _window; }
    SDL_Renderer* Renderer() const { return _renderer; }
    bool IsSoftware() const { return _software; }
    const std::string& RendererName() const { return _rendererName; }

    // The window's size in points, which is what mouse positions count in.
    Engine::Vector2 Size() const;
    // The drawing's size in pixels (larger than Size on a high-DPI screen).
    Engine::Vector2 OutputSize() const;
    // Pixels per point along x and y.
    Engine::Vector2 PixelScale() const;

    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const;
    void SetSize(int width, int height); // points; leaves fullscreen first
    void SetTitle(const std::string& title);

    // Fills the whole drawing with one colour.
    void Clear(Engine::Color color);
    // Shows what was drawn since the last present. Read pixels (Screenshot) before this, not after.
    void Present();

private:
    Window() = default;

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    bool _software = false;
    bool _videoStarted = false;
    std::string _rendererName;
};

} // namespace Frontend
