// Keeps the UI elements of a canvas over a point of the world: the canvas sits on an object that
// moves with a character (the player's speech line), and each frame its children are placed on
// the screen where that object's position, plus `offset`, is seen by the main camera. Screen
// canvases have no world placement of their own, so this is how a thought follows a head.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace game {

class CanvasFollow : public engine::Component {
public:
    engine::Vec2 offset;  // world units from this object's position

    void Start() override { Place(); }
    void Update() override { Place(); }
    // Moves every direct child that has a RectTransform; a no-op without a camera or canvas.
    void Place();
};

}  // namespace game
