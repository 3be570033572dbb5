// A box collider: a tile, a wall, a piece of furniture, a door's area. Its world box is the
// bounds of the local box carried through the object's transform (position, scale, rotation),
// which is exact for rotations by multiples of 90 degrees, the only ones tiles use.
#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() : Collider2D(Shape::Box) {}

    Vec2 size{1, 1};  // local units, before the object's scale

    // The box in world space (the same as Bounds()).
    Bounds2D WorldBox() const { return Bounds(); }
    bool OverlapPoint(Vec2 point) const override { return Bounds().Contains(point); }

protected:
    bool LocalShapeChanged() const override { return size != builtSize_; }
    Bounds2D RebuildWorldShape() const override;

private:
    mutable Vec2 builtSize_{};
};

}  // namespace engine
