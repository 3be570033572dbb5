// The mirror ghost on the player's stage: whether it shows up at all, how Mark's gaze makes it
// solid and each of its turns fades it, the harmless haunting through furniture against the
// lethal chase, its jump scare, and its death at the stalker's hands.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "engine/Trace.h"
#include "ghosts/GhostKit.h"
#include "ghosts/MirrorGhost.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using game::MirrorGhost;
using player_kit::START;

namespace {

// Builds mirror ghosts by hand and plays them against Mark and the controller's flags. Opacity
// decides most outcomes: Mark's gaze raises it, a turn takes 0.1 away, and only above 0.8 is the
// ghost solid, stopped by furniture and able to kill. Tests set the opacity directly and then
// either call MoveEnemy themselves or let the turn loop run with Play. Make leaves the ghost in
// its head start, while Ready ends it at once. Layer changes, steps and removal need stepped
// frames before they can be checked.
class MirrorGhosts : public player_kit::Stage {
protected:
    // A mirror ghost made as its template makes it, but hidden until `configure` has set what a
    // template would, so that its creation step sees those values.
    MirrorGhost* Make(Vec2 at, const std::function<void(MirrorGhost&)>& configure = {}) {
        GameObject* o = world->CreateObject("MirrorGhost");
        o->SetActive(false);
        o->tag = "Enemy";
        o->layer = engine::LayerMask::NameToLayer("FadedGhost");
        o->SetPosition({at.x, at.y, 0});
        o->AddComponent<engine::SpriteRenderer>();
        o->AddComponent<engine::BoxCollider2D>()->size = {0.9f, 0.9f};
        // The second box is a trigger inside the first. Mark's view therefore meets the ghost
        // twice in a physics step, which the opacity test further down relies on.
        auto* area = o->AddComponent<engine::BoxCollider2D>();
        area->size = {0.8f, 0.8f};
        area->isTrigger = true;
        o->AddComponent<engine::Rigidbody2D>();
        auto* g = o->AddComponent<MirrorGhost>();
        // Units are among the blocking layers so that Mark stops the ghost, and that blocked step
        // is what leads to its strike.
        g->blockingLayer.value = engine::LayerMask::GetMask({"BlockingLayer", "Units"});
        g->furnatureLayer.value = engine::LayerMask::GetMask({"Furniture", "GhostBlockingLayer"});
        g->ghostLayer.value = engine::LayerMask::GetMask({"Units"});
        // Set before configure runs, so a ghost appears without depending on luck unless a test
        // turns this off.
        g->IsAlive = true;
        // Calling an empty std::function throws, and most callers pass none.
        if (configure) configure(*g);
        // The creation step runs here, so a ghost that decides not to show up comes back from Make
        // already inactive.
        o->SetActive(true);
        return g;
    }
    // One that is past its head start and ready to turn.
    MirrorGhost* Ready(Vec2 at) {
        MirrorGhost* g = Make(at);
        // Clears the flag by hand in place of the two-second wait, so a direct MoveEnemy takes
        // effect at once.
        g->isGivingHeadStart = false;
        return g;
    }
    GameObject* Furniture(Vec2 at) {
        return Tile("MidChairFurnature", "Furniture", "Furniture", at, false);
    }
    static float Alpha(MirrorGhost* g) { return g->Opacity(); }
    static void SetAlpha(MirrorGhost* g, float a) {
        g->gameObject().GetComponent<engine::SpriteRenderer>()->color = {1, 1, 1, a};
    }
    // Lets the turn loop run, as it does once the eyelids are open.
    void Play() { gm->doingSetup = false; }
};

// ---------------------------------------------------------------- showing up

TEST_F(MirrorGhosts, ItShowsUpOnlyOnAGoodRollInTheStoryWhileBothHauntedGhostsLive) {
    struct Case {
        const char* what;
        bool isAlive;
        bool rollPasses;  // the draw its creation makes is at or under the chance
        int chance;
        bool freeGame, bedroomDead, bathroomDead;
        bool shows;
    };
    const Case cases[] = {
        {"a good roll", false, true, 20, false, false, false, true},
        {"a roll above the chance", false, false, 20, false, false, false, false},
        {"chance 100", false, true, 100, false, false, false, true},
        {"the free game", false, true, 20, true, false, false, false},
        {"the bedroom ghost is dead", false, true, 20, false, true, false, false},
        {"the bathroom ghost is dead", false, true, 20, false, false, true, false},
        {"IsAlive skips every test", true, false, 20, true, true, true, true},
    };
    for (const Case& c : cases) {
        gm->isFreeGame = c.freeGame;
        gm->isBedroomGhostDead = c.bedroomDead;
        gm->isBathroomGhostDead = c.bathroomDead;
        int seed = 1;
        // Looks for a seed whose first draw falls on the wanted side of the chance. A case has to
        // be possible for this to end: a failing roll at chance 100 would never turn up, since the
        // draw does not exceed 100.
        for (;; ++seed) {
            engine::Random::InitState(seed);
            if ((engine::Random::Range(0.0f, 100.0f) <= static_cast<float>(c.chance)) ==
                c.rollPasses)
                break;
        }
        engine::Random::InitState(seed);
        engine::Random::Range(0.0f, 100.0f);
        // Remembers what the second draw of this seed gives. The generator is then seeded again,
        // so the ghost's creation gets the first draw.
        const int nextAfterOneDraw = engine::Random::Range(0, 1 << 30);
        engine::Random::InitState(seed);
        // The list is compared with its size before the ghost was made, so entries from earlier
        // rounds do not disturb the count.
        const std::size_t listed = gm->enemies.size();
        MirrorGhost* g = Make({5, 5}, [&c](MirrorGhost& m) {
            m.IsAlive = c.isAlive;
            m.ChanceOfMirrorGhost = c.chance;
        });
        // If creation drew nothing, or drew twice, this value would differ. The draw is made even
        // when IsAlive or the free game settles the matter, which keeps later random results the
        // same for a given seed.
        EXPECT_EQ(engine::Random::Range(0, 1 << 30), nextAfterOneDraw)
            << c.what << ": one draw, always";
        EXPECT_EQ(g->gameObject().ActiveSelf(), c.shows) << c.what;
        EXPECT_EQ(gm->enemies.size(), listed + (c.shows ? 1 : 0)) << c.what << ": takes turns";
        world->Destroy(&g->gameObject());
        world->StepFrames(1);
    }
}

TEST_F(MirrorGhosts, ItAppearsInvisibleAndWaitsOutItsHeadStart) {
    // Has to exist before the ghost is made, because the message is already there when Make
    // returns.
    engine::LogCapture log;
    Play();
    game::Player* mark = MakePlayer();
    ASSERT_NE(mark, nullptr);
    MirrorGhost* g = Make(START - Vec2(4, 0));
    EXPECT_FLOAT_EQ(Alpha(g), 0);
    EXPECT_FLOAT_EQ(g->GhostKillThreshold, 0.8f);
    EXPECT_TRUE(log.Contains("MirrorGhost: My Turn!"));
    Seconds(1.9);
    EXPECT_EQ(g->BodyPosition(), START - Vec2(4, 0)) << "still during its 2 s head start";
    // That makes 2.3 s in all: the head start ends at 2 s, and the remaining 0.3 s covers one
    // step, from four tiles away to three.
    Seconds(0.4);
    EXPECT_EQ(g->BodyPosition(), START - Vec2(3, 0));
}

// ---------------------------------------------------------------- faint and solid

TEST_F(MirrorGhosts, UnseenItStaysFaintHauntsThroughFurnitureAndCannotKill) {
    Play();
    game::Player* mark = MakePlayer();  // looking down; the ghost comes from the left
    ASSERT_NE(mark, nullptr);
    // The chair stands on the ghost's second step. Reaching the tile beside Mark, one to his left,
    // is only possible by passing through it.
    Furniture(START - Vec2(2, 0));
    MirrorGhost* g = Ready(START - Vec2(4, 0));
    // Opacity rises and falls during the eight seconds, so the peak is followed frame by frame
    // instead of read once at the end.
    float highest = 0;
    for (int i = 0; i < 8 * 60; ++i) {
        world->StepFrames(1);
        highest = std::max(highest, Alpha(g));
    }
    EXPECT_LT(highest, 0.8f);
    EXPECT_EQ(g->BodyPosition(), START - Vec2(1, 0)) << "through the chair, up to Mark, no further";
    EXPECT_EQ(mark->food, 1);
    EXPECT_FALSE(g->isJumpScaring);
    EXPECT_EQ(g->gameObject().layer, MirrorGhost::FADED_LAYER);
    // Mark walking into it meets nothing to kill him: it is faint and not jump-scaring.
    EXPECT_FALSE(g->TouchPlayer(*mark));
    EXPECT_EQ(mark->food, 1);
}

TEST_F(MirrorGhosts, EachPhysicsStepInViewAddsOpacityOnceAndEachTurnTakesSomeAway) {
    game::Player* mark = MakePlayer();  // his cone looks down
    ASSERT_NE(mark, nullptr);
    MirrorGhost* g = Make(START - Vec2(0, 3));  // in the cone, still in its head start
    // The turn loop is not running, so no turn takes opacity away meanwhile. One count per step
    // gives 50 * 0.005 = 0.25, where counting both boxes would give 0.5.
    world->RunSeconds(1.0);
    // 50 physics steps a second, each seen once although the cone meets both of its boxes.
    EXPECT_NEAR(Alpha(g), 50 * 0.005f, 0.011f);

    MirrorGhost* unseen = Ready(START + Vec2(0, 3));  // behind him
    SetAlpha(unseen, 0.25f);
    // Called directly, so exactly one turn is taken: 0.25 - 0.1 = 0.15. He looks the other way, so
    // nothing is added.
    unseen->MoveEnemy();
    EXPECT_FLOAT_EQ(Alpha(unseen), 0.15f);
    EXPECT_TRUE(unseen->isWaitingToMove);
}

TEST_F(MirrorGhosts, ItChasesOnlyWhenStillSolidAfterTheTurnsFade) {
    struct Case {
        float before;
        float after;
        bool chases;  // blocked by the chair instead of passing through it
    };
    game::Player* mark = MakePlayer();
    ASSERT_NE(mark, nullptr);
    // The decision uses the opacity after the fade. 0.95 drops to 0.85 and still chases, but 0.85
    // drops to 0.75 and hides although it was solid before the turn. 0.05 stops at 0 and does not
    // go negative.
    for (const Case& c : {Case{0.95f, 0.85f, true}, Case{1.0f, 0.9f, true},
                          Case{0.85f, 0.75f, false}, Case{0.05f, 0.0f, false}}) {
        // The chair is on the next tile towards Mark, so the kind of turn shows at once: a chase
        // is blocked and starts no step, while haunting moves into the chair's tile.
        GameObject* chair = Furniture(START - Vec2(0, 2));
        MirrorGhost* g = Ready(START - Vec2(0, 3));
        SetAlpha(g, c.before);
        engine::LogCapture log;
        g->MoveEnemy();
        EXPECT_NEAR(Alpha(g), c.after, 1e-6) << c.before;
        EXPECT_EQ(g->isMoving, !c.chases) << c.before;
        EXPECT_TRUE(log.Contains(c.chases ? "MirrorGhostYou can see me! " : "MirrorGhost Hiding! "))
            << c.before;
        world->Destroy(chair);
        world->Destroy(&g->gameObject());
        // Removes this round's chair and ghost from the world before new ones are put on the same
        // tiles.
        world->StepFrames(30);
    }
}

TEST_F(MirrorGhosts, ItIsOnTheBlockingLayerOnlyWhileSolid) {
    MirrorGhost* g = Ready({5, 5});
    for (float a : {0.81f, 0.8f, 0.3f, 1.0f}) {
        SetAlpha(g, a);
        // The layer follows the opacity when a frame runs, not when the colour is set.
        world->StepFrames(1);
        // Exactly 0.8 still counts as faint. The order of the values also takes the ghost from
        // faint back to solid.
        EXPECT_EQ(g->gameObject().layer, a > 0.8f ? 8 : 15) << a;
    }
}

TEST_F(MirrorGhosts, BehindAWallItDoesNothingAndStartsNoPause) {
    game::Player* mark = MakePlayer();
    ASSERT_NE(mark, nullptr);
    Wall(START - Vec2(2, 0));
    MirrorGhost* g = Ready(START - Vec2(4, 0));
    SetAlpha(g, 0.5f);
    EXPECT_FALSE(g->isUnobstructedVision());
    g->MoveEnemy();
    // A turn without a clear line to Mark costs no opacity, so the fade has to come after the
    // vision test.
    EXPECT_FLOAT_EQ(Alpha(g), 0.5f);
    EXPECT_FALSE(g->isWaitingToMove) << "asked again next frame";
    EXPECT_FALSE(g->isMoving);
    MirrorGhost* inTheOpen = Ready(START + Vec2(3, 0));
    EXPECT_TRUE(inTheOpen->isUnobstructedVision());
}

// ---------------------------------------------------------------- the jump scare

TEST_F(MirrorGhosts, TheFirstBlockedStepIntoMarkIsItsJumpScareForGood) {
    Play();
    game::Player* mark = MakePlayer();
    ASSERT_NE(mark, nullptr);
    mark->food = 3;  // he lives through it
    MirrorGhost* g = Ready(START - Vec2(0, 1));
    // The turn's fade leaves 0.9, which is still solid, so the ghost chases and its step up is
    // blocked by Mark.
    SetAlpha(g, 1.0f);
    world->StepFrames(2);
    EXPECT_TRUE(g->isJumpScaring);
    EXPECT_EQ(mark->food, 2);
    // Striking and killing are separate: isJumpScaring rises with the blow, stopMoving only when
    // the blow is fatal.
    EXPECT_FALSE(g->stopMoving) << "he survived: no kill pose";
    EXPECT_EQ(world->GetSystem<engine::AudioSystem>()->CountPlays("shriek1") +
                  world->GetSystem<engine::AudioSystem>()->CountPlays("shriek2"),
              0)
        << "made in code: no clips";
    Seconds(5);
    EXPECT_EQ(mark->food, 2) << "no more turns";
    EXPECT_FALSE(g->isWaitingToMove);
    // From now on Mark's own contact asks it to kill, and while it is solid it does.
    mark->food = 1;
    // Five seconds on, it is still solid: it takes no turns that would fade it, and it stands
    // below Mark, where he is looking.
    EXPECT_TRUE(g->TouchPlayer(*mark));
    EXPECT_LE(mark->food, 0);
    EXPECT_TRUE(g->stopMoving);
}

TEST_F(MirrorGhosts, ItsTouchKillsOnlyWhenAllowedSolidAndNotDying) {
    struct Case {
        const char* what;
        bool killable, changingRoom, fading;
        float alpha;
        bool kills;
    };
    const Case cases[] = {
        {"solid", true, false, false, 0.9f, true},
        {"at the threshold", true, false, false, 0.8f, false},
        {"not killable", false, false, false, 1.0f, false},
        {"between rooms", true, true, false, 1.0f, false},
        {"dying", true, false, true, 1.0f, false},
    };
    for (const Case& c : cases) {
        // A kill leaves Mark without food, so each round gets a new Mark and a new ghost.
        game::Player* mark = MakePlayer();
        ASSERT_NE(mark, nullptr);
        MirrorGhost* g = Ready(START + Vec2(1, 0));
        gm->playerIsKillable = c.killable;
        mark->changingRoom = c.changingRoom;
        g->isForceFadeOut = c.fading;
        SetAlpha(g, c.alpha);
        EXPECT_EQ(g->ForceKillPlayer(&mark->gameObject()), c.kills) << c.what;
        EXPECT_EQ(mark->food <= 0, c.kills) << c.what;
        auto* sprite = g->gameObject().GetComponent<engine::SpriteRenderer>();
        EXPECT_EQ(sprite->sortingLayerName == "Jumpscare", c.kills) << c.what;
        EXPECT_EQ(g->stopMoving, c.kills) << c.what;
        // Its own blocked step is refused in the same cases, bar the opacity.
        g->isJumpScaring = false;
        // A fatal touch has just emptied his food, so it is filled up before the blocked step is
        // tried. With 5 he also survives the blow.
        mark->food = 5;
        g->OnCantMove(&mark->gameObject());
        // The case at 0.8 is where the two rules part: the touch is refused there, yet the blocked
        // step still starts the jump scare, because OnCantMove does not look at the opacity.
        EXPECT_EQ(g->isJumpScaring, c.killable && !c.changingRoom && !c.fading) << c.what;
        // The controller outlives the round, so its flag is put back, while the per-ghost and
        // per-Mark settings go with their objects.
        gm->playerIsKillable = true;
        world->Destroy(&mark->gameObject());
        world->Destroy(&g->gameObject());
        world->StepFrames(1);
    }
}

// ---------------------------------------------------------------- the run trace

TEST_F(MirrorGhosts, TheTraceHearsItArriveStepStrikeAndGo) {
    Play();
    game::Player* mark = MakePlayer();  // looking down; it comes from the left
    ASSERT_NE(mark, nullptr);
    // With 2 he survives the strike, and the damage event reports the 1 that is left.
    mark->food = 2;
    std::vector<std::string> events;
    engine::trace::ScopedSink sink([&events](std::string_view e, const engine::Json& f) {
        if (e == "spawn" || e == "step" || e == "despawn" || e == "damage")
            events.push_back(std::string(e) + " " + f.dump());
    });
    MirrorGhost* g = Ready(START - Vec2(2, 0));
    // One turn fades it to 0.9, so it is solid and steps from (13, 20) to (14, 20), next to Mark
    // at (15, 20).
    SetAlpha(g, 1.0f);
    Seconds(0.5);  // one turn: still solid after it, a step
    // It comes from the side, outside his view, so nothing restores its opacity. Without this line
    // the second turn would go from 0.9 to 0.8, which is not above the threshold, and it would
    // haunt instead of strike.
    SetAlpha(g, 1.0f);
    Seconds(1.0);  // the next: blocked by Mark
    EXPECT_TRUE(g->isJumpScaring);
    world->Destroy(&g->gameObject());
    // Destruction is completed when a frame runs, so the despawn event needs this step.
    world->StepFrames(1);
    const std::vector<std::string> expected = {
        R"(spawn {"who":"MirrorGhost","at":[13,20]})",
        R"(step {"who":"MirrorGhost","to":[14,20]})",
        R"(damage {"hp":1,"by":"MirrorGhost"})",
        R"(despawn {"who":"MirrorGhost","at":[14,20]})",
    };
    EXPECT_EQ(events, expected);
}

// ---------------------------------------------------------------- death

TEST_F(MirrorGhosts, KilledItFlaresFadesAndIsGone) {
    std::vector<std::string> events;
    engine::trace::ScopedSink sink([&events](std::string_view e, const engine::Json& f) {
        if (e == "flag") events.push_back(f.dump());
    });
    MirrorGhost* g = Ready({5, 5});
    // Starts faint, so a peak above 0.8 can only come from the flare of its death.
    SetAlpha(g, 0.3f);
    g->Die();
    // The second call has to be ignored. The single flag event expected at the end would otherwise
    // appear twice.
    g->Die();
    // A ghost made in code may have no animator. The null test comes first, so the flag is read
    // only where there is one.
    EXPECT_TRUE(g->gameObject().GetComponent<engine::Animator>() == nullptr ||
                g->gameObject().GetComponent<engine::Animator>()->GetBool("StartingDeath"));
    EXPECT_TRUE(g->isForceFadeOut);
    float highest = 0;
    // The flare is brief and sits between two fainter states, so the peak is sampled frame by
    // frame, and the loop stops early if the ghost is already gone.
    for (int i = 0; i < 60 && g->gameObject().ActiveSelf(); ++i) {
        world->StepFrames(1);
        highest = std::max(highest, Alpha(g));
    }
    EXPECT_GT(highest, 0.8f) << "the flare";
    Seconds(1);
    // Dying ends with the object inactive and its sprite off, unlike Emma, who stays active after
    // fading out.
    EXPECT_FALSE(g->gameObject().ActiveSelf());
    EXPECT_FALSE(g->gameObject().GetComponent<engine::SpriteRenderer>()->Enabled());
    EXPECT_EQ(events, (std::vector<std::string>{R"({"name":"MirrorGhost.isDead","value":true})"}));
}

}  // namespace
