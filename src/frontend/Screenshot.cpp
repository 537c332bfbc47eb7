/*
 * Copies the renderer's current output into memory and writes it as a PNG. Save chains Read and
 * WritePng, and failures in either are logged and returned rather than thrown.
 */
#include "frontend/Screenshot.h"

#include <stb/stb_image_write.h>

#include "engine/core/Log.h"

namespace Frontend {

SDL_Color PixelImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height) {
        return {0, 0, 0, 255};
    }
    // Widening before multiplying keeps the index out of int overflow. In an image 10 wide, pixel
    // (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)) * 4;
    return {Rgba[at], Rgba[at + 1], Rgba[at + 2], Rgba[at + 3]};
}

std::optional<PixelImage> Screenshot::Read(SDL_Renderer* renderer) {
    PixelImage image;
    if (SDL_GetRendererOutputSize(renderer, &image.Width, &image.Height) != 0 || image.Width <= 0 ||
        image.Height <= 0) {
        Engine::Log::Error(std::string("Frontend: the drawing has no size to read: ") + SDL_GetError());
        return std::nullopt;
    }
    image.Rgba.resize(static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height) * 4);
    // RGBA32 means the bytes lie in R, G, B, A order on any endianness, which At and the PNG
    // writer rely on. Rows are packed, so the pitch is exactly Width * 4.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.Rgba.data(), image.Width * 4) != 0) {
        Engine::Log::Error(std::string("Frontend: could not read the drawing back: ") + SDL_GetError());
        return std::nullopt;
    }
    for (size_t i = 3; i < image.Rgba.size(); i += 4) {
        image.Rgba[i] = 255; // the window is opaque, whatever the back buffer's alpha says
    }
    return image;
}

bool Screenshot::WritePng(const PixelImage& image, const std::string& path) {
    // The size is tested first, so an empty image never reaches the PNG writer.
    if (image.Width <= 0 || image.Height <= 0 ||
        !stbi_write_png(path.c_str(), image.Width, image.Height, 4, image.Rgba.data(), image.Width * 4)) {
        Engine::Log::Error("Frontend: could not write the screenshot " + path);
        return false;
    }
    return true;
}

bool Screenshot::Save(SDL_Renderer* renderer, const std::string& path) {
    const std::optional<PixelImage> image = Read(renderer);
    return image && WritePng(*image, path);
}

} // namespace Frontend
