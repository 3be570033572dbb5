// The shape tests behind the physics queries and trigger contacts, kept apart from the components
// so each rule can be read (and tested) on its own. Two kinds of test live here, on purpose:
//   - casts and point queries use CLOSED shapes: touching a box's edge or corner counts, so a
//     cast that ends on the edge of an occupied tile is blocked by it;
//   - contacts use OPEN shapes shrunk by a slop: only overlap with real area counts, so tiles
//     standing side by side at whole coordinates never touch each other.
#pragma once

#include <algorithm>
#include <optional>

#include "engine/Math.h"

namespace engine {

// An axis-aligned box in world units (tiles).
struct Bounds2D {
    Vec2 min{};
    Vec2 max{};

    Vec2 Center() const { return (min + max) * 0.5f; }
    Vec2 Size() const { return max - min; }
    Vec2 Extents() const { return Size() * 0.5f; }
    // Closed: a point on the edge is inside.
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    // Closed: boxes that share an edge or a corner intersect.
    bool Intersects(const Bounds2D& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
    void Encapsulate(Vec2 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    static Bounds2D Around(Vec2 a, Vec2 b) {
        return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
    }
};

namespace geometry {

// Where a cast first meets something: `t` is the fraction along the cast (0 at its start).
struct CastResult {
    float t = 0;
    Vec2 normal{};  // facing back along the cast; the reverse direction when it starts inside
};

// The first point of the segment a->b inside the closed box; t = 0 when a is inside or on it.
std::optional<CastResult> CastSegmentAgainstBox(Vec2 a, Vec2 b, const Bounds2D& box);

// The first point of a->b on the closed segment c-d (collinear overlaps give their first point).
std::optional<CastResult> CastSegmentAgainstSegment(Vec2 a, Vec2 b, Vec2 c, Vec2 d);

// True when the boxes overlap by more than `slop` along both axes: an overlap with area.
bool BoxesOverlapWithArea(const Bounds2D& a, const Bounds2D& b, float slop);

// True when some part of the segment a-b lies strictly inside the box shrunk by `slop` on every
// side. A segment that runs along an edge, or only grazes a corner, does not pass through the
// interior; one wholly inside does.
bool SegmentPassesThroughBox(Vec2 a, Vec2 b, const Bounds2D& box, float slop);

}  // namespace geometry
}  // namespace engine
