// The root of a UI: a screen-space overlay drawn over the world. It is laid out at a reference
// resolution and scaled to the screen, keeping its aspect:
//   scale = (screen.width / ref.x)^(1 - match) * (screen.height / ref.y)^match
// so match 1 (the default) keeps the canvas as tall as the reference (a wider phone shows more
// room at the sides, and nothing falls off the top or bottom), and match 0 keeps it as wide.
// The canvas's rectangle is the whole screen in canvas units: screen size / scale.
//
// Canvases draw after the world, lower sortingOrder first (then creation order); the elements of
// one canvas draw in hierarchy order, each object before its children, so later siblings cover
// earlier ones. A Canvas below another canvas counts as a plain element of the outer one.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Rect.h"

namespace engine {

class Canvas : public Component {
public:
    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 1;  // 0 matches width, 1 height, between blends the two
    int sortingOrder = 0;

    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // The canvas's rectangle in canvas units (origin bottom-left).
    Rect CanvasRect() const;

    static void Register();
};

}  // namespace engine
