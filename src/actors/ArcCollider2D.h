// The outline of a fan (or a full circle) around its object, as a list of points for an edge
// collider: every spoke from the arc to the centre and back, and the arc between neighbouring
// spokes. An edge trigger only notices what its lines cross, so covering the inside with spokes
// lets it notice what stands inside the cone too. The player's vision cone is one.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace game {

class ArcCollider2D : public engine::Component {
public:
    float radius = 3;         // world units from the centre to the arc
    int smoothness = 24;      // arc segments; the arc has smoothness + 1 points
    int totalAngle = 360;     // span, degrees
    int offsetRotation = 0;   // start angle, degrees counter-clockwise from +x
    bool pizzaSlice = false;  // close a partial arc through the centre
    engine::Vec2 origin;      // this object's position in its parent, worked out by getPoints
    engine::Vec2 center;      // origin + the offset getPoints was given

    // A fresh outline, 3 x (smoothness + 1) points, plus two centre points for a closed slice
    // that is not a whole turn. Built anew on every call: the cone turns and nothing is cached.
    std::vector<engine::Vec2> getPoints(engine::Vec2 off);
};

}  // namespace game
