// How furniture reads the player's press: a tap (or a two-finger gesture, or a click off the
// phones) classified by screen section against the camera, else the keyboard axes. Shared by the
// hiding places and the two-state pieces, which read it the same way.
#pragma once

#include <optional>
#include <string>

#include "engine/Math.h"
#include "engine/input/Input.h"

namespace engine {
class World;
}

namespace game {

// The order of the values is the one saved and logged elsewhere; keep it.
enum class InteractionDirection { none = 0, up = 1, down = 2, left = 3, right = 4 };

class FurnitureTouch {
public:
    // Half the width and height of the middle section of the screen, in tiles from the camera.
    static constexpr float SECTION_HALF_WIDTH = 3;
    static constexpr float SECTION_HALF_HEIGHT = 1;

    // The world point of this frame's touch, or the zero vector for none. Two fingers that went
    // down together act, while either moves, as one touch halfway between where they went down.
    engine::Vec2 TouchDetection(engine::World& world);

    // The direction pressed this frame, judged against the furniture at `objectPosition`.
    InteractionDirection GetDirection(engine::World& world, engine::Vec2 objectPosition);

    // The direction a touch at `t` means, with the camera at `camera` (logged as it decides).
    static InteractionDirection Classify(engine::Vec2 t, engine::Vec2 camera,
                                         engine::Vec2 objectPosition);

private:
    std::optional<engine::Touch> pinchFinger1, pinchFinger2;
};

}  // namespace game
