// The darkness over the world and the lights that cut into it, as one frame hands them to the
// backend: everything in screen pixels (origin at the bottom left, y up, like DrawItem), so a
// backend paints it without knowing the camera. The render system sends it after the world's
// sprites and before debug shapes and the UI, so the UI is never darkened.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Rect.h"

namespace engine {

struct ScreenLight {
    std::string object;   // name of the light's object, for tests and tools
    Vec2 position;        // screen pixels
    float radius = 0;     // screen pixels; the light fades to nothing at this distance
    float intensity = 1;  // 0..1: 1 lifts the darkness fully at the centre
    Color color{1, 1, 1, 1};
    // Full opening of a cone in degrees; 0 (or 360 and more) is a round light.
    float coneAngle = 0;
    // Where a cone points, degrees counter-clockwise from +x on screen.
    float direction = 0;

    bool IsCone() const { return coneAngle > 0 && coneAngle < 360; }
};

struct LightingFrame {
    // 0 leaves the world as drawn; 1 is black wherever no light reaches.
    float darkness = 0;
    std::vector<ScreenLight> lights;
    // Screen pixels the lights may reach (the room on show); outside it the darkness stays
    // whole. None: lights reach anywhere.
    std::optional<Rect> clip;
};

}  // namespace engine
