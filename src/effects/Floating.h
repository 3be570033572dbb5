// An object that drifts around a small square, one FloatIncrement a step: Up moves it along +x,
// Left +y, Down -x, Right -y (the names are the game's own and do not match the axes), turning
// to the next direction once the distance walked exceeds FloatDistance. With the defaults it
// steps 0.1 a second and turns after ten steps (ten float additions of 0.1 already exceed 1).
//
// FloatingUI is the same for a UI element: it moves the element's anchored position (canvas
// units), since a UI element's own transform takes no part in its layout.
#pragma once

#include "effects/IntervalEffect.h"

namespace game {

class Floating : public IntervalEffect {
public:
    enum class Direction { Up = 0, Left = 1, Down = 2, Right = 3 };

    float FloatDistance = 1;
    float FloatIncrement = 0.1f;
    Direction currentDirection = Direction::Up;
    float currentDistance = 0;

protected:
    void Step() override;
    // Moves the object by `by`.
    virtual void Move(float dx, float dy);
};

class FloatingUI : public Floating {
protected:
    void Move(float dx, float dy) override;
};

}  // namespace game
