// An outline that swells and shrinks: each step moves the Outline's effect distance on the same
// object by 0.1 on both axes, turning back once either axis passes +-MaxDistance.
#pragma once

#include "effects/IntervalEffect.h"
#include "engine/Ref.h"

namespace engine {
class Outline;
}

namespace game {

class Glowing : public IntervalEffect {
public:
    bool isIncreasing = true;
    float MaxDistance = 8;  // canvas units

    void Awake() override;

protected:
    void Step() override;

private:
    engine::Ref<engine::Outline> outline_;
};

}  // namespace game
