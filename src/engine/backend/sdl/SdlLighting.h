// Paints the darkness and its lights over the world. A light map at half the view's size starts
// as the light that is left where no light reaches (1 - darkness, grey), each light adds its
// colour through a soft round gradient (a cone is a fan cut from the same gradient), and the map
// is multiplied over the world. So darkness 0.8 leaves a fifth of the world's brightness in the
// dark, and a full-intensity light shows the world as drawn at its centre, fading out to the
// radius. The smaller map is drawn back with linear filtering, which softens it further.
#pragma once

#include "engine/backend/sdl/SdlHandles.h"
#include "engine/render/Lighting.h"

namespace engine {

class SdlLighting {
public:
    // Light-map pixels are this many view pixels across: half size on a GPU, a quarter on SDL's
    // software renderer, where every pixel of the map costs.
    static constexpr int MAP_DIVISOR = 2;
    static constexpr int SOFTWARE_MAP_DIVISOR = 4;
    static constexpr int GRADIENT_SIZE = 128;

    explicit SdlLighting(SDL_Renderer* renderer);

    // Paints `frame` over the view (`viewport`, as set on the renderer's window target).
    void Paint(const LightingFrame& frame, const SDL_Rect& viewport);
    // Makes the light map for a view of `width` x `height` now, instead of at the first dark
    // frame.
    void Prepare(int width, int height);
    // False when the renderer cannot draw into textures; the world then stays undarkened.
    bool Available() const { return available_; }

private:
    bool EnsureMap(int width, int height);
    void AddRound(const ScreenLight& light, float viewHeight);
    void AddCone(const ScreenLight& light, float viewHeight);

    SDL_Renderer* renderer_;
    TexturePtr gradient_;
    TexturePtr map_;
    int mapW_ = 0, mapH_ = 0;
    int divisor_ = MAP_DIVISOR;
    bool available_ = true;
};

}  // namespace engine
