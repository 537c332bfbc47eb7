#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Frontend {

// What the renderer has drawn, as 8-bit RGBA rows from the top.
struct PixelImage {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Rgba;

    SDL_Color At(int x, int y) const; // black outside the image
};

// Reads back and saves the drawing. Read after drawing a frame and before presenting it: after a present an
// accelerated renderer's back buffer holds nothing defined.
class Screenshot {
public:
    // None after an error line when the renderer cannot read back.
    static std::optional<PixelImage> Read(SDL_Renderer* renderer);
    // False after an error line naming the path when the file cannot be written.
    static bool WritePng(const PixelImage& image, const std::string& path);
    static bool Save(SDL_Renderer* renderer, const std::string& path);
};

} // namespace Frontend
