#include "engine/backend/sdl/SdlRenderBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/Log.h"
#include "engine/backend/sdl/SdlLighting.h"
#include "engine/backend/sdl/SdlText.h"
#include "engine/render/Sprite.h"

namespace engine {
namespace {

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}

void SetDrawColor(SDL_Renderer* r, Color c) {
    SDL_SetRenderDrawColor(r, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
}

// A small, fixed hash: the glitch pattern of a frame depends only on the frame and the object.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

std::uint64_t HashName(const std::string& s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Draws of a glitch pattern, each in [0, 1).
class Dice {
public:
    explicit Dice(std::uint64_t seed) : state_(seed) {}
    float Next() {
        state_ = Mix(state_);
        return static_cast<float>(state_ >> 40) / static_cast<float>(1ull << 24);
    }

private:
    std::uint64_t state_;
};

// Every draw here blends or adds by the item's alpha, scaled down further at most (a glitch's
// bands and ghosts, a <color> tag), so at an alpha of 0 it leaves every pixel as it was.
bool Invisible(const DrawItem& item) {
    return Channel(item.color.a) == 0;
}

SDL_RendererFlip Flips(const DrawItem& item) {
    int f = SDL_FLIP_NONE;
    if (item.flipX) f |= SDL_FLIP_HORIZONTAL;
    if (item.flipY) f |= SDL_FLIP_VERTICAL;
    return static_cast<SDL_RendererFlip>(f);
}

}  // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, bool present, FontFiles fonts)
    : renderer_(renderer),
      present_(present),
      text_(std::make_unique<SdlText>(renderer, std::move(fonts))),
      lighting_(std::make_unique<SdlLighting>(renderer)) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0 &&
        info.max_texture_height > 0)
        maxTexture_ = std::min({maxTexture_, info.max_texture_width, info.max_texture_height});
}

SdlRenderBackend::~SdlRenderBackend() = default;

bool SdlRenderBackend::Init(std::string* error) {
    return text_->Init(error);
}

SDL_FRect SdlRenderBackend::ToSdl(const Rect& r) const {
    return {r.min.x, static_cast<float>(viewport_.h) - r.max.y, r.Width(), r.Height()};
}

void SdlRenderBackend::BeginFrame(Color clear, int width, int height) {
    ++frames_;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    int outW = width, outH = height;
    if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0) {
        outW = width;
        outH = height;
    }
    // The frame is the world's screen, centred; whatever of the output is left over is a bar.
    const int w = std::clamp(width, 1, std::max(outW, 1));
    const int h = std::clamp(height, 1, std::max(outH, 1));
    viewport_ = {(outW - w) / 2, (outH - h) / 2, w, h};
    // Without bars the frame is one clear in its colour. A fill would be one more kind of draw
    // for the GPU driver to compile a program for, on a frame that may draw nothing else of its
    // kind (the start screen's first draws only blended rectangles).
    const bool bars = w != outW || h != outH;
    const Uint8 r = Channel(clear.r), g = Channel(clear.g), b = Channel(clear.b);
    if (bars)
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    else
        SDL_SetRenderDrawColor(renderer_, r, g, b, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderSetViewport(renderer_, &viewport_);
    if (bars) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, r, g, b, 255);
        SDL_Rect whole{0, 0, w, h};
        SDL_RenderFillRect(renderer_, &whole);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

bool SdlRenderBackend::Place(int w, int h, int pageSize, SDL_Texture** texture, SDL_Rect* at) {
    const int pw = w + 2 * ATLAS_PADDING, ph = h + 2 * ATLAS_PADDING;
    for (AtlasPage& page : pages_) {
        int x = page.cursorX, y = page.shelfY, shelf = page.shelfH;
        if (x + pw > page.size) {  // no room left on this shelf: the next one
            y += shelf;
            shelf = 0;
            x = 0;
        }
        if (pw > page.size || y + std::max(shelf, ph) > page.size) continue;
        *texture = page.texture.get();
        *at = {x + ATLAS_PADDING, y + ATLAS_PADDING, w, h};
        page.cursorX = x + pw;
        page.shelfY = y;
        page.shelfH = std::max(shelf, ph);
        return true;
    }
    const int size = std::min(std::max(pageSize, std::max(pw, ph)), maxTexture_);
    if (pw > size || ph > size) return false;
    AtlasPage page;
    page.size = size;
    page.texture.reset(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, size, size));
    if (!page.texture) {
        Log(std::string("Sprite atlas: no texture: ") + SDL_GetError());
        return false;
    }
    // A static texture starts undefined: cleared, the padding is transparent. Zeroed by calloc,
    // a page this big comes as fresh pages from the system, already zero, and only those the
    // sprites are copied into are ever touched before the upload.
    PagePixels clear(static_cast<std::uint8_t*>(
        std::calloc(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 4)));
    if (!clear) {
        Log("Sprite atlas: no memory for a page of " + std::to_string(size) + " pixels across");
        return false;
    }
    if (staging_) {
        staged_[page.texture.get()] = std::move(clear);
    } else {
        SDL_UpdateTexture(page.texture.get(), nullptr, clear.get(), size * 4);
    }
    SDL_SetTextureBlendMode(page.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(page.texture.get(), SDL_ScaleModeNearest);
    pages_.push_back(std::move(page));
    return Place(w, h, pageSize, texture, at);
}

int SdlRenderBackend::PageSize(SDL_Texture* texture) const {
    for (const AtlasPage& page : pages_)
        if (page.texture.get() == texture) return page.size;
    return 0;
}

const SdlRenderBackend::SpriteTexture* SdlRenderBackend::TextureFor(const Sprite& sprite,
                                                                    int pageSize) {
    auto it = textures_.find(sprite.name);
    if (it != textures_.end() && it->second.src.w == sprite.width &&
        it->second.src.h == sprite.height)
        return &it->second;
    if (sprite.width <= 0 || sprite.height <= 0 ||
        sprite.pixels.size() != static_cast<std::size_t>(sprite.width * sprite.height * 4))
        return nullptr;
    SpriteTexture t;
    if (!Place(sprite.width, sprite.height, pageSize, &t.texture, &t.src)) {
        // Too big for any page: a texture of its own.
        t.own.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                      sprite.width, sprite.height));
        if (!t.own) {
            Log("Sprite " + sprite.name + ": no texture: " + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(t.own.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.own.get(), SDL_ScaleModeNearest);
        t.texture = t.own.get();
        t.src = {0, 0, sprite.width, sprite.height};
    }
    if (auto page = staged_.find(t.texture); page != staged_.end()) {
        const std::size_t pitch = static_cast<std::size_t>(PageSize(t.texture)) * 4;
        const std::size_t row = static_cast<std::size_t>(sprite.width) * 4;
        for (int y = 0; y < sprite.height; ++y)
            std::memcpy(page->second.get() + static_cast<std::size_t>(t.src.y + y) * pitch +
                            static_cast<std::size_t>(t.src.x) * 4,
                        sprite.pixels.data() + static_cast<std::size_t>(y) * row, row);
    } else {
        SDL_UpdateTexture(t.texture, &t.src, sprite.pixels.data(), sprite.width * 4);
    }
    SpriteTexture& kept = textures_[sprite.name];
    kept = std::move(t);
    return &kept;
}

void SdlRenderBackend::DrawSprite(const Sprite& sprite, const DrawItem& item) {
    // Wholly transparent (a fade at its start, a canvas group at 0): it would change no pixel,
    // and uploading it or drawing it still costs (a new texture, a program compiled for it).
    if (Invisible(item)) return;
    const SpriteTexture* texture = TextureFor(sprite);
    if (!texture) return;
    const SDL_FRect dst = ToSdl(item.screenRect);
    // Nothing of it can show: skip the work (the list still holds everything shown).
    const float reach = std::max(dst.w, dst.h) * 1.5f;  // a turned sprite may reach further
    if (dst.x > static_cast<float>(viewport_.w) + reach || dst.x + dst.w < -reach ||
        dst.y > static_cast<float>(viewport_.h) + reach || dst.y + dst.h < -reach)
        return;
    if (item.clip) {
        const SDL_FRect c = ToSdl(*item.clip);
        const int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
        const SDL_Rect clip{x0, y0, static_cast<int>(std::ceil(c.x + c.w)) - x0,
                            static_cast<int>(std::ceil(c.y + c.h)) - y0};
        if (clip.w <= 0 || clip.h <= 0) return;
        SDL_RenderSetClipRect(renderer_, &clip);
    }
    if (item.material == GLITCH) {
        DrawGlitch(*texture, sprite, item, dst);
    } else {
        DrawPlain(*texture, item, dst);
    }
    if (item.clip) SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderBackend::DrawPlain(const SpriteTexture& t, const DrawItem& item,
                                 const SDL_FRect& dst) {
    SDL_Texture* texture = t.texture;
    SDL_SetTextureColorMod(texture, Channel(item.color.r), Channel(item.color.g),
                           Channel(item.color.b));
    SDL_SetTextureAlphaMod(texture, Channel(item.color.a));
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (item.rotation == 0 && !item.flipX && !item.flipY) {
        SDL_RenderCopyF(renderer_, texture, &t.src, &dst);
        return;
    }
    // SDL turns clockwise on a y-down screen: the same turn as counter-clockwise with y up.
    SDL_FPoint centre{item.pivot.x * dst.w, (1 - item.pivot.y) * dst.h};
    SDL_RenderCopyExF(renderer_, texture, &t.src, &dst, -item.rotation, &centre, Flips(item));
}

// The glitch: the picture cut into bands that jump sideways, red and cyan ghosts split off it,
// and a flicker. Drawn from the frame count and the object, so a frame repeats exactly.
void SdlRenderBackend::DrawGlitch(const SpriteTexture& t, const Sprite& sprite,
                                  const DrawItem& item, const SDL_FRect& dst) {
    SDL_Texture* texture = t.texture;
    Dice dice(Mix(frames_) ^ HashName(item.object) ^ HashName(sprite.name));
    float alpha = item.color.a * (0.55f + 0.45f * dice.Next());
    if (dice.Next() < 0.1f) alpha *= 0.35f;
    const SDL_RendererFlip flip = Flips(item);
    const SDL_FPoint pivot{item.pivot.x * dst.w, (1 - item.pivot.y) * dst.h};
    const double angle = -item.rotation;

    const int bands = std::clamp(sprite.height / 2, 1, 6);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, Channel(item.color.r), Channel(item.color.g),
                           Channel(item.color.b));
    SDL_SetTextureAlphaMod(texture, Channel(alpha));
    for (int i = 0; i < bands; ++i) {
        const int r0 = i * sprite.height / bands, r1 = (i + 1) * sprite.height / bands;
        if (r1 <= r0) continue;
        const float shift = dice.Next() < 0.5f ? (dice.Next() * 2 - 1) * 0.2f * dst.w : 0.0f;
        const float top = dst.h * static_cast<float>(r0) / static_cast<float>(sprite.height);
        const float bottom = dst.h * static_cast<float>(r1) / static_cast<float>(sprite.height);
        // A mirrored picture shows its bottom rows in its top band.
        const int srcTop = item.flipY ? sprite.height - r1 : r0;
        SDL_Rect src{t.src.x, t.src.y + srcTop, sprite.width, r1 - r0};
        SDL_FRect band{dst.x + shift, dst.y + top, dst.w, bottom - top};
        SDL_FPoint centre{pivot.x - shift, pivot.y - top};
        SDL_RenderCopyExF(renderer_, texture, &src, &band, angle, &centre, flip);
    }

    // The colour split: additive ghosts either side, further apart on a bad frame.
    const float split = std::max(1.0f, dst.w * (0.03f + 0.05f * dice.Next()));
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_ADD);
    SDL_SetTextureAlphaMod(texture, Channel(alpha * 0.45f));
    const struct {
        float dx;
        Uint8 r, g, b;
    } ghosts[] = {{split, 255, 0, 0}, {-split, 0, 255, 255}};
    for (const auto& g : ghosts) {
        SDL_SetTextureColorMod(texture, g.r, g.g, g.b);
        SDL_FRect at{dst.x + g.dx, dst.y, dst.w, dst.h};
        SDL_RenderCopyExF(renderer_, texture, &t.src, &at, angle, &pivot, flip);
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
}

void SdlRenderBackend::DrawRect(const DrawItem& item) {
    if (Invisible(item)) return;
    SetDrawColor(renderer_, item.color);
    const SDL_FRect r = ToSdl(item.screenRect);
    if (item.filled) {
        SDL_RenderFillRectF(renderer_, &r);
    } else {
        SDL_RenderDrawRectF(renderer_, &r);
    }
}

void SdlRenderBackend::DrawText(const DrawItem& item) {
    // Not even laid out or rendered: the warning's words wait at 0 before they fade in.
    if (Invisible(item)) return;
    text_->Draw(item, viewport_.h);
}

void SdlRenderBackend::DrawLine(const DrawItem& item) {
    if (Invisible(item)) return;
    SetDrawColor(renderer_, item.color);
    const float h = static_cast<float>(viewport_.h);
    SDL_RenderDrawLineF(renderer_, item.from.x, h - item.from.y, item.to.x, h - item.to.y);
}

void SdlRenderBackend::DrawLighting(const LightingFrame& lighting) {
    lighting_->Paint(lighting, viewport_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderBackend::TargetsLost() {
    lighting_->Forget();
}

void SdlRenderBackend::Prepare(const std::vector<const Sprite*>& sprites, int width, int height) {
    // One page big enough for them all (with room for shelves not packing tight), so the whole
    // library is one texture.
    long long area = 0;
    for (const Sprite* s : sprites)
        if (s && !textures_.count(s->name))
            area += static_cast<long long>(s->width + 2 * ATLAS_PADDING) *
                    (s->height + 2 * ATLAS_PADDING);
    int size = ATLAS_MIN;
    while (size < maxTexture_ && static_cast<long long>(size) * size < area * 3 / 2) size *= 2;
    // Tallest first packs shelves tighter.
    std::vector<const Sprite*> order;
    for (const Sprite* s : sprites)
        if (s) order.push_back(s);
    std::stable_sort(order.begin(), order.end(),
                     [](const Sprite* a, const Sprite* b) { return a->height > b->height; });
    staging_ = true;
    for (const Sprite* s : order) TextureFor(*s, size);
    staging_ = false;
    for (auto& [texture, pixels] : staged_)
        SDL_UpdateTexture(texture, nullptr, pixels.get(), PageSize(texture) * 4);
    staged_.clear();
    lighting_->Prepare(width, height);
}

void SdlRenderBackend::EndFrame() {
    if (present_) SDL_RenderPresent(renderer_);
}

}  // namespace engine
