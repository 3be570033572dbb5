// An edge collider: an open polyline in the object's local space, carried through its transform
// (rotation included). The player's vision cone is one, its points rewritten every frame. An
// edge has no area: it never holds a point, never touches another edge, and touches a box when
// one of its segments passes through the box's interior.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

void RegisterPhysicsModule();

class EdgeCollider2D : public Collider2D {
public:
    EdgeCollider2D() : Collider2D(Shape::Edge) {}

    const std::vector<Vec2>& Points() const { return points_; }
    // Replaces the polyline; queries and the next fixed step see the new one. Fewer than two
    // points make no segment, and such an edge meets nothing.
    void SetPoints(std::vector<Vec2> points);
    int EdgeCount() const { return points_.size() < 2 ? 0 : static_cast<int>(points_.size() - 1); }

    // The polyline in world space.
    const std::vector<Vec2>& WorldPoints() const;
    bool OverlapPoint(Vec2 /*point*/) const override { return false; }

protected:
    bool LocalShapeChanged() const override { return pointsVersion_ != builtVersion_; }
    Bounds2D RebuildWorldShape() const override;

private:
    friend void RegisterPhysicsModule();  // templates set the points directly

    std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
    std::uint32_t pointsVersion_ = 0;
    mutable std::uint32_t builtVersion_ = 0;
    mutable std::vector<Vec2> worldPoints_;
};

}  // namespace engine
