// An axis-aligned rectangle, used both in world units (sprite bounds, the camera's view) and in
// screen pixels (what the backend draws into; origin at the bottom left, y up).
#pragma once

#include <algorithm>

#include "engine/Math.h"

namespace engine {

struct Rect {
    Vec2 min;
    Vec2 max;

    static constexpr Rect FromMinSize(Vec2 min, Vec2 size) { return {min, min + size}; }
    static constexpr Rect FromCenterSize(Vec2 center, Vec2 size) {
        return {center - size * 0.5f, center + size * 0.5f};
    }

    constexpr float Width() const { return max.x - min.x; }
    constexpr float Height() const { return max.y - min.y; }
    constexpr Vec2 Size() const { return max - min; }
    constexpr Vec2 Center() const { return (min + max) * 0.5f; }
    // Half-open, so two rectangles that share an edge never both claim a point on it.
    constexpr bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y;
    }
    constexpr bool Overlaps(const Rect& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
    constexpr Rect Offset(Vec2 d) const { return {min + d, max + d}; }
    // The smallest rectangle holding both.
    Rect Encapsulate(Vec2 p) const {
        return {{std::min(min.x, p.x), std::min(min.y, p.y)},
                {std::max(max.x, p.x), std::max(max.y, p.y)}};
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
