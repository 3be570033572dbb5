// Keeps a window where the player can reach it. A size remembered from a bigger display, or a
// position on a display since unplugged, would open the window partly or wholly off screen
// with no title bar to grab: such a window is pulled onto the nearest display and, if it is
// larger than that display's usable area, shrunk to it. Rectangles count from the top-left.
#pragma once

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/backend/sdl/Letterbox.h"

namespace engine {

inline PixelRect PlaceOnDisplays(PixelRect window, const std::vector<PixelRect>& displays) {
    if (displays.empty() || window.w <= 0 || window.h <= 0) return window;
    auto inside = [&](const PixelRect& d) {
        return window.x >= d.x && window.y >= d.y && window.x + window.w <= d.x + d.w &&
               window.y + window.h <= d.y + d.h;
    };
    for (const PixelRect& d : displays)
        if (inside(d)) return window;
    // The display whose area lies closest to the window's centre (0 when it holds it).
    const long cx = window.x + window.w / 2, cy = window.y + window.h / 2;
    const PixelRect* nearest = &displays.front();
    long best = std::numeric_limits<long>::max();
    for (const PixelRect& d : displays) {
        const long dx = std::max({static_cast<long>(d.x) - cx, 0L, cx - (d.x + d.w - 1L)});
        const long dy = std::max({static_cast<long>(d.y) - cy, 0L, cy - (d.y + d.h - 1L)});
        const long dist = dx * dx + dy * dy;
        if (dist < best) {
            best = dist;
            nearest = &d;
        }
    }
    const PixelRect& d = *nearest;
    PixelRect placed = window;
    placed.w = std::min(window.w, d.w);
    placed.h = std::min(window.h, d.h);
    placed.x = std::clamp(window.x, d.x, d.x + d.w - placed.w);
    placed.y = std::clamp(window.y, d.y, d.y + d.h - placed.h);
    return placed;
}

}  // namespace engine
