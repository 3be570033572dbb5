// Keeps the game's view at a sane shape on any window. A window narrower than 4:3 (a phone held
// upright, a tall narrow window) or wider than 21:9 (a stretched ultra-wide window) gets black
// bars; everything between is used whole, since the camera fits its width and the UI canvas
// scales itself. The view is centred; `x`/`y` count from the top-left like SDL's rectangles.
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

inline constexpr float NARROWEST_ASPECT = 4.0f / 3.0f;
inline constexpr float WIDEST_ASPECT = 21.0f / 9.0f;

// The largest centred rectangle of `width` x `height` whose aspect lies within the limits.
inline PixelRect FitAspect(int width, int height, float narrowest = NARROWEST_ASPECT,
                           float widest = WIDEST_ASPECT) {
    if (width <= 0 || height <= 0) return {0, 0, std::max(width, 0), std::max(height, 0)};
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    int w = width, h = height;
    if (aspect > widest) {
        w = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * widest)));
    } else if (aspect < narrowest) {
        h = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) / narrowest)));
    }
    return {(width - w) / 2, (height - h) / 2, w, h};
}

}  // namespace engine
