// The ghost base on the player's stage: the turn loop driving ghosts, the pause after a move,
// the head start, the touch that hurts Mark, his trail and the saved position.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Trace.h"
#include "ghosts/GhostKit.h"

using engine::Vec2;
using engine::Vec3;
using ghost_kit::MakeGhost;
using ghost_kit::Walker;
using player_kit::START;

namespace {

// Exercises the shared ghost behaviour through a Walker, a small ghost kind whose turn is one step
// sideways followed by a pause. The first test lets the game's turn loop call the ghost, after
// clearing doingSetup. The later ones call its methods directly and read its fields, so no turn
// runs in between. Coroutines and physics advance when the world is stepped, so a test must step
// frames before it reads the end of a pause or of a step.
class EnemyBase : public player_kit::Stage {
protected:
    // Frames until the ghost's pause ends, at the stage's 60 frames a second.
    int FramesOfPause(game::Enemy* g) {
        // Counts from the moment of the call, so it gives 0 when no pause is running. The cap of
        // 600 frames, ten seconds, makes a pause that never ends fail the caller's check instead
        // of hanging the run.
        int frames = 0;
        while (g->isWaitingToMove && frames < 600) {
            world->StepFrames(1);
            ++frames;
        }
        return frames;
    }
};

TEST_F(EnemyBase, TheTurnLoopDrivesAGhostThatRegisteredItself) {
    auto* g = MakeGhost<Walker>(*world, {5, 5});
    ASSERT_EQ(gm->enemies.size(), 1u);
    EXPECT_EQ(gm->enemies[0].Get(), g);
    // MakeGhost does not add the ghost to the list itself, so the entry above came from the ghost.
    // Adding it again must leave one entry, or it would take two turns a frame.
    gm->AddEnemyToList(g);
    EXPECT_EQ(gm->enemies.size(), 1u) << "listed once, one turn a frame";

    gm->doingSetup = false;
    g->waitAfterMove = 0.5f;
    g->StartCoroutine(g->GiveHeadStart());
    Seconds(0.45);
    EXPECT_EQ(g->turns, 0) << "still giving its head start";
    // The clock now stands at 0.45 + 0.8 = 1.25 s. A third turn would come at 1.5 s, and the
    // second step has had a quarter second to finish, so x has gone from 5 to 7.
    Seconds(0.8);  // 1.25 s in: turns at 0.5 s and 1.0 s
    EXPECT_EQ(g->turns, 2) << "a turn, a half-second pause, a turn";
    EXPECT_EQ(g->gameObject().Position(), Vec3(7, 5, 0));
}

TEST_F(EnemyBase, APauseShrinksByItsDecrementAndKeepsTheShrunkValue) {
    auto* g = MakeGhost<Walker>(*world, {5, 5});
    g->waitAfterMove = 1.0f;
    g->minWaitAfterMove = 0.1f;
    // The decrement comes off before the wait: 1.0 - 0.5 = 0.5 s is 30 frames. Next 0.5 - 0.5 = 0
    // is raised to the minimum of 0.1 s, which is 6 frames, and there it stays.
    const int expected[] = {30, 6, 6};  // 0.5 s, then 0.1 s and 0.1 s from then on
    for (int frames : expected) {
        g->StartCoroutine(g->WaitToMove(0.5f));
        // The flag is already up when StartCoroutine returns, with no frame stepped. The turn loop
        // can therefore not slip in a second turn before the pause begins.
        EXPECT_TRUE(g->isWaitingToMove);
        EXPECT_NEAR(FramesOfPause(g), frames, 1);
    }
    EXPECT_FLOAT_EQ(g->waitAfterMove, 0.1f);
}

TEST_F(EnemyBase, TouchingMarkHurtsHimUnlessHeIsChangingRooms) {
    game::Player* mark = MakePlayer();
    ASSERT_NE(mark, nullptr);
    // One tile to Mark's left, so a step of (1, 0) runs straight into him.
    auto* g = MakeGhost<Walker>(*world, START - Vec2{1, 0});
    world->StepFrames(1);

    mark->changingRoom = true;
    EXPECT_FALSE(g->AttemptMove(1, 0));
    EXPECT_EQ(mark->food, 1) << "no damage between rooms";
    EXPECT_FALSE(g->stopMoving);

    mark->changingRoom = false;
    // The move reports false in both halves because Mark blocks it either way. Food and stopMoving
    // are what tell a harmless bump from a hit.
    EXPECT_FALSE(g->AttemptMove(1, 0));
    EXPECT_LE(mark->food, 0);
    EXPECT_TRUE(g->stopMoving);
    auto* sprite = g->gameObject().GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(sprite->sortingLayerName, "Vision");
    EXPECT_EQ(sprite->sortingOrder, 1);
}

TEST_F(EnemyBase, BumpingIntoAnythingButMarkChangesNothing) {
    auto* g = MakeGhost<Walker>(*world, {5, 5});
    Wall({6, 5});
    EXPECT_FALSE(g->AttemptMove(1, 0));
    EXPECT_FALSE(g->stopMoving);
    EXPECT_FALSE(g->isMoving);
}

TEST_F(EnemyBase, TrailQueries) {
    game::Player* mark = MakePlayer();  // stands at (15, 20)
    ASSERT_NE(mark, nullptr);
    auto* g = MakeGhost<Walker>(*world, {24, 20});

    EXPECT_EQ(g->GetNextPosition(), Vec2(0, 0)) << "no trail yet";
    EXPECT_FALSE(g->SetClosestPositionAlongFollow());
    EXPECT_EQ(g->GetLastPosition(), Vec2(0, 0));

    // Near Mark means under 8 tiles on both axes from where he stands.
    mark->movement_history = {{15, 20}, {23, 24}, {25, 16}, {22, 20}};
    mark->current_movement_history = 4;
    // Index 9 lies past the four points. Asking for the next position pulls it back to 3, the last
    // index, and stores that in current_follow.
    g->current_follow = 9;
    EXPECT_EQ(g->GetNextPosition(), Vec2(22, 20)) << "clamped to the newest point";
    EXPECT_EQ(g->current_follow, 3);
    EXPECT_EQ(g->GetLastPosition(), Vec2(22, 20));
    EXPECT_TRUE(g->IsPositionAlongFollow({25, 16}));
    EXPECT_FALSE(g->IsPositionAlongFollow({25, 17}));

    // (23, 24) and (25, 16) are both 5 away and far from Mark: the earlier one wins the tie;
    // (22, 20) is nearer still but near Mark, so it does not count.
    EXPECT_TRUE(g->SetClosestPositionAlongFollow());
    // From (24, 20) both candidates are 1 + 4 = 5 tiles off. Against Mark at (15, 20), (23, 24) is
    // exactly 8 away in x and so counts as far, while (22, 20) is 7 away and counts as near.
    EXPECT_EQ(g->current_follow, 1);

    mark->movement_history = {{16, 20}, {20, 21}, {22, 26}};
    g->current_follow = 2;
    EXPECT_FALSE(g->SetClosestPositionAlongFollow()) << "the whole trail lies near Mark";
    // A failed search also resets the index, here from 2 to 0, instead of leaving the old one.
    EXPECT_EQ(g->current_follow, 0);

    struct Case {
        Vec2 ghost;
        bool close;
    };
    // A distance of 7 on both axes is close, and 8 on one axis is enough to be far. The last case,
    // at -7 and -7, shows that the sign of the distance does not matter.
    for (const Case& c : {Case{{22, 27}, true}, Case{{23, 20}, false}, Case{{15, 12}, false},
                          Case{{8, 13}, true}}) {
        g->gameObject().SetPosition({c.ghost.x, c.ghost.y, 0});
        EXPECT_EQ(g->IsCloseToPlayer(), c.close) << c.ghost.x << ", " << c.ghost.y;
        EXPECT_EQ(g->IsPositionCloseToPlayer(c.ghost), c.close);
    }
}

TEST_F(EnemyBase, TheSavedPositionComesBack) {
    auto* first = MakeGhost<Walker>(*world, {12, 7});
    game::States saved = first->SaveState();
    EXPECT_EQ(saved, (game::States{{"position", "(12.0, 7.0, 0.0)"}}));

    auto* second = MakeGhost<Walker>(*world, {0, 0});
    EXPECT_TRUE(second->LoadState(saved));
    EXPECT_EQ(second->gameObject().Position(), Vec3(12, 7, 0));
    // The physics body has to move along with the object, because steps and collisions start from
    // it.
    EXPECT_EQ(second->BodyPosition(), Vec2(12, 7));
    EXPECT_TRUE(second->LoadState({{"DoorOpen", "True"}})) << "other keys are ignored";

    EXPECT_EQ(game::Enemy::ConvertToVector3("(-3.5, 2.0, 0.0)"), Vec3(-3.5f, 2, 0));
}

TEST_F(EnemyBase, AMalformedSavedPositionIsLoggedAndTheGhostStaysPut) {
    auto* g = MakeGhost<Walker>(*world, {4, 9});
    for (const char* bad :
         {"", "12.0, 7.0, 0.0", "(12.0, 7.0)", "(12.0, 7.0, 0.0, 1.0)", "(a, 7.0, 0.0)",
          "(12.0, 7.0x, 0.0)", "(nan, 7.0, 0.0)", "(1e99, 7.0, 0.0)", "()", "("}) {
        // A fresh capture for each string, so a message logged for an earlier one cannot satisfy
        // the check.
        engine::LogCapture log;
        EXPECT_EQ(game::Enemy::ConvertToVector3(bad), std::nullopt) << bad;
        // A bad position does not make the load fail as a whole: it still returns true and the
        // ghost keeps its place.
        EXPECT_TRUE(g->LoadState({{"position", bad}}));
        EXPECT_EQ(g->gameObject().Position(), Vec3(4, 9, 0)) << bad;
        EXPECT_TRUE(log.Contains("ignoring saved position")) << bad;
    }
}

TEST_F(EnemyBase, HideAndSolidity) {
    auto* g = MakeGhost<Walker>(*world, {4, 9});
    auto* sprite = g->gameObject().GetComponent<engine::SpriteRenderer>();
    EXPECT_TRUE(g->EnemyIsBlockingMovements());
    sprite->color.a = 0.95f;
    EXPECT_FALSE(g->EnemyIsBlockingMovements()) << "only above the threshold";
    g->Hide();
    EXPECT_EQ(sprite->color, engine::Color(1, 1, 1, 0));
}

}  // namespace

namespace {

class NamedWalker : public Walker {
public:
    std::string PrefabName() const override { return "NamedWalker"; }
};

TEST_F(EnemyBase, TheRunTraceHearsOfArrivalStepsAndGoing) {
    std::vector<std::string> events;
    // The sink must be in place before the ghost is made, or its spawn event would be missed. It
    // holds a reference to events, which is declared first and so outlives it.
    engine::trace::ScopedSink sink([&events](std::string_view event, const engine::Json& f) {
        events.push_back(std::string(event) + " " + f.dump());
    });
    auto* g = MakeGhost<NamedWalker>(*world, {5, 5});
    world->StepFrames(1);
    g->AttemptMove(1, 0);
    // Half a second lets the step finish, so the despawn event reports (6, 5) and not a point on
    // the way.
    Seconds(0.5);
    world->Destroy(&g->gameObject());
    world->StepFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{
                          R"(spawn {"who":"NamedWalker","at":[5,5]})",
                          R"(step {"who":"NamedWalker","to":[6,5]})",
                          R"(despawn {"who":"NamedWalker","at":[6,5]})",
                      }));
}

}  // namespace
