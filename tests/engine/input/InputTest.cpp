/*
 * Feeds keys, touches, mouse buttons and stick positions into a world's Input and checks what a
 * game reads from it. Events are pushed first, a frame step turns them into state, and the reads
 * follow; down and up edges last for one frame. TakeHeldKeys is the exception, as it changes what
 * is read at once, within the current frame.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class InputFrames : public ::testing::Test {
protected:
    World world{testing_support::EngineTestAssets()};
    // Bound from the world, so it must stay declared after it: members are initialised in order of
    // declaration.
    Input& in = Input::Of(world);
};

TEST_F(InputFrames, KeysGoDownHoldAndComeUpOnFrameEdges) {
    in.PressKey(KeyCode::W);
    world.StepFrames(1);
    EXPECT_TRUE(in.GetKeyDown(KeyCode::W));
    EXPECT_TRUE(in.GetKey(KeyCode::W));
    EXPECT_EQ(in.GetAxisRaw("Vertical"), 1);
    world.StepFrames(1);
    EXPECT_FALSE(in.GetKeyDown(KeyCode::W));
    EXPECT_TRUE(in.GetKey(KeyCode::W));
    in.ReleaseKey(KeyCode::W);
    world.StepFrames(1);
    EXPECT_TRUE(in.GetKeyUp(KeyCode::W));
    EXPECT_FALSE(in.GetKey(KeyCode::W));
    // A tap shorter than a frame still reads as down and up in that frame.
    in.PressKey(KeyCode::Escape);
    in.ReleaseKey(KeyCode::Escape);
    world.StepFrames(1);
    EXPECT_TRUE(in.GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(in.GetKeyUp(KeyCode::Escape));
    // Both edges are reported, but the held state is the one at the end of the frame, which is up.
    EXPECT_FALSE(in.GetKey(KeyCode::Escape));
}

TEST_F(InputFrames, AxesFromKeysAndGamepad) {
    struct Case {
        std::vector<KeyCode> keys;
        float pad;
        float horizontal;
    };
    // A and D cancel out to 0. A stick at 0.9 reads as a full 1 and one at -0.2 as nothing, and a
    // held key outweighs the stick: left with 0.9 gives -1.
    for (const Case& c : {Case{{KeyCode::RightArrow}, 0, 1}, Case{{KeyCode::A}, 0, -1},
                          Case{{KeyCode::A, KeyCode::D}, 0, 0}, Case{{}, 0.9f, 1},
                          Case{{}, -0.2f, 0}, Case{{KeyCode::LeftArrow}, 0.9f, -1}}) {
        // Keys from the case before would still be held, so they are released and given a frame to
        // take effect.
        in.ReleaseAll();
        world.StepFrames(1);
        for (KeyCode k : c.keys) in.PressKey(k);
        in.SetGamepadAxes(c.pad, 0);
        world.StepFrames(1);
        EXPECT_EQ(in.GetAxisRaw("Horizontal"), c.horizontal) << "pad " << c.pad;
    }
    // A name that is no axis reads as 0, even though the last case left a key and the stick held.
    EXPECT_EQ(in.GetAxisRaw("Sideways"), 0);
}

TEST_F(InputFrames, TouchPhasesAcrossFrames) {
    in.BeginTouch(1, {10, 20});
    world.StepFrames(1);
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    world.StepFrames(1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    in.MoveTouch(1, {15, 20});
    world.StepFrames(1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.GetTouch(0).deltaPosition, Vec2(5, 0));
    in.BeginTouch(2, {100, 100});
    // The ended touch stays listed for this one frame, so that a reader can see it end; the count
    // is therefore 2.
    in.EndTouch(1, {16, 20});
    world.StepFrames(1);
    ASSERT_EQ(in.TouchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Began);
    world.StepFrames(1);
    EXPECT_EQ(in.TouchCount(), 1);
    // Once the first touch is gone the second moves to index 0. An index holds for one frame only;
    // fingerId is what follows a finger.
    EXPECT_EQ(in.GetTouch(0).fingerId, 2);
}

TEST_F(InputFrames, MouseButtons) {
    in.PressMouse(0, {5, 6});
    world.StepFrames(1);
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    // A mouse button counts as a key here.
    EXPECT_TRUE(in.AnyKeyDown());
    EXPECT_EQ(in.MousePosition(), Vec2(5, 6));
    in.ReleaseMouse(0, {7, 8});
    world.StepFrames(1);
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_FALSE(in.GetMouseButton(0));
    EXPECT_FALSE(in.GetMouseButtonDown(7)) << "an unknown button reads as up";
}

}  // namespace

namespace {

TEST_F(InputFrames, ATakenKeyReadsUpUntilReleasedAndIsFreeAgainAfter) {
    in.PressKey(KeyCode::RightArrow);
    in.SetGamepadAxes(0, 1);
    world.StepFrames(1);
    EXPECT_TRUE(in.AnyKeyboardKeyDown());
    in.TakeHeldKeys();
    EXPECT_FALSE(in.GetKeyDown(KeyCode::RightArrow)) << "later readers in the frame see it taken";
    EXPECT_FALSE(in.AnyKeyboardKeyDown());
    EXPECT_EQ(in.GetAxisRaw("Horizontal"), 0);
    EXPECT_EQ(in.GetAxisRaw("Vertical"), 0) << "the stick held at the time is taken too";
    world.StepFrames(3);
    EXPECT_FALSE(in.GetKey(KeyCode::RightArrow)) << "still held, still taken";
    // The release needs a frame of its own before the next press, since a taken key or stick
    // becomes free only once it is seen at rest.
    in.ReleaseKey(KeyCode::RightArrow);
    in.SetGamepadAxes(0, 0);
    world.StepFrames(1);
    in.PressKey(KeyCode::RightArrow);
    in.SetGamepadAxes(0, 1);
    world.StepFrames(1);
    EXPECT_TRUE(in.GetKeyDown(KeyCode::RightArrow)) << "pressed again, it is the game's";
    EXPECT_EQ(in.GetAxisRaw("Horizontal"), 1);
    EXPECT_EQ(in.GetAxisRaw("Vertical"), 1);
    // Taken in the frame it went down and came up: the next press is not lost.
    in.ReleaseKey(KeyCode::RightArrow);
    world.StepFrames(1);
    in.PressKey(KeyCode::Space);
    in.ReleaseKey(KeyCode::Space);
    world.StepFrames(1);
    // Space is already up, so no later release will come to free it. If taking it waited for one,
    // the next press would be swallowed.
    in.TakeHeldKeys();
    world.StepFrames(1);
    in.PressKey(KeyCode::Space);
    world.StepFrames(1);
    EXPECT_TRUE(in.GetKeyDown(KeyCode::Space));
}

}  // namespace
