#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/ui/Text.h"
#include "frontend/DrawBatch.h"
#include "frontend/TextLayout.h"

namespace Frontend {

// Where a text box lies in the drawing: its top-left corner and the drawing-pixel steps of one box pixel to the
// right and one down (unit vectors for an upright box; turned for a turned one), and its size in box pixels.
struct TextFrame {
    Engine::Vector2 TopLeft;
    Engine::Vector2 Right{1, 0};
    Engine::Vector2 Down{0, 1};
    Engine::Vector2 Size;

    Engine::Vector2 At(Engine::Vector2 local) const { return TopLeft + Right * local.x + Down * local.y; }
};

// Draws text with one TrueType font (DejaVu Sans by default) through stb_truetype. Glyphs are rasterised once per
// pixel size into atlas textures and drawn as textured triangles. Without a readable font it says so once, on the
// error log, and draws each character as a filled box, so text still shows where it is.
// Belongs to one renderer and must go before it.
class TextPainter final : public GlyphMetrics {
public:
    static constexpr int ATLAS_SIZE = 512;     // pixels per side of one atlas page
    static constexpr int MAX_PIXEL_SIZE = 160; // larger text is drawn from glyphs of this size, scaled up

    // An empty path is the default font.
    explicit TextPainter(SDL_Renderer* renderer, const std::string& fontPath = {});
    ~TextPainter() override;
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // The font an installed program carries (<prefix>/share/glimmet/fonts/DejaVuSans.ttf beside its bin/) when it is
    // there, else the system's DejaVu Sans that the build found.
    static std::string DefaultFontPath();
    static constexpr std::string_view INSTALLED_FONT = "../share/glimmet/fonts/DejaVuSans.ttf"; // from bin/
    // Call before drawing a frame, with nothing of this painter waiting in a batch: when the glyph atlas is full it
    // starts over here (glyphs that found no room meanwhile were left out).
    void StartFrame();
    bool HasFont() const { return _font != nullptr; }

    float Advance(char32_t c, char32_t next, float lineHeight) const override;
    float Baseline(float lineHeight) const override;
    float LineWidth(std::string_view text, float lineHeight) const;

    // Draws a label's runs in the frame. Inline pictures go to drawPicture with their sprite number and square.
    using PictureDrawer = std::function<void(int sprite, const TextFrame& square)>;
    void Draw(DrawBatch& batch, const std::vector<Engine::UI::TextRun>& runs, float lineHeight,
              Engine::UI::TextAlignment alignment, bool wrap, const TextFrame& frame, SDL_Color color,
              const PictureDrawer& drawPicture);
    // One line centred on a point, over a soft dark shadow so it reads on any ground.
    void DrawLabel(DrawBatch& batch, std::string_view text, Engine::Vector2 centre, float lineHeight, SDL_Color color);

    size_t CachedGlyphCount() const { return _glyphs.size(); }

private:
    struct Font;
    struct Glyph {
        int Page = -1; // none for a glyph with no pixels (a space)
        SDL_Rect Area{};
        Engine::Vector2 Offset; // of its bitmap's top-left from the pen, at its own pixel size
        int PixelSize = 0;
    };
    struct Page {
        SDL_Texture* Texture = nullptr;
        int ShelfX = 0, ShelfY = 0, ShelfHeight = 0;
    };

    const Glyph& GlyphFor(char32_t c, int pixelSize);
    bool Reserve(int width, int height, int& page, SDL_Rect& area);
    void DrawGlyphs(DrawBatch& batch, const TextLayout& layout, float lineHeight, const TextFrame& frame,
                    SDL_Color color);

    SDL_Renderer* _renderer;
    std::unique_ptr<Font> _font;
    std::unordered_map<uint64_t, Glyph> _glyphs; // by code point and pixel size
    std::vector<Page> _pages;
    bool _atlasFull = false;              // a glyph found no room since the last StartFrame
    std::vector<unsigned char> _coverage; // scratch for one glyph
    std::vector<uint32_t> _rgba;          // scratch for one glyph
};

} // namespace Frontend
