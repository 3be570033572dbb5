// Paints the render system's frames with SDL2's renderer: sprite textures uploaded once per
// sprite name (nearest filtering, so pixel art stays crisp), tinted, turned about their pivot
// and mirrored; rectangles, lines and texts; the darkness and its lights; and the "glitch"
// material. The frame is World::screen pixels, centred in the renderer's output with black
// around it (see Letterbox.h); draw items count y up from the bottom and are flipped here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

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

    // Frames begun; the glitch material's pattern is drawn from it, so one frame looks the same
    // however often it is painted.
    std::uint64_t FrameCount() const { return frames_; }
    // Where the frame sits in the output, in output pixels from the top-left.
    SDL_Rect Viewport() const { return viewport_; }
    std::size_t SpriteTextures() const { return textures_.size(); }
    const SdlText& Text() const { return *text_; }

private:
    struct SpriteTexture {
        TexturePtr texture;
        int w = 0, h = 0;
    };
    SDL_Texture* TextureFor(const Sprite& sprite);
    // The item's rectangle in SDL's top-left coordinates.
    SDL_FRect ToSdl(const Rect& r) const;
    void DrawPlain(SDL_Texture* texture, const Sprite& sprite, const DrawItem& item,
                   const SDL_FRect& dst);
    void DrawGlitch(SDL_Texture* texture, const Sprite& sprite, const DrawItem& item,
                    const SDL_FRect& dst);

    SDL_Renderer* renderer_;
    bool present_;
    std::unique_ptr<SdlText> text_;
    std::unique_ptr<SdlLighting> lighting_;
    std::unordered_map<std::string, SpriteTexture> textures_;
    SDL_Rect viewport_{0, 0, 0, 0};
    std::uint64_t frames_ = 0;
};

}  // namespace engine
