/*
 * Drives MovingObject in a small physics world at 60 frames a second. Each test starts a walker on
 * tile (6, 6), puts blocks in its way, asks for a move and steps frames until it has played out.
 * The outcome is then read from the body's position, the list of reported hits and the movement
 * history.
 */
#include <gtest/gtest.h>

#include "actors/MovingObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/Physics2D.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// A mover that writes down what it ran into.
class Walker : public game::MovingObject {
public:
    // Reports pile up in order, so a test that goes on after a hit has to clear them first.
    std::vector<std::string> hits;
    void OnCantMove(GameObject* hitObject) override {
        hits.push_back(hitObject ? hitObject->name : "?");
    }
};

class Movement : public ::testing::Test {
protected:
    void SetUp() override {
        world.frameTime = 1.0f / 60.0f;
        mover = MakeWalker("Walker", {6, 6});
    }

    // The 0.9 box stays inside its one-unit tile, with 0.05 to spare on each side. The three masks
    // cover different layers, so a test picks the cast that will hit by the layer of its block.
    Walker* MakeWalker(const char* name, Vec2 at) {
        GameObject* o = world.CreateObject(name);
        o->tag = "Enemy";
        o->SetPosition(at);
        o->AddComponent<BoxCollider2D>()->size = {0.9f, 0.9f};
        o->AddComponent<Rigidbody2D>();
        auto* w = o->AddComponent<Walker>();
        w->blockingLayer.value = LayerMask::GetMask({"BlockingLayer"});
        w->furnatureLayer.value = LayerMask::GetMask({"GhostBlockingLayer"});
        w->ghostLayer.value = LayerMask::GetMask({"Units"});
        return w;
    }
    GameObject* Block(const char* name, Vec2 at, const char* layer, const char* tag = "Untagged") {
        GameObject* o = world.CreateObject(name);
        o->SetPosition(at);
        o->layer = LayerMask::NameToLayer(layer);
        o->tag = tag;
        o->AddComponent<BoxCollider2D>();
        return o;
    }
    // The limit of 120 frames is 2 s, far more than a step takes, so a mover that never stops ends
    // the loop instead of hanging the run.
    int FramesUntilStill(int limit = 120) {
        int frames = 0;
        while (mover->isMoving && frames < limit) {
            world.StepFrames(1);
            ++frames;
        }
        return frames;
    }

    World world{testing_support::EngineTestAssets()};
    Walker* mover = nullptr;
};

TEST_F(Movement, AStepTakesASixthOfASecondAndSnapsOntoTheTile) {
    world.StepFrames(1);
    ASSERT_TRUE(mover->AttemptMove(1, 0));
    EXPECT_TRUE(mover->isMoving);
    int frames = FramesUntilStill();
    // One tile at speed 6 is 1/6 s, or 10 frames; the range leaves some play around that.
    EXPECT_GE(frames, 8);
    EXPECT_LE(frames, 11) << "about 1/6 s at speed 6";
    EXPECT_EQ(mover->gameObject().Position(), Vec3(7, 6, 0));
    EXPECT_EQ(mover->rb2D->velocity, Vec2(0, 0));
    EXPECT_EQ(mover->movement_history, (std::vector<Vec2>{{7, 6}}));
    EXPECT_EQ(mover->current_movement_history, 1);
}

TEST_F(Movement, StepsIntoWallsFurnitureAndGhostsAreRefusedAndReported) {
    struct Case {
        const char* layer;
        bool blocks;
    };
    // "PassableDoor" is in none of the walker's three masks, which is what lets a body through
    // such a door.
    for (const Case& c : {Case{"BlockingLayer", true}, Case{"GhostBlockingLayer", true},
                          Case{"Units", true}, Case{"PassableDoor", false}}) {
        GameObject* thing = Block(c.layer, {6, 7}, c.layer);
        mover->hits.clear();
        bool result = mover->AttemptMove(0, 1);
        EXPECT_EQ(result, !c.blocks) << c.layer;
        EXPECT_EQ(mover->isMoving, !c.blocks) << c.layer;
        if (c.blocks) {
            EXPECT_EQ(mover->hits, (std::vector<std::string>{c.layer}));
        } else {
            FramesUntilStill();
            // The one step that succeeds is undone, so the walker is back on (6, 6) for the check
            // at the end.
            mover->ForceMoveParallel({6, 6});
            world.StepFrames(3);
        }
        world.Destroy(thing);
        // Gives the destroyed block a frame to go before the next case puts its own on the same
        // tile.
        world.StepFrames(1);
    }
    EXPECT_EQ(mover->gameObject().Position(), Vec3(6, 6, 0));
}

TEST_F(Movement, WhileMovingOnlyTheBlockingCastRuns) {
    ASSERT_TRUE(mover->AttemptMove(1, 0));
    world.StepFrames(2);  // between tiles now
    // Placed on the tile he is already stepping to, on a layer that would have refused the step at
    // its start.
    Block("Crate", {7, 6}, "GhostBlockingLayer");
    EXPECT_TRUE(mover->AttemptMove(1, 0)) << "busy but clear: true, and no second step";
    EXPECT_TRUE(mover->hits.empty()) << "the furniture cast is skipped off the grid";
    Block("Wall", {7, 6}, "BlockingLayer");
    EXPECT_FALSE(mover->AttemptMove(1, 0));
    EXPECT_EQ(mover->hits, (std::vector<std::string>{"Wall"}));
    // The refused attempt does not cancel the step under way, which still finishes and is the
    // single entry in the history.
    FramesUntilStill();
    EXPECT_EQ(mover->current_movement_history, 1);
}

TEST_F(Movement, NoClipWalksThroughWallsButNotThePlayer) {
    // Same layer as the wall below; the "Player" tag alone makes this one block.
    Block("Mark", {6, 7}, "BlockingLayer", "Player");
    mover->AttemptMoveNoClip<Walker>(0, 1);
    EXPECT_FALSE(mover->isMoving);
    EXPECT_EQ(mover->hits, (std::vector<std::string>{"Mark"}));

    mover->hits.clear();
    Block("Wall", {7, 6}, "BlockingLayer");
    mover->AttemptMoveNoClip<Walker>(1, 0);
    EXPECT_TRUE(mover->isMoving);
    EXPECT_EQ(mover->hits, (std::vector<std::string>{"Wall"})) << "the wall is still reported";
    FramesUntilStill();
    EXPECT_EQ(mover->gameObject().Position(), Vec3(7, 6, 0));

    mover->hits.clear();
    mover->AttemptMoveNoClipNoAttack<Walker>(0, -1);
    EXPECT_TRUE(mover->isMoving);
    EXPECT_TRUE(mover->hits.empty()) << "the quiet variant never reports";
}

TEST_F(Movement, ForceMoveArrivesThenReportsWhatWasOnTheWay) {
    // Halfway between (6, 6) and (10, 6): a forced move goes through it and reports it.
    Block("Wall", {8, 6}, "BlockingLayer");
    mover->ForceMoveParallel({10, 6});
    EXPECT_TRUE(mover->isForceMoving);
    world.StepFrames(2);
    EXPECT_FALSE(mover->isForceMoving);
    EXPECT_EQ(mover->BodyPosition(), Vec2(10, 6));
    EXPECT_EQ(mover->hits, (std::vector<std::string>{"Wall"}));
    EXPECT_EQ(mover->movement_history.back(), Vec2(10, 6));
    // A walker left with its collider off would be missed by later casts.
    EXPECT_TRUE(mover->boxCollider->Enabled());
}

TEST_F(Movement, StopMovingHaltsMidStepAndForGood) {
    LogCapture log;
    ASSERT_TRUE(mover->AttemptMove(1, 0));
    world.StepFrames(3);
    mover->stopMoving = true;
    // Three frames at speed 6 are about 0.3 of a tile, so the stop falls well inside the step.
    world.StepFrames(2);
    EXPECT_TRUE(log.Contains("EnemyStopping Movement Early"));
    EXPECT_TRUE(mover->isMoving) << "a halted step stays 'moving'";
    Vec2 where = mover->BodyPosition();
    EXPECT_GT(where.x, 6);
    EXPECT_LT(where.x, 7);
    // An unfinished step leaves no trace in the history.
    EXPECT_EQ(mover->current_movement_history, 0);
    EXPECT_TRUE(mover->movement_history.empty());
    GameObject* hit = nullptr;
    // Both ways of moving are tried after the stop, and neither may shift the body.
    EXPECT_FALSE(mover->Move(0, 1, hit));
    mover->ForceMoveParallel({0, 0});
    world.StepFrames(3);
    EXPECT_EQ(mover->BodyPosition(), where);
}

TEST_F(Movement, AStopAtAnyFrameOfAStepLeavesTheBodyStanding) {
    // Whichever frame the stop comes in, the last one of the step included, the body stands
    // where it was stopped and never moves on.
    for (int frames = 1; frames <= 12; ++frames) {
        // Each walker gets a row of its own, from y = 12 to y = 34, so none meets another. A step
        // lasts about 10 frames, so stops after 1 to 12 frames fall before, around and after its
        // end.
        Walker* w = MakeWalker("Stopped", {6, 10 + 2.0f * static_cast<float>(frames)});
        world.StepFrames(1);
        ASSERT_TRUE(w->AttemptMove(1, 0));
        world.StepFrames(frames);
        w->stopMoving = true;
        world.StepFrames(2);
        // Read two frames after the flag, once the stop has had time to act; the 30 frames that
        // follow would be enough for three more steps.
        const Vec2 where = w->BodyPosition();
        world.StepFrames(30);
        EXPECT_EQ(w->BodyPosition(), where) << "stopped after " << frames << " frames";
        EXPECT_LE(where.x, 7.0f) << "stopped after " << frames << " frames";
        EXPECT_EQ(w->rb2D->velocity, Vec2(0, 0)) << "stopped after " << frames << " frames";
        world.Destroy(&w->gameObject());
    }
}

TEST_F(Movement, HistoryCountsCompletedMovesOnly) {
    const int steps[][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    for (auto& s : steps) {
        ASSERT_TRUE(mover->AttemptMove(s[0], s[1]));
        // Needed between steps, since an attempt made while moving returns true without starting
        // another.
        FramesUntilStill();
    }
    mover->ForceMoveParallel({3, 3});
    world.StepFrames(3);
    EXPECT_EQ(mover->current_movement_history, 6);
    EXPECT_EQ(mover->movement_history.size(), 6u);
    // From (6, 6) the steps end on (7, 6), (7, 7), (6, 7), (6, 6) and (7, 6), so index 4 is the
    // fifth step and the forced move is the sixth entry.
    EXPECT_EQ(mover->movement_history[4], Vec2(7, 6));
}

TEST_F(Movement, AStepFromBetweenTilesIsRefused) {
    // Nothing stands in the way, so being off the grid is the sole reason for the refusal.
    mover->rb2D->SetPosition({6.5f, 6});
    GameObject* hit = nullptr;
    EXPECT_FALSE(mover->Move(1, 0, hit));
    EXPECT_FALSE(mover->isMoving);
}

}  // namespace
