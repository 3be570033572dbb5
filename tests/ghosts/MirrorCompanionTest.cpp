// Emma, Mark's companion, on his template: hidden until the haunting is over or the opening
// cut-scene calls her, her pulse, her drifts as he turns, hiding with him, running away in the
// cut-scene and leaving him at the exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Trace.h"
#include "ghosts/GhostKit.h"
#include "ghosts/PushingMirrorGhost.h"

using engine::GameObject;
using engine::KeyCode;
using engine::Vec2;
using engine::Vec3;
using game::PushingMirrorGhost;

namespace {

// Drives Emma through the controller's flags and her own methods, then steps frames and reads her
// opacity, destination and local position. She is a child of Mark, so her drifts are offsets from
// him and go with him when he walks. Two things bring her out: both haunted ghosts being dead, or
// the opening cut-scene running. Tests that need her hidden leave those flags alone, and the
// others set them before stepping the world.
class Companion : public player_kit::Stage {
protected:
    void SetUp() override {
        // The base set-up has to run first, because the controller used on the next line belongs
        // to the stage.
        Stage::SetUp();
        gm->doingSetup = false;
        mark = MakePlayer();
        // A fatal failure during set-up keeps the test body from running, so the tests can use
        // these pointers without checking them again.
        ASSERT_NE(mark, nullptr);
        GameObject* child = mark->gameObject().FindChild("Emma");
        ASSERT_NE(child, nullptr);
        emma = child->GetComponent<PushingMirrorGhost>();
        ASSERT_NE(emma, nullptr);
        sprite = child->GetComponent<engine::SpriteRenderer>();
    }
    Vec3 Local() const { return emma->gameObject().LocalPosition(); }
    // The lowest and highest opacity over some seconds.
    std::pair<float, float> Range(double seconds) {
        // The extremes start at the wrong ends, so the first frame replaces both. A span shorter
        // than one frame would return them unchanged, as 1 and 0.
        float lo = 1, hi = 0;
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            world->StepFrames(1);
            lo = std::min(lo, sprite->color.a);
            hi = std::max(hi, sprite->color.a);
        }
        return {lo, hi};
    }
    void BothHauntedGhostsDead() {
        gm->isBedroomGhostDead = true;
        gm->isBathroomGhostDead = true;
    }

    game::Player* mark = nullptr;
    PushingMirrorGhost* emma = nullptr;
    engine::SpriteRenderer* sprite = nullptr;
};

TEST_F(Companion, MarkKnowsHerAndSheStaysHiddenUntilTheHauntingIsOver) {
    EXPECT_EQ(mark->Emma.Get(), emma);
    EXPECT_FLOAT_EQ(emma->GhostKillThreshold, 0.8f);
    Seconds(3);
    EXPECT_FALSE(sprite->Enabled()) << "both haunted ghosts live";
    gm->isBedroomGhostDead = true;
    Seconds(1);
    EXPECT_FALSE(sprite->Enabled()) << "one is not enough";
    std::vector<std::string> spawns;
    // Installed after she was created but before the second ghost dies, so the event it catches is
    // her appearance and not her creation.
    engine::trace::ScopedSink sink([&spawns](std::string_view e, const engine::Json& f) {
        if (e == "spawn") spawns.push_back(f.at("who").get<std::string>());
    });
    gm->isBathroomGhostDead = true;
    auto [lo, hi] = Range(6);
    EXPECT_TRUE(sprite->Enabled());
    // She pulses within her template's faint bounds and never reaches a threat's solidity.
    EXPECT_LT(lo, emma->minAlpha + 0.05f);
    EXPECT_GT(hi, emma->maxAlpha - 0.05f);
    EXPECT_LT(hi, 0.8f);
    EXPECT_EQ(spawns, (std::vector<std::string>{"Emma"}));
}

TEST_F(Companion, APulseWhoseBoundsReachFullOrNoOpacityStillTurnsAndEnds) {
    // Opacity stops at 1 and at 0: bounds there must not hold a half of the pulse for ever.
    emma->maxAlpha = 1.0f;
    emma->minAlpha = 0.0f;
    emma->secondsBetweenFades = 0.1f;
    BothHauntedGhostsDead();
    bool fadedOut = false, ended = false;
    for (int i = 0; i < 6 * 60 && !ended; ++i) {
        world->StepFrames(1);
        // No pulse is running before the first one starts, so its absence proves nothing until a
        // fade out has been seen. The check runs frame by frame because a new pulse may follow the
        // old one and hide the gap.
        fadedOut = fadedOut || emma->IsFadingOut();
        ended = fadedOut && !emma->IsFadingInAndOut();
    }
    EXPECT_TRUE(fadedOut);
    EXPECT_TRUE(ended);
}

TEST_F(Companion, TheOpeningCutsceneCallsHerOut) {
    gm->isStartingCutscene = true;
    Seconds(0.5);
    EXPECT_TRUE(sprite->Enabled());
    EXPECT_TRUE(emma->IsFadingInAndOut());
    EXPECT_TRUE(emma->isMoving) << "drifting to a side";
}

TEST_F(Companion, EachDriftHasItsOffsetAndDrawingOrder) {
    struct Case {
        const char* operation;
        float x;
        int order;
    };
    // The same Emma runs through the list, so each drift starts where the last one ended. The
    // longest goes from -2 to 2, and the twelve seconds below leave time for it. SnapBack then
    // starts from 2, so arriving at 0 means something.
    for (const Case& c :
         {Case{"MoveLeft", -0.2f, 0}, Case{"MoveRight", 0.2f, 0}, Case{"MoveDown", -0.2f, 0},
          Case{"MoveUp", 0.2f, 2}, Case{"MoveFarLeft", -2, 0}, Case{"MoveFarRight", 2, 0},
          Case{"SnapBack", 0, 0}}) {
        ASSERT_TRUE(emma->CallOperation(c.operation)) << c.operation;
        EXPECT_EQ(emma->destination, Vec3(c.x, 0, 0)) << c.operation;
        EXPECT_EQ(sprite->sortingOrder, c.order) << c.operation;
        Seconds(12);
        EXPECT_FALSE(emma->isMoving) << c.operation;
        // A drift may stop a little short of its destination, hence the tolerance. The height is
        // compared more strictly, since these drifts run along x alone.
        EXPECT_NEAR(Local().x, c.x, 0.032f) << c.operation;
        EXPECT_FLOAT_EQ(Local().y, 0) << c.operation;
    }
}

TEST_F(Companion, ADriftUnderWayFollowsANewDestination) {
    emma->MoveFarLeft();
    Seconds(1);
    ASSERT_TRUE(emma->isMoving);
    // Past -0.2 she is clearly on the long drift to -2. The drift has to read its destination as
    // it goes: one that kept the old value would end at the far left.
    ASSERT_LT(Local().x, -0.2f);
    emma->MoveFarRight();
    Seconds(12);
    EXPECT_NEAR(Local().x, 2, 0.032f);
}

TEST_F(Companion, SheDriftsAsMarkTurns) {
    struct Case {
        KeyCode key;
        float x;
    };
    // Turning right puts her at his left, and so on; down and left both give his left.
    for (const Case& c : {Case{KeyCode::RightArrow, -0.2f}, Case{KeyCode::LeftArrow, 0.2f},
                          Case{KeyCode::UpArrow, 0.2f}, Case{KeyCode::DownArrow, -0.2f}}) {
        Press(c.key);
        // The key is held for a single frame, which is enough for the turn and for her new
        // destination.
        world->StepFrames(1);
        Release(c.key);
        EXPECT_FLOAT_EQ(emma->destination.x, c.x);
        Seconds(0.5);
        // The key press may also have moved Mark, so he is sent back and the next case starts from
        // the same tile.
        mark->ForceMoveParallel(player_kit::START);
        Seconds(0.5);
    }
}

TEST_F(Companion, HiddenWithMarkHerPulseEndsAndWaitsForShow) {
    BothHauntedGhostsDead();
    Seconds(2);
    emma->Hide();
    EXPECT_TRUE(emma->isHiding);
    // The raised speed takes her out of sight quickly. Show has to put the normal speed back, or
    // her next pulse would run at this one.
    EXPECT_FLOAT_EQ(emma->currentFadeSpeed, 100);
    Seconds(3);
    EXPECT_FALSE(emma->IsFadingInAndOut()) << "not restarted while hiding";
    // The fade goes below the lower bound of the pulse, where an ordinary fade out would turn
    // round.
    EXPECT_LT(sprite->color.a, emma->minAlpha);
    emma->Show();
    EXPECT_FLOAT_EQ(emma->currentFadeSpeed, emma->fadeSpeed);
    world->StepFrames(1);
    // The haunting is still over, so one frame after Show is enough for a new pulse to begin.
    EXPECT_TRUE(emma->IsFadingInAndOut());
}

TEST_F(Companion, InTheCutsceneSheRunsAwayAndIsResetAfterIt) {
    gm->isStartingCutscene = true;
    Seconds(1);
    mark->EmmaRunsAway();
    world->StepFrames(1);
    EXPECT_TRUE(emma->isForceFadeOut);
    EXPECT_EQ(emma->destination, Vec3(0, 0, 0)) << "snapped back behind him";
    Seconds(3);
    EXPECT_LE(sprite->color.a, 0.0f) << "faded right out";
    // Unlike a ghost that dies, she stays active at zero opacity, so she can still react when the
    // cut-scene flag drops.
    EXPECT_TRUE(emma->gameObject().ActiveSelf()) << "she stays";
    gm->isStartingCutscene = false;
    world->StepFrames(1);
    auto* animator = emma->gameObject().GetComponent<engine::Animator>();
    EXPECT_FALSE(animator->GetBool("StartingDeath"));
    EXPECT_FALSE(emma->isForceFadeOut);
    // Both haunted ghosts are alive in this test, so with the cut-scene over nothing calls her
    // out.
    EXPECT_FALSE(sprite->Enabled()) << "hidden again until she is called";
    EXPECT_FLOAT_EQ(emma->floatSpeed, 0.5f);
}

TEST_F(Companion, AtTheExitSheLeavesOnlyOnceTheHauntingIsOver) {
    emma->Die();
    EXPECT_EQ(emma->destination, Vec3(0, 0, 0)) << "the haunted ghosts live: nothing";
    BothHauntedGhostsDead();
    std::vector<std::string> flags;
    engine::trace::ScopedSink sink([&flags](std::string_view e, const engine::Json& f) {
        if (e == "flag") flags.push_back(f.dump());
    });
    // The refused call above must leave nothing behind that would block this one. The sink was
    // installed between the two, and the flag is expected once.
    emma->Die();
    EXPECT_EQ(emma->destination, Vec3(-0.5f, 0, 0));
    EXPECT_FLOAT_EQ(emma->floatSpeed, 4);
    EXPECT_EQ(flags, (std::vector<std::string>{R"({"name":"Emma.isDead","value":true})"}));
}

}  // namespace
