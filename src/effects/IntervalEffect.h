// The clock Glowing, Floating, FloatingUI and Rotating share: one step each frame in which the
// game time has reached nextTime, which then moves on by exactly one interval. nextTime starts
// at 0 whenever the object is made, so one made late in a level takes a step every frame until
// it has caught up with the game time; the quick drift that gives is kept on purpose.
#pragma once

#include "engine/Component.h"

namespace game {

class IntervalEffect : public engine::Component {
public:
    float IntervalTime = 1;  // game seconds between steps
    float nextTime = 0;      // game time of the next step

    void Update() final;

protected:
    virtual void Step() = 0;
};

}  // namespace game
