/*
 * Moves the outline's distance up or down by one notch per step, with isIncreasing carrying the
 * direction over to the next step.
 */
#include "effects/Glowing.h"

#include "engine/GameObject.h"
#include "engine/ui/Outline.h"

namespace game {

void Glowing::Awake() {
    outline_ = gameObject().GetComponent<engine::Outline>();
}

void Glowing::Step() {
    if (!outline_) outline_ = gameObject().GetComponent<engine::Outline>();
    if (!outline_) return;
    engine::Vec2 d = outline_->effectDistance;
    if (isIncreasing) {
        d.x += 0.1f;
        d.y += 0.1f;
        // The turn follows the overshoot: the value just past MaxDistance is still written below,
        // and the next step heads back.
        if (d.x > MaxDistance || d.y > MaxDistance) isIncreasing = false;
    } else {
        d.x -= 0.1f;
        d.y -= 0.1f;
        if (d.x < -MaxDistance || d.y < -MaxDistance) isIncreasing = true;
    }
    outline_->effectDistance = d;
}

}  // namespace game
