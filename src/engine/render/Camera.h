// The orthographic camera the world is seen through. It looks down +z at the x/y plane from its
// object's position (its rotation is not used). Screen points are pixels of World::screen with
// the origin at the bottom left, as touches and the mouse report them.
#pragma once

#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Rect.h"

namespace engine {

// A half-line from `origin` along `direction` (of length 1).
struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    // Half the visible height, in world units.
    float orthographicSize = 5;
    // When above 0, the camera shows this many units across on any screen and works out its
    // height from the aspect: 16 shows 16 tiles across and, on a 16:9 screen, 9 tiles high.
    // `orthographicSize` is then not used.
    float fitWidth = 0;
    Color backgroundColor{0, 0, 0, 1};  // what the frame is cleared to
    // How dark the world is where no Light2D reaches: 0 draws it as it is, 1 black. The UI is
    // never darkened.
    float darkness = 0;
    // World rectangle the lights are kept inside (the room on show), so that no light spills on
    // what lies beyond its walls; none lets them reach anywhere.
    std::optional<Rect> lightBounds;

    // Width over height of the screen.
    float Aspect() const;
    // Half the visible height actually used, after `fitWidth`.
    float Size() const;
    // Screen pixels per world unit.
    float PixelsPerUnit() const;
    // The world rectangle on screen.
    Rect VisibleWorldRect() const;

    // z of the result is the distance in front of the camera (world z minus camera z).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // z of `screen` is the distance in front of the camera; the result is at camera z plus it.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // Orthographic: starts on the camera's plane under the screen point and points into the
    // scene (+z).
    Ray ScreenPointToRay(Vec2 screen) const;
    Rect WorldToScreenRect(const Rect& world) const;

    // The camera on the object tagged "MainCamera", else the first shown camera; null when
    // there is none.
    static Camera* Main(World& world);

    static void Register();
};

}  // namespace engine
