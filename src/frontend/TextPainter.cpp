/*
 * Text reaches the screen in two steps: LayOutText places code points with this painter's own
 * metrics, then DrawGlyphs turns each placed glyph into two textured triangles in the batch.
 * GlyphFor supplies the bitmap, rasterising it on first use and asking Reserve for a spot in the
 * atlas pages. Cached glyphs hold indexes into the page list, so StartFrame drops glyphs and pages
 * together, at a moment when no batch still refers to a page's texture. With no font loaded,
 * metrics and drawing both switch to shares of the line height, so layout and boxes still agree.
 */
#include "frontend/TextPainter.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace Frontend {

namespace {

// Smaller text is drawn from glyphs of this size, scaled down.
constexpr int MIN_PIXEL_SIZE = 4;
constexpr int MAX_PAGES = 8; // when full, the cache starts over at the next StartFrame
constexpr int PADDING = 1;   // transparent pixels around each glyph, so filtering never reaches a neighbour
// Box glyphs, drawn when there is no font: shares of the line height.
constexpr float BOX_ADVANCE = 0.6f;
constexpr float BOX_SPACE = 0.3f;
constexpr float BOX_BASELINE = 0.8f;
constexpr float BOX_WIDTH = 0.42f;
constexpr float BOX_HEIGHT = 0.62f;
constexpr float SHADOW_OFFSET = 0.06f; // of the line height
constexpr Uint8 SHADOW_ALPHA = 170;

// The size takes the low 16 bits and the code point the bits above, so two pairs cannot collide
// while the size stays below 65536; DrawGlyphs clamps it to 4..160. 'A' (65) at 20 pixels gives 65
// * 65536 + 20 = 4259860.
uint64_t GlyphKey(char32_t c, int pixelSize) {
    return (static_cast<uint64_t>(c) << 16) | static_cast<uint64_t>(pixelSize);
}

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

} // namespace

// Info keeps a pointer into Data, not a copy, so the bytes must stay alive and unmoved for as long
// as Info is used.
struct TextPainter::Font {
    std::vector<unsigned char> Data;
    stbtt_fontinfo Info{};
    float Ascent = 0; // font units
    float Height = 1; // ascent - descent, font units

    // Makes ascent to descent span exactly one line: with a Height of 2400 and a line of 24
    // pixels, one font unit is 0.01 pixel. The font's own line gap is not counted.
    float Scale(float lineHeight) const { return lineHeight / Height; }
};

std::string TextPainter::DefaultFontPath() {
    // With an error code the filesystem calls report failure instead of throwing; where the link
    // cannot be read the path is empty and the build's font is used.
    std::error_code ignored;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ignored);
    if (!executable.empty()) {
        const std::filesystem::path installed = executable.parent_path() / INSTALLED_FONT;
        if (std::filesystem::is_regular_file(installed, ignored)) {
            // Folds the step up out of the path: /opt/game/bin/../share becomes /opt/game/share.
            return installed.lexically_normal().string();
        }
    }
    return GLIMMET_DEFAULT_FONT;
}

// _font is set last, once the data has passed its checks, so a failed load leaves it null, and
// that null is what selects box drawing.
TextPainter::TextPainter(SDL_Renderer* renderer, const std::string& fontPath) : _renderer(renderer) {
    const std::string path = fontPath.empty() ? DefaultFontPath() : fontPath;
    auto font = std::make_unique<Font>();
    std::ifstream file(path, std::ios::binary);
    font->Data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // A file that could not be opened reads as empty, and stb_truetype would look at header bytes
    // that are not there; -1 sends it down the same path as an unrecognised font.
    const int offset = font->Data.empty() ? -1 : stbtt_GetFontOffsetForIndex(font->Data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->Info, font->Data.data(), offset)) {
        Engine::Log::Error("Frontend: font " + path + " could not be read; text is drawn as boxes");
        return;
    }
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&font->Info, &ascent, &descent, &lineGap);
    font->Ascent = static_cast<float>(ascent);
    // Descent is normally negative, so subtracting it adds the part below the baseline: 1900 -
    // (-500) = 2400. The floor of 1 keeps Scale from dividing by zero.
    font->Height = std::max(1.0f, static_cast<float>(ascent - descent));
    _font = std::move(font);
}

TextPainter::~TextPainter() {
    for (Page& page : _pages) {
        SDL_DestroyTexture(page.Texture);
    }
}

// Works from unrounded font units, so advances are fractions of a pixel and grow in proportion to
// the line height, whatever whole pixel size the bitmaps are made at.
float TextPainter::Advance(char32_t c, char32_t next, float lineHeight) const {
    if (!_font) {
        return lineHeight * (IsSpace(c) ? BOX_SPACE : BOX_ADVANCE);
    }
    int advance = 0;
    int bearing = 0;
    stbtt_GetCodepointHMetrics(&_font->Info, static_cast<int>(c), &advance, &bearing);
    const int kern =
        next ? stbtt_GetCodepointKernAdvance(&_font->Info, static_cast<int>(c), static_cast<int>(next)) : 0;
    return static_cast<float>(advance + kern) * _font->Scale(lineHeight);
}

float TextPainter::Baseline(float lineHeight) const {
    return _font ? _font->Ascent * _font->Scale(lineHeight) : lineHeight * BOX_BASELINE;
}

float TextPainter::LineWidth(std::string_view text, float lineHeight) const {
    const std::u32string chars = DecodeUtf8(text);
    float width = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        width += Advance(chars[i], i + 1 < chars.size() ? chars[i + 1] : 0, lineHeight);
    }
    return width;
}

// Packs glyphs left to right on shelves, each as tall as its tallest glyph. With ShelfX at 500 and
// ShelfHeight at 24, a glyph 20 wide passes 512, so it starts a new shelf 24 lower at x 0. Only
// the last page is tried; gaps on earlier ones stay unused. On false, page and area are left as
// they were.
bool TextPainter::Reserve(int width, int height, int& page, SDL_Rect& area) {
    // Such a glyph fits no page, even an empty one. It leaves _atlasFull alone, so it does not
    // make StartFrame empty the cache for nothing.
    if (width > ATLAS_SIZE || height > ATLAS_SIZE) {
        return false;
    }
    // The first pass may end by adding an empty page; the second then places the glyph there.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!_pages.empty()) {
            Page& last = _pages.back();
            if (last.ShelfX + width > ATLAS_SIZE) {
                last.ShelfX = 0;
                last.ShelfY += last.ShelfHeight;
                last.ShelfHeight = 0;
            }
            if (last.ShelfY + height <= ATLAS_SIZE) {
                area = {last.ShelfX, last.ShelfY, width, height};
                last.ShelfX += width;
                last.ShelfHeight = std::max(last.ShelfHeight, height);
                page = static_cast<int>(_pages.size()) - 1;
                return true;
            }
        }
        if (static_cast<int>(_pages.size()) >= MAX_PAGES) {
            _atlasFull = true; // until the next StartFrame
            return false;
        }
        SDL_Texture* texture =
            SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, ATLAS_SIZE, ATLAS_SIZE);
        if (!texture) {
            return false;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        _pages.push_back({texture, 0, 0, 0});
    }
    return false;
}

void TextPainter::StartFrame() {
    if (!_atlasFull) {
        return;
    }
    _atlasFull = false;
    for (Page& page : _pages) {
        SDL_DestroyTexture(page.Texture);
    }
    _pages.clear();
    _glyphs.clear();
}

// Needs a loaded font. A reference to a cached glyph survives later insertions, since
// unordered_map does not move its elements, but not the clearing in StartFrame.
const TextPainter::Glyph& TextPainter::GlyphFor(char32_t c, int pixelSize) {
    const uint64_t key = GlyphKey(c, pixelSize);
    if (auto found = _glyphs.find(key); found != _glyphs.end()) {
        return found->second;
    }
    Glyph glyph;
    glyph.PixelSize = pixelSize;
    const float scale = _font->Scale(static_cast<float>(pixelSize));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box is relative to the pen with y down, so y0 is usually negative: the bitmap's top lies
    // above the baseline.
    stbtt_GetCodepointBitmapBox(&_font->Info, static_cast<int>(c), scale, scale, &x0, &y0, &x1, &y1);
    const int width = x1 - x0;
    const int height = y1 - y0;
    int page = -1;
    SDL_Rect area;
    if (width > 0 && height > 0 && Reserve(width + 2 * PADDING, height + 2 * PADDING, page, area)) {
        const int paddedWidth = width + 2 * PADDING;
        _coverage.assign(static_cast<size_t>(paddedWidth * (height + 2 * PADDING)), 0);
        // Starts one row down and one pixel in, leaving the zeroed border untouched: a glyph 10
        // wide has rows of 12, so its first byte is at 12 + 1 = 13.
        stbtt_MakeCodepointBitmap(&_font->Info, _coverage.data() + PADDING * paddedWidth + PADDING, width, height,
                                  paddedWidth, scale, scale, static_cast<int>(c));
        _rgba.resize(_coverage.size());
        for (size_t i = 0; i < _coverage.size(); ++i) {
            // RGBA32 is byte order R, G, B, A on every machine: white, with the coverage as alpha.
            unsigned char* pixel = reinterpret_cast<unsigned char*>(&_rgba[i]);
            // White lets the vertex colour alone set the text's colour. Empty pixels are white
            // too, so filtering does not darken the glyph's edges.
            pixel[0] = pixel[1] = pixel[2] = 255;
            pixel[3] = _coverage[i];
        }
        SDL_UpdateTexture(_pages[static_cast<size_t>(page)].Texture, &area, _rgba.data(), paddedWidth * 4);
        glyph.Page = page;
        glyph.Area = {area.x + PADDING, area.y + PADDING, width, height};
        glyph.Offset = {static_cast<float>(x0), static_cast<float>(y0)};
    }
    if (width > 0 && height > 0 && glyph.Page < 0) {
        // The shared empty glyph stays out of the map; stored there, it would be found next time
        // and pass for a space.
        static const Glyph missing;
        return missing; // no room: tried again once StartFrame made some
    }
    return _glyphs.emplace(key, glyph).first->second;
}

void TextPainter::DrawGlyphs(DrawBatch& batch, const TextLayout& layout, float lineHeight, const TextFrame& frame,
                             SDL_Color color) {
    if (!_font) {
        batch.UseTexture(nullptr);
        for (const PlacedGlyph& placed : layout.Glyphs) {
            const Engine::Vector2 min =
                placed.Pen + Engine::Vector2{lineHeight * (BOX_ADVANCE - BOX_WIDTH) * 0.5f, -lineHeight * BOX_HEIGHT};
            const Engine::Vector2 max = min + Engine::Vector2{lineHeight * BOX_WIDTH, lineHeight * BOX_HEIGHT};
            batch.ConvexPolygon({frame.At(min), frame.At({max.x, min.y}), frame.At(max), frame.At({min.x, max.y})},
                                color);
        }
        return;
    }
    // Bitmaps exist in whole pixel sizes and the quad makes up the difference: a line height of
    // 20.4 uses size 20 stretched by 1.02, and 320 uses size 160 stretched by 2.
    const int pixelSize = std::clamp(static_cast<int>(std::lround(lineHeight)), MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
    const float stretch = lineHeight / static_cast<float>(pixelSize);
    const float inverseAtlas = 1.0f / ATLAS_SIZE;
    for (const PlacedGlyph& placed : layout.Glyphs) {
        const Glyph& glyph = GlyphFor(placed.Codepoint, pixelSize);
        if (glyph.Page < 0) {
            continue;
        }
        batch.UseTexture(_pages[static_cast<size_t>(glyph.Page)].Texture);
        // Pen is already in box pixels, while Offset and Area count bitmap pixels, so only those
        // two are stretched.
        const Engine::Vector2 min = placed.Pen + glyph.Offset * stretch;
        const Engine::Vector2 max = min + Engine::Vector2{static_cast<float>(glyph.Area.w) * stretch,
                                                          static_cast<float>(glyph.Area.h) * stretch};
        const float u0 = static_cast<float>(glyph.Area.x) * inverseAtlas;
        const float v0 = static_cast<float>(glyph.Area.y) * inverseAtlas;
        const float u1 = static_cast<float>(glyph.Area.x + glyph.Area.w) * inverseAtlas;
        const float v1 = static_cast<float>(glyph.Area.y + glyph.Area.h) * inverseAtlas;
        auto vertex = [&](Engine::Vector2 local, float u, float v) {
            const Engine::Vector2 p = frame.At(local);
            return SDL_Vertex{{p.x, p.y}, color, {u, v}};
        };
        const SDL_Vertex a = vertex(min, u0, v0);
        const SDL_Vertex b = vertex({max.x, min.y}, u1, v0);
        const SDL_Vertex c = vertex(max, u1, v1);
        const SDL_Vertex d = vertex({min.x, max.y}, u0, v1);
        batch.Triangle(a, b, c);
        batch.Triangle(a, c, d);
    }
}

void TextPainter::Draw(DrawBatch& batch, const std::vector<Engine::UI::TextRun>& runs, float lineHeight,
                       Engine::UI::TextAlignment alignment, bool wrap, const TextFrame& frame, SDL_Color color,
                       const PictureDrawer& drawPicture) {
    const TextLayout layout = LayOutText(runs, lineHeight, alignment, wrap, frame.Size, *this);
    DrawGlyphs(batch, layout, lineHeight, frame, color);
    if (!drawPicture) {
        return;
    }
    // Each square keeps the text's axes, so pictures turn with a turned label. They are handed out
    // after all the glyphs have been queued.
    for (const PlacedPicture& picture : layout.Pictures) {
        drawPicture(picture.Sprite,
                    TextFrame{frame.At(picture.TopLeft), frame.Right, frame.Down, {picture.Size, picture.Size}});
    }
}

void TextPainter::DrawLabel(DrawBatch& batch, std::string_view text, Engine::Vector2 centre, float lineHeight,
                            SDL_Color color) {
    // Written as a negation so that a NaN line height is turned away as well.
    if (text.empty() || !(lineHeight > 0)) {
        return;
    }
    const float width = LineWidth(text, lineHeight);
    const std::vector<Engine::UI::TextRun> runs = Engine::UI::ParseTextRuns(text);
    // The frame is centred by hand: with centre (100, 50), width 60 and line height 20 its
    // top-left corner is (70, 40).
    TextFrame frame{centre - Engine::Vector2{width * 0.5f, lineHeight * 0.5f}, {1, 0}, {0, 1}, {width, lineHeight}};
    const TextLayout layout = LayOutText(runs, lineHeight, Engine::UI::TextAlignment::Center, false, frame.Size, *this);
    // At least one pixel, so small text keeps a visible shadow; a line height of 50 gives 3.
    const float shadow = std::max(1.0f, lineHeight * SHADOW_OFFSET);
    TextFrame shadowFrame = frame;
    shadowFrame.TopLeft += Engine::Vector2{shadow, shadow};
    // The shadow goes first so the text covers it, and it fades with the text: alpha 255 gives
    // 170, 128 gives 85. Both passes share one layout.
    DrawGlyphs(batch, layout, lineHeight, shadowFrame,
               SDL_Color{0, 0, 0, static_cast<Uint8>(color.a * SHADOW_ALPHA / 255)});
    DrawGlyphs(batch, layout, lineHeight, frame, color);
}

} // namespace Frontend
