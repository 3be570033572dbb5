/*
 * Turns one frame of touch, mouse or axis input into a single direction for a piece of furniture.
 * GetDirection asks TouchDetection for a world point and lets Classify judge it against the camera
 * and the piece; without a point, or without the camera object, it reads the axes instead. The
 * zero vector stands for "no touch" all the way through. The two pinch fingers are remembered in
 * the object between calls, so the same FurnitureTouch has to be asked in the frame they go down
 * and in those that follow.
 */
#include "furniture/FurnitureInput.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/Camera.h"

namespace game {

using engine::Vec2;

namespace {

// Without a main camera this gives the zero vector, which the callers take for no touch at all.
Vec2 ToWorld(engine::World& world, Vec2 screen) {
    engine::Camera* camera = engine::Camera::Main(world);
    return camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 0}).XY() : Vec2{};
}

}  // namespace

Vec2 FurnitureTouch::TouchDetection(engine::World& world) {
    engine::Input& input = engine::Input::Of(world);
    Vec2 point{};
    // Exactly two fingers make a gesture; one finger, or three and more, go through the loop
    // below.
    if (input.TouchCount() == 2) {
        const engine::Touch a = input.GetTouch(0), b = input.GetTouch(1);
        if (a.phase == engine::TouchPhase::Began && b.phase == engine::TouchPhase::Began) {
            pinchFinger1 = a;
            pinchFinger2 = b;
        }
        const bool moving =
            a.phase == engine::TouchPhase::Moved || b.phase == engine::TouchPhase::Moved;
        // Fingers that did not go down together are no gesture: nothing to take the middle of.
        if (moving && pinchFinger1 && pinchFinger2) {
            // These are the stored touches, not the current ones, so moving the fingers does not
            // drag the point along. Starts at (2, 1) and (4, 3) in the world give (3, 2).
            const Vec2 p1 = ToWorld(world, pinchFinger1->position);
            const Vec2 p2 = ToWorld(world, pinchFinger2->position);
            point = Vec2{(p1.x + p2.x) * 0.5f, (p1.y + p2.y) * 0.5f};
        }
    } else {
        // With several touches in these phases the last one in the list wins; a touch in another
        // phase gives no point.
        for (const engine::Touch& t : input.Touches()) {
            if (t.phase == engine::TouchPhase::Began || t.phase == engine::TouchPhase::Moved ||
                t.phase == engine::TouchPhase::Ended)
                point = ToWorld(world, t.position);
        }
    }
    const auto platform = world.app.platform;
    const bool phone = platform == engine::RuntimePlatform::Android ||
                       platform == engine::RuntimePlatform::IPhonePlayer;
    if (point == Vec2{} && !phone && input.GetMouseButtonDown(0))
        point = ToWorld(world, input.MousePosition());
    return point;
}

// The side sections include their edge, while up and down need more than the half height. With the
// camera at (10, 5), a touch at (13, 6) is in the right section and means right; at (13, 6.5) it
// means up.
InteractionDirection FurnitureTouch::Classify(Vec2 t, Vec2 c, Vec2 o) {
    auto upOrDown = [&](InteractionDirection sideways) {
        if (t.y > c.y + SECTION_HALF_HEIGHT) {
            engine::Log("TwoStateObjectInteraction UP");
            return InteractionDirection::up;
        }
        if (t.y < c.y - SECTION_HALF_HEIGHT) {
            engine::Log("TwoStateObjectInteraction DOWN");
            return InteractionDirection::down;
        }
        engine::Log(sideways == InteractionDirection::right ? "TwoStateObjectInteraction RIGHT"
                                                            : "TwoStateObjectInteraction LEFT");
        return sideways;
    };
    if (t.x >= c.x + SECTION_HALF_WIDTH) {
        engine::Log("TwoStateObjectInteraction RIGHT SECTTION");
        return upOrDown(InteractionDirection::right);
    }
    if (t.x <= c.x - SECTION_HALF_WIDTH) {
        engine::Log("TwoStateObjectInteraction LEFT SECTION");
        return upOrDown(InteractionDirection::left);
    }
    engine::Log("TwoStateObjectInteraction MIDDLE SECTION");
    // Half a tile of slack below the piece's centre: a piece against the top wall stands raised
    // into the wall, and a tap on its lower half still means "towards it".
    if (std::fabs(t.x - o.x) < std::fabs(t.y - o.y)) {
        // The axis with the larger offset decides. For a piece at (10, 5), a touch at (10.1, 4.7)
        // is mostly vertical and above 4.5, so it means up; at (10.1, 4.4) it means down.
        if (o.y - 0.5f < t.y) {
            engine::Log("TwoStateObjectInteraction UP");
            return InteractionDirection::up;
        }
        engine::Log("TwoStateObjectInteraction DOWN");
        return InteractionDirection::down;
    }
    // Equal offsets land here too, so a diagonal tap counts as sideways and a tap exactly on the
    // piece's centre counts as left.
    if (o.x < t.x) {
        engine::Log("TwoStateObjectInteraction RIGHT");
        return InteractionDirection::right;
    }
    engine::Log("TwoStateObjectInteraction LEFT");
    return InteractionDirection::left;
}

InteractionDirection FurnitureTouch::GetDirection(engine::World& world, Vec2 objectPosition) {
    int horizontal = 0, vertical = 0;
    const Vec2 t = TouchDetection(world);
    bool fromTouch = false;
    if (t != Vec2{}) {
        if (engine::GameObject* camera = world.Find("Main Camera")) {
            // Set only once the camera object is found, so that a touch which cannot be judged
            // still leaves the axes in use.
            fromTouch = true;
            switch (Classify(t, camera->Position().XY(), objectPosition)) {
                case InteractionDirection::up:
                    vertical = 1;
                    break;
                case InteractionDirection::down:
                    vertical = -1;
                    break;
                case InteractionDirection::right:
                    horizontal = 1;
                    break;
                case InteractionDirection::left:
                    horizontal = -1;
                    break;
                case InteractionDirection::none:
                    break;
            }
        } else {
            engine::Log("Furniture: no object named \"Main Camera\" to read the tap against");
        }
    }
    if (!fromTouch) {
        engine::Input& input = engine::Input::Of(world);
        // The cast cuts towards zero, so an axis at 0.9 counts as not pressed; only a full 1 or -1
        // gives a direction.
        horizontal = static_cast<int>(input.GetAxisRaw("Horizontal"));
        vertical = static_cast<int>(input.GetAxisRaw("Vertical"));
    }
    // Vertical is tested first: with up and right held together the answer is up.
    if (vertical == -1) return InteractionDirection::down;
    if (vertical == 1) return InteractionDirection::up;
    if (horizontal == 1) return InteractionDirection::right;
    if (horizontal == -1) return InteractionDirection::left;
    return InteractionDirection::none;
}

}  // namespace game
