#pragma once

// Shared by the front end's tests: a display-less window (the program sets SDL's offscreen video and dummy audio
// drivers before anything starts SDL), a small world with a camera to draw in, and pixel checks with a tolerance.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/render/Visual.h"
#include "frontend/Screenshot.h"
#include "frontend/Shell.h"
#include "frontend/WorldRenderer.h"

namespace Frontend::Testing {

// A shell with the software renderer, no sound and no rumble, on a window of width x height points.
inline std::unique_ptr<Shell> MakeShell(int width = 540, int height = 960,
                                        std::optional<Engine::Vector2> fixedScreen = std::nullopt,
                                        const std::string& fontPath = {}) {
    ShellOptions options;
    options.Window.Width = width;
    options.Window.Height = height;
    options.Window.Renderer = RendererKind::Software;
    options.FixedScreenSize = fixedScreen;
    options.FontPath = fontPath;
    options.Audio = false;
    options.Haptics = false;
    return Shell::Create(options);
}

// Draws the attached world once and reads the drawing back.
inline PixelImage DrawAndRead(Shell& shell) {
    shell.UpdateMapping();
    shell.Draw();
    std::optional<PixelImage> image = Screenshot::Read(shell.GetWindow().Renderer());
    EXPECT_TRUE(image.has_value());
    return image ? *image : PixelImage{};
}

inline int ChannelDistance(SDL_Color a, Engine::Color b) {
    const auto channel = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
    return std::max({std::abs(a.r - channel(b.r)), std::abs(a.g - channel(b.g)), std::abs(a.b - channel(b.b))});
}

inline bool Near(SDL_Color pixel, Engine::Color expected, int tolerance = 6) {
    return ChannelDistance(pixel, expected) <= tolerance;
}

inline bool Same(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

inline std::string Describe(SDL_Color c) {
    // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on "(" + std::to_string(...) once inlined.
    std::string text("(");
    text.append(std::to_string(c.r)).append(", ").append(std::to_string(c.g)).append(", ");
    return text.append(std::to_string(c.b)).append(")");
}

// Pixels of the image inside [x0, x1) x [y0, y1) for which test holds.
inline int CountPixels(const PixelImage& image, int x0, int y0, int x1, int y1,
                       const std::function<bool(SDL_Color)>& test) {
    int count = 0;
    for (int y = std::max(0, y0); y < std::min(image.Height, y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(image.Width, x1); ++x) {
            count += test(image.At(x, y)) ? 1 : 0;
        }
    }
    return count;
}

inline SDL_Color PixelAt(const PixelImage& image, Engine::Vector2 output) {
    return image.At(static_cast<int>(output.x), static_cast<int>(output.y));
}

// A world with a main camera and nothing else; visuals are added by the test.
struct CameraWorld {
    Engine::World World;
    Engine::Camera* Camera = nullptr;

    explicit CameraWorld(Engine::Vector3 position = {0, 6, -6}, float pitch = 45) {
        Engine::GameObject& object = World.CreateGameObject("Main Camera", nullptr, false);
        object.SetTag(Engine::Camera::MAIN_CAMERA_TAG);
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetRotation(Engine::Quaternion::Euler(pitch, 0, 0));
        Camera = &object.AddComponent<Engine::Camera>();
        object.SetActive(true);
    }

    Engine::Visual& Add(const std::string& name, Engine::VisualShape shape, Engine::Vector3 position,
                        Engine::Vector3 size, Engine::Color color) {
        Engine::GameObject& object = World.CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        return object.AddComponent<Engine::Visual>(shape, size, color);
    }
};

} // namespace Frontend::Testing
