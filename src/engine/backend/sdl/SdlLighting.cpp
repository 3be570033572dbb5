/*
 * Darkness is a texture that is multiplied over the finished scene: it is cleared to the light
 * that remains, and each light is added on top. Paint drives this. EnsureMap provides a map of the
 * right size, MapHolds tells whether its contents still fit the frame, and Redraw fills it when
 * they do not. When a texture or target fails, available_ goes false and later calls return at
 * once, leaving the scene without darkness. Light positions have y running up, so they are flipped
 * on the way into the map.
 */
#include "engine/backend/sdl/SdlLighting.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Log.h"

namespace engine {
namespace {

constexpr float PI = 3.14159265358979f;
// Degrees a cone's edge takes to fade, at most; narrow cones fade over a share of their width.
constexpr float CONE_EDGE = 12.0f;
// Segments a cone's arc is cut into per 90 degrees.
constexpr int CONE_STEPS = 12;

// Rounds to the nearest step rather than cutting off: 0.5 gives 127.5 and so 128.
Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}

// Brightness at `r` (0 at the centre, 1 at the radius): full in the middle, easing to nothing.
float Falloff(float r) {
    // Past the radius the square would climb again, to 9 at r = 2, so it is cut to 0 here. Inside,
    // r = 0.5 gives 0.75 squared, about 0.56.
    if (r >= 1) return 0;
    const float k = 1 - r * r;
    return k * k;
}

// Exact comparison is enough: the smallest change only costs one more redraw. A field that alters
// how a light is drawn has to be compared here, or the map would go stale.
bool SameLight(const ScreenLight& a, const ScreenLight& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && a.radius == b.radius &&
           a.intensity == b.intensity && a.color.r == b.color.r && a.color.g == b.color.g &&
           a.color.b == b.color.b && a.color.a == b.color.a && a.coneAngle == b.coneAngle &&
           a.direction == b.direction;
}

}  // namespace

SdlLighting::SdlLighting(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !(info.flags & SDL_RENDERER_TARGETTEXTURE)) {
        available_ = false;
        Log("Lighting: this renderer cannot draw into textures; the darkness is left out");
        return;
    }
    // The divisor is how many view pixels one map pixel spans along each axis, so a larger one
    // means fewer pixels to fill.
    if (info.flags & SDL_RENDERER_SOFTWARE) divisor_ = SOFTWARE_MAP_DIVISOR;
    const int n = GRADIENT_SIZE;
    std::vector<Uint32> pixels(static_cast<std::size_t>(n * n));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // The half samples pixel centres, which keeps the disc symmetric: with 4 pixels a
            // side, the first lies at -0.75 and the last at 0.75. Corners are further than 1 from
            // the centre and get alpha 0.
            const float dx = (static_cast<float>(x) + 0.5f) / (n * 0.5f) - 1;
            const float dy = (static_cast<float>(y) + 0.5f) / (n * 0.5f) - 1;
            const Uint32 a = Channel(Falloff(std::sqrt(dx * dx + dy * dy)));
            // The falloff sits in alpha alone, so one white texture can be tinted for every light.
            pixels[static_cast<std::size_t>(y * n + x)] = 0xFFFFFF00u | a;  // RGBA8888: white
        }
    gradient_.reset(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, n, n));
    if (!gradient_) {
        available_ = false;
        Log(std::string("Lighting: no gradient texture: ") + SDL_GetError());
        return;
    }
    SDL_UpdateTexture(gradient_.get(), nullptr, pixels.data(), n * 4);
    // Overlapping lights add up, and a channel stops at full brightness.
    SDL_SetTextureBlendMode(gradient_.get(), SDL_BLENDMODE_ADD);
    SDL_SetTextureScaleMode(gradient_.get(), SDL_ScaleModeLinear);
}

bool SdlLighting::EnsureMap(int width, int height) {
    if (map_ && mapW_ == width && mapH_ == height) return true;
    map_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET,
                                 width, height));
    if (!map_) {
        available_ = false;
        Log(std::string("Lighting: no light map: ") + SDL_GetError());
        return false;
    }
    mapW_ = width;
    mapH_ = height;
    // A new texture has no defined contents, so the record of what was painted must go with the
    // old one.
    painted_.reset();
    // Multiplies the scene by the map: white leaves it as it is and black hides it.
    SDL_SetTextureBlendMode(map_.get(), SDL_BLENDMODE_MOD);
    SDL_SetTextureScaleMode(map_.get(), SDL_ScaleModeLinear);
    return true;
}

void SdlLighting::Prepare(int width, int height) {
    if (!available_ || width <= 0 || height <= 0) return;
    // Rounds up as Paint does, so the map made ahead of time is the one Paint asks for. With a
    // divisor of 4, a width of 10 gives 3.
    EnsureMap(std::max(1, (width + divisor_ - 1) / divisor_),
              std::max(1, (height + divisor_ - 1) / divisor_));
}

void SdlLighting::Paint(const LightingFrame& frame, const SDL_Rect& viewport) {
    // Written as a negated test so that a darkness that is not a number is turned away too.
    if (!available_ || !(frame.darkness > 0) || viewport.w <= 0 || viewport.h <= 0) return;
    const int w = std::max(1, (viewport.w + divisor_ - 1) / divisor_);
    const int h = std::max(1, (viewport.h + divisor_ - 1) / divisor_);
    if (!EnsureMap(w, h)) return;
    if (!MapHolds(frame, viewport)) Redraw(frame, viewport);
    // Redraw can switch the lighting off, and the map then holds nothing fit to show.
    if (!available_) return;
    SDL_RenderSetViewport(renderer_, &viewport);
    // Coordinates count from the viewport's corner, so the rectangle starts at 0, 0 even when the
    // view is set in from the window's edge.
    SDL_Rect whole{0, 0, viewport.w, viewport.h};
    SDL_RenderCopy(renderer_, map_.get(), nullptr, &whole);
}

// Lights are compared place by place, so the same lights in another order count as a change. The
// counts are compared first, which keeps the index within both lists.
bool SdlLighting::MapHolds(const LightingFrame& frame, const SDL_Rect& viewport) const {
    if (!painted_ || painted_->darkness != frame.darkness || viewW_ != viewport.w ||
        viewH_ != viewport.h || painted_->lights.size() != frame.lights.size())
        return false;
    // The room on show bounds the light: a new room is a new map even with the lights as they were.
    if (painted_->clip.has_value() != frame.clip.has_value()) return false;
    if (frame.clip &&
        (painted_->clip->min.x != frame.clip->min.x || painted_->clip->min.y != frame.clip->min.y ||
         painted_->clip->max.x != frame.clip->max.x || painted_->clip->max.y != frame.clip->max.y))
        return false;
    for (std::size_t i = 0; i < frame.lights.size(); ++i)
        if (!SameLight(painted_->lights[i], frame.lights[i])) return false;
    return true;
}

void SdlLighting::Redraw(const LightingFrame& frame, const SDL_Rect& viewport) {
    // Forgotten before drawing starts, so a failure cannot leave a record of a frame the map does
    // not hold.
    painted_.reset();
    if (SDL_SetRenderTarget(renderer_, map_.get()) != 0) {
        available_ = false;
        Log(std::string("Lighting: cannot draw into the light map: ") + SDL_GetError());
        return;
    }
    // A darkness of 0.75 leaves 0.25 of the light, a grey of 64.
    const Uint8 left = Channel(1 - frame.darkness);
    SDL_SetRenderDrawColor(renderer_, left, left, left, 255);
    SDL_RenderClear(renderer_);
    const float viewHeight = static_cast<float>(viewport.h);
    const float vw = static_cast<float>(viewport.w);
    if (frame.clip) {
        // In the map's own pixels, whose y runs down.
        const float d = static_cast<float>(divisor_);
        // Rounded outwards so that map pixels partly inside the room are kept. With a divisor of 4
        // and a view 100 high, a room from y 10 to 50 covers map rows from 12 up to 23, its top
        // edge giving the smaller number.
        const int x0 = static_cast<int>(std::floor(frame.clip->min.x / d));
        const int x1 = static_cast<int>(std::ceil(frame.clip->max.x / d));
        const int y0 = static_cast<int>(std::floor((viewHeight - frame.clip->max.y) / d));
        const int y1 = static_cast<int>(std::ceil((viewHeight - frame.clip->min.y) / d));
        const SDL_Rect clip{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        SDL_RenderSetClipRect(renderer_, &clip);
    }
    for (const ScreenLight& light : frame.lights) {
        if (!(light.radius > 0) || !(light.intensity > 0)) continue;
        // Lights wholly off the view add nothing.
        if (light.position.x + light.radius < 0 || light.position.x - light.radius > vw ||
            light.position.y + light.radius < 0 || light.position.y - light.radius > viewHeight)
            continue;
        if (light.IsCone()) {
            AddCone(light, viewHeight);
        } else {
            AddRound(light, viewHeight);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Drawing goes back to the window; otherwise the map would be copied onto itself and later
    // sprites would land in it.
    SDL_SetRenderTarget(renderer_, nullptr);
    painted_ = frame;
    viewW_ = viewport.w;
    viewH_ = viewport.h;
}

void SdlLighting::AddRound(const ScreenLight& light, float viewHeight) {
    const float d = static_cast<float>(divisor_);
    const float r = light.radius / d;
    // With a divisor of 4 and a view 100 high, a light at 40, 60 with radius 20 has its centre at
    // 10, 10 in the map and fills a square of 10 from 5, 5.
    SDL_FRect dst{light.position.x / d - r, (viewHeight - light.position.y) / d - r, 2 * r, 2 * r};
    SDL_SetTextureColorMod(gradient_.get(), Channel(light.color.r), Channel(light.color.g),
                           Channel(light.color.b));
    SDL_SetTextureAlphaMod(gradient_.get(), Channel(light.intensity));
    SDL_RenderCopyF(renderer_, gradient_.get(), nullptr, &dst);
}

void SdlLighting::AddCone(const ScreenLight& light, float viewHeight) {
    const float d = static_cast<float>(divisor_);
    const float cx = light.position.x / d, cy = (viewHeight - light.position.y) / d;
    const float r = light.radius / d;
    const float half = light.coneAngle * 0.5f;
    // A cone of 60 degrees fades over 12 at each side, one of 20 degrees over 4, so a narrow cone
    // keeps a bright middle.
    const float edge = std::min(CONE_EDGE, half * 0.4f);
    // A cone of 90 degrees gets 12 steps and one of 10 degrees gets 2. Two is the least that puts
    // a vertex on the centre line, as the outermost ones have alpha 0.
    const int steps =
        std::max(2, static_cast<int>(std::ceil(light.coneAngle / 90.0f * CONE_STEPS)));
    // AddRound leaves its tint on the shared texture; here the colour comes from the vertices, so
    // the tint is taken off.
    SDL_SetTextureColorMod(gradient_.get(), 255, 255, 255);
    SDL_SetTextureAlphaMod(gradient_.get(), 255);
    const SDL_Color full{Channel(light.color.r), Channel(light.color.g), Channel(light.color.b),
                         Channel(light.intensity)};

    std::vector<SDL_Vertex> vertices;
    vertices.reserve(static_cast<std::size_t>(steps + 2));
    // The tip samples the middle of the gradient and the arc samples its rim, so the texture
    // supplies the falloff along the beam.
    vertices.push_back({{cx, cy}, full, {0.5f, 0.5f}});
    for (int i = 0; i <= steps; ++i) {
        const float off =
            -half + light.coneAngle * static_cast<float>(i) / static_cast<float>(steps);
        // Screen y runs down in SDL, so counter-clockwise on screen is -sin.
        const float a = (light.direction + off) * PI / 180.0f;
        const float ux = std::cos(a), uy = -std::sin(a);
        SDL_Color c = full;
        const float fromEdge = half - std::fabs(off);
        // Alpha rises evenly from the edge: 3 degrees inside a fade of 12 gives a quarter of the
        // intensity.
        if (edge > 0 && fromEdge < edge) c.a = Channel(light.intensity * fromEdge / edge);
        vertices.push_back({{cx + ux * r, cy + uy * r}, c, {0.5f + 0.5f * ux, 0.5f + 0.5f * uy}});
    }
    std::vector<int> indices;
    indices.reserve(static_cast<std::size_t>(steps * 3));
    // A fan of triangles around the tip. The last one uses index steps + 1, which is the final
    // vertex.
    for (int i = 0; i < steps; ++i) {
        indices.push_back(0);
        indices.push_back(i + 1);
        indices.push_back(i + 2);
    }
    SDL_RenderGeometry(renderer_, gradient_.get(), vertices.data(),
                       static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

}  // namespace engine
