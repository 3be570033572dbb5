// The room ghosts on the player's stage, made from their real templates: the bedroom ghost's
// sleep, checks and hunt; the shower ghost's water and jumps; the followers; the dancer; their
// deaths and the win they add up to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/Torch.h"
#include "engine/Random.h"
#include "engine/Trace.h"
#include "engine/physics/BoxCollider2D.h"
#include "ghosts/GhostDancer.h"
#include "ghosts/GhostFollower.h"
#include "ghosts/GhostKit.h"
#include "ghosts/HauntedBedroomGhost.h"
#include "ghosts/ShowerGhost.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using player_kit::START;

namespace {

// Common fixture for the room ghost tests. It adds helpers to the player's stage for making ghosts
// from their templates, reaching Mark's torch and colliders, laying water and overriding fields.
// Most tests call a ghost's methods or set its timers directly instead of waiting for the game to
// do it, so the state set just before each call matters.
class RoomGhosts : public player_kit::Stage {
protected:
    // Makes the ghost without stepping a frame, so a caller can check what creation alone did. A
    // failed template is only recorded by EXPECT_NE, and a missing component gives null, hence the
    // ASSERT_NE that usually follows in the tests.
    template <class Kind>
    Kind* Spawn(const char* prefab, Vec2 at) {
        GameObject* o = world->Instantiate(std::string("Prefabs\\") + prefab, {at.x, at.y, 0});
        EXPECT_NE(o, nullptr) << prefab;
        return o ? o->GetComponent<Kind>() : nullptr;
    }
    // Finds the torch through Mark's child object named "Torch"; gives null if there is no such
    // child.
    static game::Torch* TorchOf(game::Player* mark) {
        GameObject* t = mark->gameObject().FindChild("Torch");
        return t ? t->GetComponent<game::Torch>() : nullptr;
    }
    // The collider is dereferenced unchecked, so the component's object must have a box collider.
    static engine::BoxCollider2D& BoxOf(engine::Component* c) {
        return *c->gameObject().GetComponent<engine::BoxCollider2D>();
    }
    // Lays water through the ghost's own AddWaterPool and returns the object of the last pool in
    // its list. If the tile is refused because it already holds a pool, that is an older pool, not
    // a new one.
    GameObject* Pool(game::ShowerGhost* g, Vec2 at) {
        g->AddWaterPool({at.x, at.y, 0});
        return g->WaterPools.empty() ? nullptr : g->WaterPools.back().waterPool.Get();
    }
    // Call this before the Spawn it is meant to affect, because a ghost can act on its fields
    // while it is being made. ASSERT_TRUE leaves only this helper when it fails; the calling test
    // goes on.
    void Override(const std::string& assignment) {
        std::string why;
        ASSERT_TRUE(world->AddFieldOverride(assignment, &why)) << why;
    }
};

// ---------------------------------------------------------------- the bedroom ghost

TEST_F(RoomGhosts, TheBedroomGhostZapsTheTorchOffWhileItLivesAndBackOnWhenItGoes) {
    game::Player* mark = MakePlayer();
    game::Torch* torch = TorchOf(mark);
    ASSERT_NE(torch, nullptr);
    torch->TurnOn();
    world->StepFrames(1);
    auto* g = Spawn<game::HauntedBedroomGhost>("BedroomGhost", {10, 20});
    ASSERT_NE(g, nullptr);
    // No frame has run since Spawn, so the torch goes out as part of the ghost's creation.
    EXPECT_FALSE(torch->IsOn());
    EXPECT_FALSE(g->isGivingHeadStart) << "no head start until it is alerted";
    // The timer starts at the full wait, not at zero. The tests below set it 0.01 past the wait to
    // make a check due in the next frame.
    EXPECT_FLOAT_EQ(g->timer, g->waitTime);
    EXPECT_EQ(g->GetInitialPosition(), Vec3(10, 20, 0));
    world->Destroy(&g->gameObject());
    world->StepFrames(2);
    EXPECT_TRUE(torch->IsOn());
}

// Follows waitTime through one check, and in the last case one turn, per row. From 4.0, a check
// with no new steps gives 4.5, and a check after two steps leaves 4.0. In the third row the check
// adds 0.5 and the turn takes 5, so 4.0 + 0.5 - 5 = -0.5. The two steps of the second row are not
// charged again there.
TEST_F(RoomGhosts, TheBedroomGhostsSleepFollowsMarksSteps) {
    game::Player* mark = MakePlayer();
    auto* g = Spawn<game::HauntedBedroomGhost>("BedroomGhost", {10, 20});
    ASSERT_NE(g, nullptr);
    // Each check raises the chance by one, so three checks still leave it far below zero. Being
    // alerted would end the sleep that is measured here.
    g->chanceToSeeMark = -1000;  // no lucky draws in this one
    struct Case {
        const char* what;
        int stepsBeforeCheck;
        int stepsBeforeTurn;
        float waitTime;
    };
    // A check after he kept still lets it sleep half a second longer; each step he takes costs
    // it a second of sleep at its next turn, even below zero.
    for (const Case& c :
         {Case{"still at the check", 0, 0, 4.5f}, Case{"walked before the check", 2, 0, 4.0f},
          Case{"still at the check, then five tiles", 0, 5, -0.5f}}) {
        g->waitTime = 4.0f;
        // A turn is refused while the ghost is pausing, so the flag is cleared for the MoveEnemy
        // below.
        g->isWaitingToMove = false;
        // The ghost reads Mark's step counter, so raising it stands in for walking without moving
        // him or touching anything on the stage.
        mark->current_movement_history += c.stepsBeforeCheck;
        g->StopPlaying();
        g->timer = g->waitTime + 0.01f;
        world->StepFrames(1);
        // Added after the check has run, so that the check still finds him standing still and only
        // the turn sees these steps.
        mark->current_movement_history += c.stepsBeforeTurn;
        if (c.stepsBeforeTurn) g->MoveEnemy();
        EXPECT_FLOAT_EQ(g->waitTime, c.waitTime) << c.what;
    }
}

TEST_F(RoomGhosts, TheBedroomGhostOutlivesMarkAtAGameOver) {
    // The game over takes Mark away while the floor's ghosts stay on until the next load: the
    // ghost's checks and turns go on without him (it kept his mover and read it after it went).
    game::Player* mark = MakePlayer();
    auto* g = Spawn<game::HauntedBedroomGhost>("BedroomGhost", {10, 20});
    ASSERT_NE(g, nullptr);
    world->StepFrames(1);
    // The frame after this lets the destruction take effect, so the turns below run with Mark
    // really gone and not just marked for removal.
    world->Destroy(&mark->gameObject());
    world->StepFrames(1);
    // Each round drives a check, a turn and the animator's Checking trigger without Mark.
    // Repeating them also covers what one round leaves behind for the next.
    for (int turn = 0; turn < 3; ++turn) {
        g->StopPlaying();
        g->timer = g->waitTime + 0.01f;
        g->isWaitingToMove = false;
        world->StepFrames(2);
        g->MoveEnemy();
        if (g->animator) g->animator->SetTrigger("Checking");
        world->StepFrames(2);
    }
    EXPECT_FALSE(g->isDead);
}

// Shows the order inside a check: first the chance goes up by one, then the roll is made. From -50
// it becomes -49 and cannot succeed; from 98 it becomes 99, which cannot fail. If the roll came
// first, the 98 case would depend on the draw.
TEST_F(RoomGhosts, EachCheckRaisesTheChanceBeforeItsRoll) {
    MakePlayer();
    auto* g = Spawn<game::HauntedBedroomGhost>("BedroomGhost", {10, 20});
    ASSERT_NE(g, nullptr);
    struct Case {
        int chance;
        bool heard;
    };
    for (const Case& c : {Case{-50, false}, Case{98, true}}) {
        g->chanceToSeeMark = c.chance;
        // The head start is given once per ghost, so both flags and the animation are put back to
        // make the second case start like the first.
        g->gaveHeadStart = false;
        g->isGivingHeadStart = false;
        g->animator->Play("Asleep");
        g->StopPlaying();
        g->timer = g->waitTime + 0.01f;
        world->StepFrames(1);
        EXPECT_EQ(g->chanceToSeeMark, c.chance + 1);
        EXPECT_EQ(g->gaveHeadStart, c.heard) << c.chance;
        EXPECT_EQ(g->isGivingHeadStart, c.heard);
    }
    // 99 of 99 heard him: alerted, it wakes into the hunt.
    world->StepFrames(2);
    EXPECT_TRUE(g->animator->IsInState("Aware")) << g->animator->CurrentStateName();
}

TEST_F(RoomGhosts, TheHeadStartIsGivenOnceAndAnEmptyRangeGivesTheMinimum) {
    MakePlayer();
    auto* g = Spawn<game::HauntedBedroomGhost>("BedroomGhost", {10, 20});
    ASSERT_NE(g, nullptr);
    // Minimum above maximum leaves no range to draw from, and the expected result is exactly the
    // minimum of 3 seconds. The waits below bracket it: still on after 2.9, over by 3.1.
    g->HeadStartTimeMin = 3;
    g->HeadStartTimeMax = 2;
    // High enough that the roll succeeds in both checks, so the second one differs only in that
    // the head start was already given.
    g->chanceToSeeMark = 1000;
    g->StopPlaying();
    g->timer = g->waitTime + 0.01f;
    world->StepFrames(1);
    ASSERT_TRUE(g->isGivingHeadStart);
    Seconds(2.9);
    EXPECT_TRUE(g->isGivingHeadStart);
    Seconds(0.2);
    EXPECT_FALSE(g->isGivingHeadStart);
    g->StopPlaying();
    g->timer = g->waitTime + 0.01f;
    world->StepFrames(1);
    EXPECT_FALSE(g->isGivingHeadStart) << "heard again, but the head start was given";
}

TEST_F(RoomGhosts, AHuntingBedroomGhostWalksThroughWallsAndShortensItsPauses) {
    game::Player* mark = MakePlayer();
    auto* g = Spawn<game::HauntedBedroomGhost>("BedroomGhost", START - Vec2{3, 0});
    ASSERT_NE(g, nullptr);
    Wall(START - Vec2{2, 0});
    // The hunt is entered by playing its state directly, which skips the checks and the head
    // start.
    g->animator->Play("Aware");
    g->MoveEnemy();
    Seconds(0.5);
    EXPECT_EQ(g->gameObject().Position(), Vec3(START.x - 2, START.y, 0)) << "into the wall";
    // The pause is already shorter after a single step of the hunt.
    EXPECT_FLOAT_EQ(g->waitAfterMove, 0.9f);
    EXPECT_EQ(mark->food, 1);
    // Only Mark stops it: the step into him is its strike.
    mark->food = 2;
    // The first turn takes the ghost from two tiles left of Mark to one. The second is blocked by
    // him and strikes, taking his food from 2 to 1, while the ghost stays where it is. The pause
    // after each move is cleared first, or the turn would be lost.
    for (int turn = 0; turn < 2; ++turn) {
        g->isWaitingToMove = false;
        g->MoveEnemy();
        Seconds(0.5);
    }
    EXPECT_EQ(g->gameObject().Position(), Vec3(START.x - 1, START.y, 0));
    EXPECT_TRUE(g->isJumpScaring);
    EXPECT_EQ(mark->food, 1);
}

// Calls the two ways of hurting Mark directly, because they obey different rules: the blocked step
// respects the head start, the body contact does not, and both stop once the ghost is
// jump-scaring. His food runs 2, 2, 1, then is set to 3 and runs 2, 2.
TEST_F(RoomGhosts, TheBedroomGhostsTouch) {
    game::Player* mark = MakePlayer();
    auto* g = Spawn<game::HauntedBedroomGhost>("BedroomGhost", START - Vec2{1, 0});
    ASSERT_NE(g, nullptr);
    mark->food = 2;

    // Its own blocked step cannot kill during its head start...
    g->isGivingHeadStart = true;
    g->OnCantMove(&mark->gameObject());
    EXPECT_EQ(mark->food, 2);
    EXPECT_FALSE(g->isJumpScaring);
    // ...but its body hurts him whenever it is alive and not jump-scaring.
    g->OnTriggerEnter2D(BoxOf(mark));
    EXPECT_EQ(mark->food, 1);

    // The first blocked step into him marks it jump-scaring for good, even if he lives.
    g->isGivingHeadStart = false;
    mark->food = 3;
    g->OnCantMove(&mark->gameObject());
    EXPECT_TRUE(g->isJumpScaring);
    EXPECT_EQ(mark->food, 2);
    // Mark survives with 2 food, so the ghost is not brought to a halt.
    EXPECT_FALSE(g->stopMoving);
    g->OnCantMove(&mark->gameObject());
    g->OnTriggerEnter2D(BoxOf(mark));
    EXPECT_EQ(mark->food, 2) << "a jump-scaring ghost touches no more";
    EXPECT_TRUE(g->IsPreyJumpScaring()) << "and the stalker spares it";
}

TEST_F(RoomGhosts, AGhostFoundDeadOrKilledGivesTheTorchBack) {
    game::Player* mark = MakePlayer();
    // The shower ghost further down wakes only with this flag set. The bedroom ghost still comes
    // to life and takes the torch, so the flag alone does not make a new one dead; SetIsDead does.
    gm->isBedroomGhostDead = true;
    game::Torch* torch = TorchOf(mark);
    torch->TurnOn();
    auto* bed = Spawn<game::HauntedBedroomGhost>("BedroomGhost", {8, 8});
    ASSERT_NE(bed, nullptr);
    EXPECT_FALSE(torch->IsOn());
    bed->SetIsDead(true);  // the bed restores a dead ghost after it was made
    EXPECT_TRUE(torch->IsOn());
    auto* shower = Spawn<game::ShowerGhost>("ShowerGhost", {9, 9});
    ASSERT_NE(shower, nullptr);
    world->StepFrames(1);
    EXPECT_FALSE(torch->IsOn());
    // Dying is enough to give the torch back; the ghost's object does not have to be destroyed.
    shower->Die();
    world->StepFrames(1);
    EXPECT_TRUE(torch->IsOn());
}

TEST_F(RoomGhosts, ADeadBedroomGhostTouchesNoOne) {
    game::Player* mark = MakePlayer();
    auto* g = Spawn<game::HauntedBedroomGhost>("BedroomGhost", START - Vec2{1, 0});
    ASSERT_NE(g, nullptr);
    // Passing false must leave the ghost alive, so that a bed restoring a living ghost does not
    // kill it.
    g->SetIsDead(false);
    EXPECT_FALSE(g->GetIsDead());
    g->SetIsDead(true);
    EXPECT_TRUE(g->GetIsDead());
    EXPECT_FALSE(BoxOf(g).Enabled());
    // The contact is called by hand because the switched-off collider would no longer report it.
    // Mark has 1 food, so a single touch getting through would show.
    g->OnTriggerEnter2D(BoxOf(mark));
    g->OnCantMove(&mark->gameObject());
    EXPECT_TRUE(g->TouchPlayer(*mark) == false);
    EXPECT_EQ(mark->food, 1);
}

TEST_F(RoomGhosts, WhatTheStalkerAsksOfItsPrey) {
    MakePlayer();
    gm->isBedroomGhostDead = true;  // so the shower ghost wakes
    auto* bed = Spawn<game::HauntedBedroomGhost>("BedroomGhost", {8, 8});
    auto* shower = Spawn<game::ShowerGhost>("ShowerGhost", {9, 9});
    ASSERT_TRUE(bed && shower);
    EXPECT_EQ(shower->PreyKind(), game::StalkerPrey::Kind::ShowerGhost);
    EXPECT_EQ(bed->PreyKind(), game::StalkerPrey::Kind::BedroomGhost);
    // The shower ghost's kill spot is 0.1 below its own tile, whereas the bedroom ghost's is the
    // tile itself.
    EXPECT_EQ(shower->StalkerKillPosition(), Vec2(9, 9 - 0.1f));
    EXPECT_EQ(bed->StalkerKillPosition(), Vec2(8, 8));
    shower->DieByStalker();
    EXPECT_TRUE(shower->GetIsDead());
    bed->DieByStalker();
    EXPECT_TRUE(bed->GetIsDead());
    // Only the bathroom flag can show this, since the bedroom flag was set by hand at the top of
    // the test.
    EXPECT_FALSE(gm->isBathroomGhostDead) << "the stalker reports its kills, not the ghost";
}

// ---------------------------------------------------------------- deaths and the win

TEST_F(RoomGhosts, KillGhostForTestingReportsBothDeathsAndTheWin) {
    // The sink is opened before any ghost is made, because with the testing field set the deaths
    // are reported during creation. Whole events are compared, in order, so a repeated or missing
    // report fails as well.
    std::vector<std::string> flags;
    engine::trace::ScopedSink sink([&flags](std::string_view event, const engine::Json& f) {
        if (event == "flag") flags.push_back(f.dump());
    });
    Override("HauntedBedroomGhost.KillGhostForTesting=true");
    Override("ShowerGhost.KillGhostForTesting=true");
    game::Player* mark = MakePlayer();
    auto* bed = Spawn<game::HauntedBedroomGhost>("BedroomGhost", {8, 8});
    ASSERT_NE(bed, nullptr);
    EXPECT_TRUE(bed->GetIsDead());
    EXPECT_TRUE(gm->isBedroomGhostDead);
    EXPECT_FALSE(gm->HasWinConditionBeenMet());
    EXPECT_TRUE(TorchOf(mark)->IsOn()) << "a dead ghost leaves the torch alone";

    // Must come after the bedroom ghost, whose death is what lets this one wake. The win follows
    // only from the second death.
    auto* shower = Spawn<game::ShowerGhost>("ShowerGhost", {9, 9});
    ASSERT_NE(shower, nullptr);
    EXPECT_TRUE(shower->GetIsDead());
    EXPECT_TRUE(gm->isBathroomGhostDead);
    EXPECT_TRUE(gm->HasWinConditionBeenMet());
    EXPECT_EQ(flags, (std::vector<std::string>{R"({"name":"BedroomGhost.isDead","value":true})",
                                               R"({"name":"ShowerGhost.isDead","value":true})"}));
}

TEST_F(RoomGhosts, EachDeathIsReportedOnceAndARestoredDeadGhostNotAgain) {
    std::vector<std::string> flags;
    engine::trace::ScopedSink sink([&flags](std::string_view event, const engine::Json& f) {
        if (event == "flag") flags.push_back(f["name"].get<std::string>());
    });
    MakePlayer();
    auto* bed = Spawn<game::HauntedBedroomGhost>("BedroomGhost", {8, 8});
    ASSERT_TRUE(bed);
    // The death is asked for in every way a visit can ask: killed twice, restored as dead, and set
    // on the game manager. Together they may report one flag.
    bed->Die(true);
    bed->Die(true);
    bed->SetIsDead(true);
    gm->SetIsBedroomGhostDead(true);  // as the stalker's kill does
    // The next visit's ghost, which its bed restores dead.
    world->Destroy(&bed->gameObject());
    world->StepFrames(1);
    Spawn<game::HauntedBedroomGhost>("BedroomGhost", {8, 8})->SetIsDead(true);

    auto* shower = Spawn<game::ShowerGhost>("ShowerGhost", {9, 9});
    ASSERT_TRUE(shower);
    shower->Die();
    shower->SetIsDead(true);
    EXPECT_FALSE(BoxOf(shower).Enabled());
    gm->SetIsBathroomGhostDead(true);
    world->Destroy(&shower->gameObject());
    world->StepFrames(1);
    // This ghost dies by a real Die call, not a restore, and still reports nothing, because the
    // bathroom's death is already recorded.
    Spawn<game::ShowerGhost>("ShowerGhost", {9, 9})->Die();
    EXPECT_EQ(flags, (std::vector<std::string>{"BedroomGhost.isDead", "ShowerGhost.isDead"}));
}

// Runs each of the five templates through the same short life and expects exactly four lines in
// order: spawn, step, damage, despawn. The template's name must be the one in the trace, and an
// extra event of these kinds would break the comparison.
TEST_F(RoomGhosts, EveryKindIsInTheTraceByItsName) {
    std::vector<std::string> lines;
    engine::trace::ScopedSink sink([&lines](std::string_view event, const engine::Json& f) {
        if (event == "spawn" || event == "step" || event == "despawn")
            lines.push_back(std::string(event) + " " + f["who"].get<std::string>());
        if (event == "damage") lines.push_back("damage " + f["by"].get<std::string>());
    });
    game::Player* mark = MakePlayer();
    gm->isBedroomGhostDead = true;  // so the shower ghost wakes
    for (const char* kind :
         {"BedroomGhost", "ShowerGhost", "GhostFollower", "PushingGhostFollower", "GhostDancer"}) {
        // Cleared before Spawn so that the spawn line is kept while lines from Mark or the
        // previous kind are dropped.
        lines.clear();
        // Enough food to live through one hit from each kind; it is refilled for every kind.
        mark->food = 5;
        auto* g = Spawn<game::Enemy>(kind, START - Vec2{3, 0});
        ASSERT_NE(g, nullptr) << kind;
        world->StepFrames(1);
        g->isGivingHeadStart = true;  // its own turns stay out of this
        // One forced step, from three tiles left of Mark to two, gives the single step line
        // without bringing the ghost next to him.
        g->ForceMoveParallel(START - Vec2{2, 0});
        world->StepFrames(3);
        // Each kind's way of hurting him: the haunted ghosts' bodies, the others' blocked step.
        const std::string k = kind;
        // The bedroom ghost could not use the blocked step here: it does no harm during the head
        // start set above, while its body does.
        if (k == "BedroomGhost")
            static_cast<game::HauntedBedroomGhost*>(g)->OnTriggerEnter2D(BoxOf(mark));
        else if (k == "ShowerGhost")
            static_cast<game::ShowerGhost*>(g)->OnTriggerEnter2D(BoxOf(mark));
        else
            g->OnCantMove(&mark->gameObject());
        world->Destroy(&g->gameObject());
        world->StepFrames(1);
        EXPECT_EQ(lines, (std::vector<std::string>{"spawn " + k, "step " + k, "damage " + k,
                                                   "despawn " + k}));
    }
}

// ---------------------------------------------------------------- the shower ghost

TEST_F(RoomGhosts, TheShowerGhostSleepsWhileTheBedroomGhostLives) {
    MakePlayer();
    auto* g = Spawn<game::ShowerGhost>("ShowerGhost", {9, 9});
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(g->gameObject().ActiveSelf());
    for (const auto& e : gm->enemies) EXPECT_NE(e.Get(), g) << "no turns";
    // Its shower's puddle is there, and stays as it is.
    g->AddWaterPool({9, 9, 0});
    ASSERT_EQ(g->WaterPools.size(), 1u);
    Seconds(3);
    EXPECT_EQ(g->WaterPools.size(), 1u);
}

// Starts each water test with an awake shower ghost on HOME and Mark far off at (20, 30), so that
// he is hurt only where a test puts him in the way. No water is laid yet; each test lays its own.
class ShowerWater : public RoomGhosts {
protected:
    void SetUp() override {
        RoomGhosts::SetUp();
        mark = MakePlayer({20, 30});
        // Set before Spawn, because a shower ghost made while the bedroom ghost lives is inactive.
        gm->isBedroomGhostDead = true;
        g = Spawn<game::ShowerGhost>("ShowerGhost", HOME);
        ASSERT_NE(g, nullptr);
        // A head start would hold back the turns the tests ask for.
        g->isGivingHeadStart = false;
    }
    // The ghost is made here, and a pool on this tile is the one IsHomePool recognises.
    static constexpr Vec2 HOME{10, 10};
    game::Player* mark = nullptr;
    game::ShowerGhost* g = nullptr;
};

// A turn needs another pool to jump to, and the walls on all four sides keep the water from making
// one. So every turn falls back to spreading, fails, and leaves the pool's spread count at 0
// without starting a pause.
TEST_F(ShowerWater, WithOnlyTheHomePoolEveryTurnSpreadsAgain) {
    Pool(g, HOME);
    for (Vec2 d : {Vec2{1, 0}, Vec2{0, 1}, Vec2{-1, 0}, Vec2{0, -1}}) Wall(HOME + d);
    for (int turn = 0; turn < 12; ++turn) {
        g->MoveEnemy();
        ASSERT_EQ(g->WaterPools.size(), 1u);
        EXPECT_FALSE(g->isTeleporting);
        EXPECT_FALSE(g->isWaitingToMove) << "no pause: the next frame tries again";
        EXPECT_EQ(g->WaterPools[0].NumberTimesSpread, 0);
    }
    EXPECT_TRUE(g->DrainedPools.empty()) << "the home pool never dries";
}

TEST_F(ShowerWater, ANewPoolCoolsOffForItsOwnPassAndOnlyOneIsMadeAPass) {
    Pool(g, HOME);
    Pool(g, HOME + Vec2{0, 1});
    g->WaterPools[1].isCoolingOff = true;
    // With no chance of drying, the number of pools can only grow.
    g->WaterDrainChance = 0;
    // The first pool spreads (one of its free sides), the second may not spread in that pass.
    Wall(HOME + Vec2{-1, 0});
    // Spreading is a matter of chance, so up to 20 passes are allowed, and the loop stops at the
    // first one that adds water. A pass that made two pools would take the count from 2 to 4 and
    // fail the check for 3.
    for (int pass = 0; pass < 20 && g->WaterPools.size() < 3; ++pass) g->SpreadWater();
    ASSERT_EQ(g->WaterPools.size(), 3u);
    EXPECT_TRUE(g->WaterPools[2].isCoolingOff);
    EXPECT_FALSE(g->WaterPools[1].isCoolingOff);
    // Only the cooling pool and the one under the ghost: no jump to the new one.
    g->WaterPools[1].isCoolingOff = true;
    g->Teleport();
    EXPECT_FALSE(g->isTeleporting);
}

// With both chances at 0, only isolation can dry a pool. The lone one is four tiles from home with
// nothing beside it and goes even with the ghost standing in it; the home pool is just as isolated
// and stays. Drying takes two passes: the first moves the pool to DrainedPools, the next destroys
// it.
TEST_F(ShowerWater, IsolatedPoolsDryInTheSamePassButNeverTheHome) {
    struct Case {
        const char* what;
        Vec2 ghost;
    };
    for (const Case& c :
         {Case{"ghost at home", HOME}, Case{"ghost in the lone pool", HOME + Vec2{4, 0}}}) {
        // Both cases share one ghost, so the pools of the last case are destroyed and forgotten
        // first; the frame after that lets them go.
        for (auto& p : g->WaterPools) world->Destroy(p.waterPool.Get());
        g->WaterPools.clear();
        world->StepFrames(1);
        g->WaterSpreadChance = 0;
        g->WaterDrainChance = 0;
        Pool(g, HOME);
        // Held as a Ref and not a plain pointer, because the last check reads it after the object
        // is destroyed.
        engine::Ref<GameObject> lone = Pool(g, HOME + Vec2{4, 0});
        g->gameObject().SetPosition({c.ghost.x, c.ghost.y, 0});
        g->SpreadWater();
        ASSERT_EQ(g->WaterPools.size(), 1u) << c.what;
        EXPECT_TRUE(g->IsHomePool(g->WaterPools[0]));
        ASSERT_EQ(g->DrainedPools.size(), 1u);
        EXPECT_EQ(lone->layer, 0) << "no longer water";
        g->SpreadWater();
        world->StepFrames(1);
        EXPECT_TRUE(g->DrainedPools.empty());
        EXPECT_FALSE(lone) << "destroyed at the next pass";
    }
}

// At a chance of 100 every pool that may dry does, so whatever remains is spared by rule. The two
// pools are neighbours, which rules out isolation as the cause. With the ghost in the second pool
// both stay; once it is back home, the second one dries.
TEST_F(ShowerWater, TheDrainChanceSparesThePoolUnderTheGhost) {
    Pool(g, HOME);
    Pool(g, HOME + Vec2{1, 0});
    g->WaterSpreadChance = 0;
    g->WaterDrainChance = 100;
    g->gameObject().SetPosition({HOME.x + 1, HOME.y, 0});
    g->SpreadWater();
    ASSERT_EQ(g->WaterPools.size(), 2u) << "the home pool stays, the one under the ghost too";
    g->gameObject().SetPosition({HOME.x, HOME.y, 0});
    g->SpreadWater();
    EXPECT_EQ(g->WaterPools.size(), 1u);
}

// Asks CanSpread about the same step, from HOME to the tile on its right, with a different thing
// put in the way each time. Each case makes its obstacle and returns it for removal, or null when
// there is nothing to remove.
TEST_F(ShowerWater, WaterSpreadsOnlyOverOpenFloor) {
    GameObject* home = Pool(g, HOME);
    // CanSpread is given the home pool's own collider and must leave it enabled afterwards,
    // whatever the answer was.
    auto* box = home->GetComponent<engine::BoxCollider2D>();
    const Vec2 t = HOME + Vec2{1, 0};
    struct Case {
        const char* what;
        std::function<GameObject*()> make;
        bool can;
    };
    std::vector<Case> cases = {
        {"open floor", [] { return static_cast<GameObject*>(nullptr); }, true},
        {"a wall", [&] { return Wall(t); }, false},
        {"a door", [&] { return Door("RightDoor(Clone)", "RightDoor", t); }, false},
        {"other water", [&] { return Pool(g, t); }, false},
        {"a dried pool",
         [&] {
             GameObject* p = Pool(g, t);
             p->layer = 0;
             return p;
         },
         true},
        {"Mark",
         [&] {
             // He stays on this tile for the cases after this one, which does not affect them
             // since he does not block water. He is moved away after the loop.
             mark->gameObject().SetPosition({t.x, t.y, 0});
             return static_cast<GameObject*>(nullptr);
         },
         true},
        {"a desk", [&] { return Tile("Desk", "Furnature", "Furniture", t, false); }, false},
        {"only a piece's interaction area",
         [&] { return Tile("Cupboard area", "Furnature", "Furniture", t, true); }, true},
        {"open floor, out of the shower standing over the home pool",
         [&] { return Tile("Shower", "Furnature", "Furniture", HOME, false); }, true},
    };
    for (auto& c : cases) {
        GameObject* thing = c.make();
        EXPECT_EQ(g->CanSpread(box, HOME, t), c.can) << c.what;
        EXPECT_TRUE(box->Enabled()) << "switched on again: " << c.what;
        EXPECT_TRUE(BoxOf(mark).Enabled());
        if (thing) world->Destroy(thing);
        // The two pool cases also add an entry to the ghost's list. It is taken off along with its
        // object, so that later cases do not find a record of a destroyed pool; the home pool's
        // entry is kept.
        if (!g->WaterPools.empty() && g->WaterPools.size() > 1) g->WaterPools.pop_back();
        world->StepFrames(1);
    }
    mark->gameObject().SetPosition({20, 30, 0});
}

// The pools form a row of three with one above the middle. The middle one has neighbours above,
// right and left, hence TopRightLeft; the upper one has only the middle below it, hence Bot. Each
// has a neighbour and both chances are 0, so the pass changes looks but not the number of pools.
TEST_F(ShowerWater, PoolsJoinTheirLooksToTheirNeighbours) {
    Pool(g, HOME);
    Pool(g, HOME + Vec2{1, 0});
    Pool(g, HOME + Vec2{2, 0});
    Pool(g, HOME + Vec2{1, 1});
    g->WaterSpreadChance = 0;
    g->WaterDrainChance = 0;
    g->SpreadWater();
    // Gives the animators a frame to enter the state chosen by the pass.
    world->StepFrames(1);
    struct Case {
        std::size_t pool;
        const char* look;
    };
    for (const Case& c : {Case{0, "WaterPoolRight"}, Case{1, "WaterPoolTopRightLeft"},
                          Case{2, "WaterPoolLeft"}, Case{3, "WaterPoolBot"}}) {
        auto* anim = g->WaterPools[c.pool].waterPool->GetComponent<engine::Animator>();
        EXPECT_TRUE(anim->IsInState(c.look)) << c.look << " but " << anim->CurrentStateName();
        auto* sprite = g->WaterPools[c.pool].waterPool->GetComponent<engine::SpriteRenderer>();
        EXPECT_EQ(sprite->sprite, c.look);
    }
}

TEST_F(ShowerWater, JumpingHomeStandsInTheShowerAndElsewhereBehindThings) {
    Pool(g, HOME);
    Pool(g, HOME + Vec2{1, 0});
    // New pools cool off and cannot be jumped to. With that cleared and the ghost at home, the
    // pool on the right is the only target, so the landing place does not depend on the draw.
    for (auto& p : g->WaterPools) p.isCoolingOff = false;
    auto* sprite = g->gameObject().GetComponent<engine::SpriteRenderer>();
    g->Teleport();
    EXPECT_TRUE(g->isTeleporting);
    Seconds(0.4);
    EXPECT_FALSE(g->isTeleporting);
    EXPECT_TRUE(g->isWaitingToMove);
    EXPECT_GE(g->waitAfterMove, 1.0f);
    EXPECT_LE(g->waitAfterMove, 3.0f);
    EXPECT_EQ(g->gameObject().Position(), Vec3(HOME.x + 1, HOME.y, 0));
    EXPECT_EQ(sprite->sortingLayerName, "Walls");

    // Outlasts the longest possible pause of 3 seconds.
    Seconds(3.1);
    g->TeleportToMiddle();
    g->TeleportToMiddle();  // already jumping: ignored
    Seconds(0.4);
    EXPECT_EQ(g->gameObject().Position(), Vec3(HOME.x, HOME.y, 0));
    EXPECT_EQ(sprite->sortingLayerName, "Units");
}

// Mark has 1 food, so the hit is his last, and the ghost stops moving. The bedroom ghost's strike
// that he survives leaves that flag unset.
TEST_F(ShowerWater, StandingOnTheLineOfAJumpHurtsQuietly) {
    mark->gameObject().SetPosition({HOME.x + 1, HOME.y, 0});
    g->OnCantMove(&mark->gameObject());
    EXPECT_LE(mark->food, 0);
    EXPECT_FLOAT_EQ(g->efxSource->volume, 0.1f);
    EXPECT_TRUE(g->stopMoving);
    EXPECT_EQ(g->gameObject().GetComponent<engine::SpriteRenderer>()->sortingLayerName,
              "Jumpscare");
}

// No pool is laid first, so the turn itself has to start the water on the home tile. The same turn
// may also spread it, which is why the count is compared before and after the repeated
// AddWaterPool and not with a fixed number.
TEST_F(ShowerWater, OneTileHoldsOnePoolAndAGhostWithoutItsShowerFloodsFromHome) {
    g->MoveEnemy();
    ASSERT_FALSE(g->WaterPools.empty());
    EXPECT_TRUE(g->IsHomePool(g->WaterPools[0]));
    const std::size_t pools = g->WaterPools.size();
    g->AddWaterPool({HOME.x, HOME.y, 0});
    EXPECT_EQ(g->WaterPools.size(), pools);
}

TEST_F(ShowerWater, ADeadShowerGhostsWaterIsOnlyWater) {
    g->Die();
    g->OnTriggerEnter2D(BoxOf(mark));
    EXPECT_EQ(mark->food, 1);
    Pool(g, HOME);
    // The pool is laid after the death, so there is water here that a living ghost's turn could
    // have spread.
    g->MoveEnemy();
    EXPECT_EQ(g->WaterPools.size(), 1u) << "a dead ghost's turns do nothing";
}

TEST_F(ShowerWater, ItsPoolsGoWithItAndTheTorchComesBack) {
    Pool(g, HOME);
    Pool(g, HOME + Vec2{5, 0});
    g->WaterSpreadChance = 0;
    g->SpreadWater();  // b dries: it waits for the next pass
    ASSERT_EQ(g->DrainedPools.size(), 1u);
    game::Torch* torch = TorchOf(mark);
    EXPECT_FALSE(torch->IsOn());
    world->Destroy(&g->gameObject());
    world->StepFrames(2);
    EXPECT_TRUE(torch->IsOn());
    // Searches the whole world by tag, because the ghost's lists are gone with it. One pool was in
    // use and the other was waiting in DrainedPools; both must be destroyed.
    std::size_t water = world->FindGameObjectsWithTag("Water").size();
    EXPECT_EQ(water, 0u) << "dried pools too";
}

// ---------------------------------------------------------------- followers

TEST_F(RoomGhosts, FollowersWaitTenSecondsThenJumpAlongTheTrail) {
    // Both templates carry a GhostFollower and must wait and jump alike, so they share one run.
    for (const char* kind : {"GhostFollower", "PushingGhostFollower"}) {
        game::Player* mark = MakePlayer({30, 20});
        auto* g = Spawn<game::GhostFollower>(kind, {5, 20});
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->PrefabName(), kind);
        // The trail is written by hand, with its counter to match, and lies far from where Mark
        // stands. Landing on it shows that the ghost follows his recorded steps and not his
        // position.
        mark->movement_history = {{10, 20}, {11, 20}};
        mark->current_movement_history = 2;
        Seconds(9.9);
        g->MoveEnemy();
        EXPECT_EQ(g->gameObject().Position(), Vec3(5, 20, 0)) << "still waiting";
        Seconds(0.2);
        // Caught up with the newest point, it keeps landing on it.
        for (Vec2 expected : {Vec2{10, 20}, Vec2{11, 20}, Vec2{11, 20}}) {
            g->isWaitingToMove = false;
            g->MoveEnemy();
            // Two frames are enough even for the first jump from (5, 20) to (10, 20), because it
            // covers the five tiles at once.
            world->StepFrames(2);
            EXPECT_EQ(g->gameObject().Position().XY(), expected) << kind;
        }
        world->Destroy(&mark->gameObject());
        world->Destroy(&g->gameObject());
        world->StepFrames(1);
    }
}

// The wall stops the first step towards Mark, which sets three random moves. Each later turn uses
// one up: 3, then 2, 1, 0.
TEST_F(RoomGhosts, AFollowerBlockedOnItsWayToMarkWandersThreeTurns) {
    MakePlayer();
    auto* g = Spawn<game::GhostFollower>("GhostFollower", START - Vec2{3, 0});
    ASSERT_NE(g, nullptr);
    g->isGivingHeadStart = false;
    Wall(START - Vec2{2, 0});
    g->MoveEnemy();
    EXPECT_EQ(g->RandomMovesLeft(), 3);
    for (int left : {2, 1, 0}) {
        // Lets the pause after the previous turn run out, or the next MoveEnemy would not count.
        Seconds(1.2);
        g->MoveEnemy();
        EXPECT_EQ(g->RandomMovesLeft(), left);
    }
}

// ---------------------------------------------------------------- the dancer

TEST_F(RoomGhosts, TheDancersStepsEachCostOneDrawAndAddUpToOneTileDownLeft) {
    MakePlayer();
    auto* g = Spawn<game::GhostDancer>("GhostDancer", {10, 10});
    ASSERT_NE(g, nullptr);
    engine::Random::InitState(7);
    Vec2 sum{0, 0};
    std::vector<Vec2> steps;
    for (int i = 0; i < 4; ++i) steps.push_back(g->getNextPosition());
    for (Vec2 s : steps) sum = sum + s;
    EXPECT_EQ(steps, (std::vector<Vec2>{{1, 0}, {0, 1}, {-2, 0}, {0, -2}}));
    EXPECT_EQ(sum, Vec2(-1, -1));
    // Takes the fifth number of the seed's sequence if the four steps drew one each. The seed is
    // then replayed with four numbers skipped, and the next must be the same. No frame runs in
    // between, so nothing else can draw.
    const std::uint32_t after = engine::Random::NextU32();
    engine::Random::InitState(7);
    for (int i = 0; i < 4; ++i) engine::Random::NextU32();
    EXPECT_EQ(engine::Random::NextU32(), after) << "four steps, four draws";
}

TEST_F(RoomGhosts, TheDancerDancesEveryFrameAndItsStepsDependOnTheFrameRate) {
    MakePlayer();
    gm->doingSetup = false;
    // The same eight frames of dance at two frame rates: a step asked for while the last one is
    // under way is refused, but the phase moves on all the same, so the two dances differ, and
    // neither walks all eight steps (which would drift it two tiles down and left).
    std::vector<Vec3> drifts;
    for (float frameTime : {0.5f, 1.0f / 60}) {
        // Set before the dancer is made, so its head start and its dance both run at the same
        // frame length.
        world->frameTime = frameTime;
        auto* g = Spawn<game::GhostDancer>("GhostDancer", {10, 10});
        ASSERT_NE(g, nullptr);
        while (g->isGivingHeadStart) world->StepFrames(1);
        world->StepFrames(1);
        // Measured only after the head start is over, so the drift covers the eight frames of
        // dance and the end of the last step.
        const Vec3 from = g->gameObject().Position();
        world->StepFrames(8);
        EXPECT_FALSE(g->isWaitingToMove) << "it never pauses";
        while (g->isMoving) world->StepFrames(1);
        drifts.push_back(g->gameObject().Position() - from);
        // Two full rounds would give (-2, -2); any refused step in the eight changes that sum.
        EXPECT_NE(drifts.back(), Vec3(-2, -2, 0)) << frameTime;
        EXPECT_NE(drifts.back(), Vec3(0, 0, 0)) << frameTime;
        world->Destroy(&g->gameObject());
        world->StepFrames(1);
    }
    EXPECT_NE(drifts[0], drifts[1]);
}

TEST_F(RoomGhosts, TheDancerShowsItselfWhileWatched) {
    MakePlayer();
    auto* g = Spawn<game::GhostDancer>("GhostDancer", {10, 10});
    ASSERT_NE(g, nullptr);
    auto* sprite = g->gameObject().GetComponent<engine::SpriteRenderer>();
    EXPECT_FLOAT_EQ(sprite->color.a, g->ghost_min_alpha);
    // The vision cone stands far from the dancer, so its contacts come only from the calls below
    // and not from the physics.
    GameObject* cone = Tile("Cone", "Vision", "Default", {30, 30}, true);
    auto& coneBox = *cone->GetComponent<engine::BoxCollider2D>();
    for (int i = 0; i < 5; ++i) g->OnTriggerStay2D(coneBox);
    EXPECT_TRUE(g->InVision());
    // Five contacts add 0.05, or 0.01 each. The comparison allows for rounding in the repeated
    // additions.
    EXPECT_NEAR(sprite->color.a, g->ghost_min_alpha + 0.05f, 1e-5);
    // Twice as many exits as there were stays, to show that the fading stops at the least opacity.
    for (int i = 0; i < 10; ++i) g->OnTriggerExit2D(coneBox);
    EXPECT_FALSE(g->InVision());
    EXPECT_FLOAT_EQ(sprite->color.a, g->ghost_min_alpha) << "never fainter than its least";
}

}  // namespace
