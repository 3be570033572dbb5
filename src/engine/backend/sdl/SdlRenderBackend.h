// Paints the render system's frames with SDL2's renderer: sprites uploaded once per sprite name
// into shared atlas textures (nearest filtering, so pixel art stays crisp), tinted, turned about
// their pivot and mirrored. Copies from one texture in a row are one draw call for SDL's GPU
// renderers, so a room of a few hundred sprites costs a handful of calls instead of one each;
// rectangles, lines and texts; the darkness and its lights; and the "glitch" material. The frame is
// World::screen pixels, centred in the renderer's output with black around it (see Letterbox.h);
// draw items count y up from the bottom and are flipped here.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/FontFiles.h"
#include "engine/backend/sdl/SdlHandles.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class SdlLighting;
class SdlText;

class SdlRenderBackend : public RenderBackend {
public:
    static constexpr const char* GLITCH = "glitch";

    // Draws with `renderer`, which must outlive this backend. With `present` off, EndFrame
    // leaves the frame in the target for whoever reads it (tests, screenshots).
    explicit SdlRenderBackend(SDL_Renderer* renderer, bool present = true,
                              FontFiles fonts = FontFiles());
    ~SdlRenderBackend() override;

    // Starts text drawing; false with a reason when no font can be opened.
    bool Init(std::string* error);

    void BeginFrame(Color clear, int width, int height) override;
    void DrawSprite(const Sprite& sprite, const DrawItem& item) override;
    void DrawRect(const DrawItem& item) override;
    void DrawText(const DrawItem& item) override;
    void DrawLine(const DrawItem& item) override;
    void DrawLighting(const LightingFrame& lighting) override;
    void EndFrame() override;
    // Uploads every sprite's texture (the glitch material draws from the same ones) and makes
    // the light map for a frame of that size.
    void Prepare(const std::vector<const Sprite*>& sprites, int width, int height) override;

    // The renderer lost its target textures' pixels (a device reset): the kept light map is
    // painted again at the next dark frame.
    void TargetsLost();

    // Frames begun; the glitch material's pattern is drawn from it, so one frame looks the same
    // however often it is painted.
    std::uint64_t FrameCount() const { return frames_; }
    // Where the frame sits in the output, in output pixels from the top-left.
    SDL_Rect Viewport() const { return viewport_; }
    // Sprites uploaded, and the atlas textures they live in.
    std::size_t SpriteTextures() const { return textures_.size(); }
    std::size_t AtlasPages() const { return pages_.size(); }
    const SdlText& Text() const { return *text_; }

private:
    // An atlas texture filled shelf by shelf, left to right.
    struct AtlasPage {
        TexturePtr texture;
        int size = 0;
        int shelfY = 0, shelfH = 0, cursorX = 0;
    };
    // Where a sprite's pixels are: a rectangle of an atlas page, or a texture of its own when
    // it is too big for a page.
    struct SpriteTexture {
        SDL_Texture* texture = nullptr;
        SDL_Rect src{0, 0, 0, 0};
        TexturePtr own;
    };
    // Every sprite keeps this many transparent pixels round it in its page, so a copy that
    // samples at its very edge never picks up a neighbour.
    static constexpr int ATLAS_PADDING = 1;
    static constexpr int ATLAS_MIN = 256;
    static constexpr int ATLAS_MAX = 2048;
    // The sprite's place, uploading it first when it is new; a new page is `pageSize` across.
    const SpriteTexture* TextureFor(const Sprite& sprite, int pageSize = ATLAS_MIN * 2);
    // A place for a w x h picture in a page (a new page of `pageSize` when none has room).
    bool Place(int w, int h, int pageSize, SDL_Texture** texture, SDL_Rect* at);
    int PageSize(SDL_Texture* texture) const;
    // The item's rectangle in SDL's top-left coordinates.
    SDL_FRect ToSdl(const Rect& r) const;
    void DrawPlain(const SpriteTexture& texture, const DrawItem& item, const SDL_FRect& dst);
    void DrawGlitch(const SpriteTexture& texture, const Sprite& sprite, const DrawItem& item,
                    const SDL_FRect& dst);

    SDL_Renderer* renderer_;
    bool present_;
    std::unique_ptr<SdlText> text_;
    std::unique_ptr<SdlLighting> lighting_;
    std::unordered_map<std::string, SpriteTexture> textures_;
    std::vector<AtlasPage> pages_;
    // While Prepare fills pages it made itself, their pixels are laid out here and each page is
    // uploaded once, whole, instead of once per sprite.
    bool staging_ = false;
    struct FreePixels {
        void operator()(std::uint8_t* p) const { std::free(p); }
    };
    using PagePixels = std::unique_ptr<std::uint8_t, FreePixels>;
    std::unordered_map<SDL_Texture*, PagePixels> staged_;
    int maxTexture_ = ATLAS_MAX;
    SDL_Rect viewport_{0, 0, 0, 0};
    std::uint64_t frames_ = 0;
};

}  // namespace engine
