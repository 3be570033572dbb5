/*
 * Carries an edge collider's polyline into world space, rebuilding it only when the points, offset
 * or object transform have changed.
 */
#include "engine/physics/EdgeCollider2D.h"

#include "engine/GameObject.h"

namespace engine {

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    // LocalShapeChanged compares this version; without the bump, Refresh would keep the old shape.
    ++pointsVersion_;
}

const std::vector<Vec2>& EdgeCollider2D::WorldPoints() const {
    Refresh();
    return worldPoints_;
}

Bounds2D EdgeCollider2D::RebuildWorldShape() const {
    builtVersion_ = pointsVersion_;
    const GameObject& o = gameObject();
    worldPoints_.resize(points_.size());
    for (std::size_t i = 0; i < points_.size(); ++i)
        worldPoints_[i] = o.TransformPoint(points_[i] + offset).XY();
    // With no points there is no first element to start from, so the bounds collapse to the
    // object's position.
    if (worldPoints_.empty()) {
        Vec2 at = o.Position().XY();
        return {at, at};
    }
    Bounds2D box{worldPoints_[0], worldPoints_[0]};
    for (Vec2 p : worldPoints_) box.Encapsulate(p);
    return box;
}

}  // namespace engine
