// An SDL software renderer drawing into a plain surface: the SDL backend paints a frame there
// with no display at all, and the tests read the pixels back.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlRenderBackend.h"
#include "engine/render/Sprite.h"

namespace sdl_test {

struct Pixel {
    int r = 0, g = 0, b = 0, a = 0;
    // The sum runs from 0 to 765 and leaves alpha out. The channels are ints, so adding them
    // cannot wrap as bytes would.
    int Brightness() const { return r + g + b; }
};

// Owns a chain in which each part uses the one before: the surface holds the pixels, the renderer
// draws into it, and the backend draws through the renderer. At, Bytes and CountBrighter read the
// surface directly, so they need Ready() to be true.
class Offscreen {
public:
    Offscreen(int width, int height, engine::FontFiles fonts = engine::FontFiles())
        : width_(width), height_(height) {
        // RGBA32 means the bytes lie in memory as r, g, b, a on any byte order; At relies on this
        // when it picks p[0] to p[3].
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        backend_ = std::make_unique<engine::SdlRenderBackend>(renderer_, false, std::move(fonts));
    }
    ~Offscreen() {
        // Taken down in the reverse order of creation. Left to itself the unique_ptr would be
        // destroyed only after this body, when the renderer it was given is already gone.
        backend_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    // A copy would free the same surface and renderer twice.
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    bool Ready() const { return surface_ && renderer_; }
    engine::SdlRenderBackend& Backend() { return *backend_; }
    SDL_Renderer* Renderer() const { return renderer_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // The pixel at column x, row y counted up from the bottom, as the game's screen counts.
    Pixel At(int x, int yUp) {
        // SDL may queue draw calls; without the flush the surface could still show the state
        // before the last ones.
        SDL_RenderFlush(renderer_);
        // The surface stores its top row first, so with a height of 100, yUp 0 is row 99 and yUp
        // 99 is row 0. Neither coordinate is range-checked.
        const int y = height_ - 1 - yUp;
        const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
        const std::uint8_t* p = row + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // The whole picture as width * height * 4 bytes, top row first, unlike At. Rows are copied one
    // by one because the pitch, the bytes from one row to the next, may be larger than width * 4.
    std::vector<std::uint8_t> Bytes() {
        SDL_RenderFlush(renderer_);
        std::vector<std::uint8_t> out;
        for (int y = 0; y < height_; ++y) {
            const auto* row =
                static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
            out.insert(out.end(), row, row + width_ * 4);
        }
        return out;
    }
    // How many pixels of the rectangle (bottom-left origin) are brighter than `threshold`.
    int CountBrighter(int x0, int y0, int x1, int y1, int threshold) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (At(x, y).Brightness() > threshold) ++n;
        return n;
    }

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<engine::SdlRenderBackend> backend_;
};

// A sprite from rows of RGBA pixels, top row first.
inline engine::Sprite MakeSprite(const std::string& name, int width, int height,
                                 const std::vector<std::uint32_t>& rgba) {
    engine::Sprite s;
    s.name = name;
    s.width = width;
    s.height = height;
    // Red is in the top byte and alpha in the lowest: 0xFF000080 becomes FF, 00, 00, 80, a
    // half-transparent red. The caller must pass width * height values, as the count is not
    // checked.
    for (std::uint32_t c : rgba) {
        s.pixels.push_back(static_cast<std::uint8_t>(c >> 24));
        s.pixels.push_back(static_cast<std::uint8_t>(c >> 16));
        s.pixels.push_back(static_cast<std::uint8_t>(c >> 8));
        s.pixels.push_back(static_cast<std::uint8_t>(c));
    }
    return s;
}

// The item holds the sprite's name and size but no pixels, so the backend must get the sprite
// itself by another way.
inline engine::DrawItem SpriteItem(const engine::Sprite& s, engine::Rect rect) {
    engine::DrawItem item;
    item.kind = engine::DrawKind::Sprite;
    item.sprite = s.name;
    item.sourceWidth = s.width;
    item.sourceHeight = s.height;
    item.screenRect = rect;
    item.object = s.name;
    return item;
}

inline engine::DrawItem TextItem(const std::string& text, engine::Rect rect, float size,
                                 engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    engine::DrawItem item;
    item.kind = engine::DrawKind::Text;
    item.pass = engine::DrawPass::Ui;
    item.text = text;
    // A file stem, the form that FontFiles::Find takes.
    item.font = "DejaVuSans";
    item.fontSize = size;
    item.screenRect = rect;
    item.alignment = alignment;
    item.richText = true;
    return item;
}

}  // namespace sdl_test
