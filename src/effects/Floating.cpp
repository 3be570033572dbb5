/*
 * Walks an object around a square, one increment per Step, through a virtual Move that the UI
 * version redirects to the anchored position.
 */
#include "effects/Floating.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

void Floating::Step() {
    switch (currentDirection) {
        case Direction::Up:
            Move(FloatIncrement, 0);
            break;
        case Direction::Left:
            Move(0, FloatIncrement);
            break;
        case Direction::Down:
            Move(-FloatIncrement, 0);
            break;
        case Direction::Right:
            Move(0, -FloatIncrement);
            break;
    }
    currentDistance += FloatIncrement;
    // The comparison is strict: with a distance of 1 and an increment of 0.5 the turn comes after
    // the third step, at 1.5. Resetting to 0 drops the overshoot, so all sides have equal length
    // and the path closes.
    if (currentDistance > FloatDistance) {
        // The remainder takes Right (3) back to Up (0).
        currentDirection = static_cast<Direction>((static_cast<int>(currentDirection) + 1) % 4);
        currentDistance = 0;
    }
}

void Floating::Move(float dx, float dy) {
    engine::Vec3 p = gameObject().Position();
    p.x += dx;
    p.y += dy;
    gameObject().SetPosition(p);
}

void FloatingUI::Move(float dx, float dy) {
    auto* rt = gameObject().GetComponent<engine::RectTransform>();
    // Without a RectTransform the element moves like an ordinary object.
    if (!rt) {
        Floating::Move(dx, dy);
        return;
    }
    rt->anchoredPosition.x += dx;
    rt->anchoredPosition.y += dy;
}

}  // namespace game
