/*
 * Computes a box collider's world bounds from its four transformed corners when the base class
 * finds the cached shape stale.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/GameObject.h"

namespace engine {

Bounds2D BoxCollider2D::RebuildWorldShape() const {
    builtSize_ = size;
    const GameObject& o = gameObject();
    const Vec2 half = size * 0.5f;
    Vec2 first = o.TransformPoint(offset - half).XY();
    // Starts from a real corner, since a default box would pull in the origin.
    Bounds2D box{first, first};
    box.Encapsulate(o.TransformPoint(Vec2{offset.x + half.x, offset.y - half.y}).XY());
    box.Encapsulate(o.TransformPoint(Vec2{offset.x - half.x, offset.y + half.y}).XY());
    box.Encapsulate(o.TransformPoint(offset + half).XY());
    return box;
}

}  // namespace engine
