// An object that turns about its z axis: each step adds 120 degrees times the frame's time, so
// it turns in small ticks, once an interval. RotateSpeed is kept for data that names it; the
// turn does not read it.
#pragma once

#include "effects/IntervalEffect.h"

namespace game {

class Rotating : public IntervalEffect {
public:
    float RotateSpeed = 1;

protected:
    void Step() override;
};

}  // namespace game
