/*
 * Gates Step by game time, at most once per Update.
 */
#include "effects/IntervalEffect.h"

#include "engine/World.h"

namespace game {

void IntervalEffect::Update() {
    if (GetWorld().time.time < nextTime) return;
    nextTime += IntervalTime;
    Step();
}

}  // namespace game
