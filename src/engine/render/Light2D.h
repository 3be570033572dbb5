// A light that cuts into the camera's darkness (Camera::darkness) around its object: round, or a
// cone when `coneAngle` is set. The torch is a round one whose radius the game changes; the
// player's field of view is a cone turned with `direction`. Lights do nothing while the camera's
// darkness is 0.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Light2D : public Component {
public:
    float radius = 3;         // world units, from the object's position; not scaled by it
    float intensity = 1;      // 0..1
    Color color{1, 1, 1, 1};  // tints what the light reaches; alpha is not used
    float coneAngle = 0;      // degrees, the full opening; 0 is a round light
    // Degrees counter-clockwise from +x, added to the object's own z rotation.
    float direction = 0;

    // Whether the light adds anything this frame (enabled, shown, radius and intensity above 0).
    bool IsLit() const;
    // The direction the cone points in the world, after the object's rotation.
    float WorldDirection() const;

    static void Register();
};

}  // namespace engine
