// The stalker in the real floor scene, on rooms made of the real tile templates: following Mark
// through a door, sighting and the chase to the kill, the hiding search, its touch, Pushing, the
// early warning, blood, the openings and the kills of the room ghosts.
#include <algorithm>
#include <cmath>
#include <map>

#include "engine/Random.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "ghosts/Hideable.h"
#include "ghosts/StalkerKit.h"
#include "ghosts/StalkerPrey.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using stalker_kit::StalkerScene;

namespace {

// Rows are listed from the top down, so the string at index i is y = 6 - i and its column is x,
// both counted from the corner given to BuildRoom. Built at (10, 0), the same strings give the far
// room used by the door test.
const std::vector<std::string> ROOM = {
    "WWWWWWWWW",  // y = 6
    "W.......W",  // floor from (1, 1) to (7, 5)
    "W.......W", "W.......W", "W.......W", "W.......W",
    "WWWWWWWWW",  // y = 0
};

// One recorded trace event. It owns copies of the name and the fields, because the sink is handed
// a view and a reference.
struct Event {
    // Game time in seconds, or -1 for an event that comes while there is no world.
    double t;
    std::string name;
    engine::Json fields;
};

// The fixture that records what the stalker does. It builds ROOM at the origin after the base
// scene is up; the tests that load another scene build the room again themselves.
class Stalker : public StalkerScene {
protected:
    void SetUp() override {
        StalkerScene::SetUp();
        BuildRoom({0, 0}, ROOM);
    }
    // Every trace event from here on, with the game time it came at.
    void Record() {
        // The lambda writes into `events` through `this`. `sink_` is declared after `events`, so
        // it is destroyed first and can't write into a vector that is already gone.
        sink_ = std::make_unique<engine::trace::ScopedSink>(
            [this](std::string_view e, const engine::Json& f) {
                events.push_back({world ? world->time.time : -1.0, std::string(e), f});
            });
    }
    // Returns copies in the order they were recorded, so the result stays usable when later frames
    // add events.
    std::vector<Event> Named(const std::string& name) const {
        std::vector<Event> out;
        for (const auto& e : events)
            if (e.name == name) out.push_back(e);
        return out;
    }
    // Finds the first time a flag took this value, not the latest. The pointer leads into
    // `events`, and a later event can make the vector move its storage, so ask for it once the
    // frames have been run and step no further while using it.
    const Event* Flag(const std::string& name, bool value) const {
        for (const auto& e : events)
            if (e.name == "flag" && e.fields["name"] == "stalker." + name &&
                e.fields["value"] == value)
                return &e;
        return nullptr;
    }
    float Alpha() const {
        return adam->gameObject().GetComponent<engine::SpriteRenderer>()->color.a;
    }
    // Frames until `done` holds (at most `limit`); the number run.
    template <class F>
    int Until(F done, int limit = 1200) {
        // `done` is tested before the first frame, so a condition that already holds costs none.
        // Reaching the limit is no failure here: the loop just stops, and the caller has to check
        // the outcome itself.
        int frames = 0;
        while (!done() && frames < limit) {
            world->StepFrames(1);
            ++frames;
        }
        return frames;
    }

    std::vector<Event> events;

private:
    std::unique_ptr<engine::trace::ScopedSink> sink_;
};

// ---------------------------------------------------------------- following, sighting, kill

TEST_F(Stalker, FollowsMarkThroughADoorAfterHimAndAppearsAgainOnTheFloor) {
    // The first room covers x = 0 to 8 and this one x = 10 to 18, so column 9 stays empty and no
    // walk joins them. The only way across is to repeat Mark's jump.
    BuildRoom({10, 0}, ROOM);  // the room beyond: floor from (11, 1) to (17, 5)
    PlaceMark({3, 3});
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(Step(1, 0));  // to (7, 3)
    // Through a door, as the floor generator puts him on the far side: a jump in his trail.
    mark->TeleportMark({11, 3});
    // Waits for both the place and the end of the movement, so that the two steps below start from
    // a standing Mark.
    Until([this] { return MarkAt() == Vec2(11, 3) && !mark->isMoving; });
    ASSERT_TRUE(Step(1, 0));
    ASSERT_TRUE(Step(1, 0));  // he stands on (13, 3)

    // Recording starts before the release, so the stalker's first step is in the list too.
    Record();
    Release({1, 1});
    // Its opacity while it stands on the last tile before his jump: the turn that jumps clears
    // it before the body moves.
    float alphaBeforeJump = 1;
    // The condition doubles as a sampler: it runs between frames and keeps the lowest alpha seen
    // on (7, 3). The wait ends after five history entries, which are the five steps expected
    // below: four on the floor and the jump.
    Until([&] {
        if (AdamAt() == Vec2(7, 3)) alphaBeforeJump = std::min(alphaBeforeJump, Alpha());
        return adam->current_movement_history >= 5 && !adam->isMoving;
    });
    world->StepFrames(1);
    EXPECT_EQ(AdamAt(), Vec2(11, 3)) << "it never reached the far room";
    EXPECT_EQ(alphaBeforeJump, 0) << "the jump is made unseen";
    std::vector<Vec2> walked;
    for (const auto& e : Named("step"))
        walked.push_back({e.fields["to"][0].get<float>(), e.fields["to"][1].get<float>()});
    // The list starts at (4, 3), Mark's first step from (3, 3), although the stalker was released
    // on (1, 1). His last two steps, to (12, 3) and (13, 3), are not yet walked when the wait
    // ends.
    EXPECT_EQ(walked, (std::vector<Vec2>{{4, 3}, {5, 3}, {6, 3}, {7, 3}, {11, 3}}))
        << "from its first jump onto the trail it walks his steps, then jumps where he did";
    world->StepFrames(3);
    EXPECT_EQ(Alpha(), 1) << "the floor under it shows it again";
}

TEST_F(Stalker, ASightingGivesAHeadStartThenItChasesAndKills) {
    PlaceMark({6, 3});
    Record();
    Release({2, 3});
    // Below zero means the end of the head start has not been seen. The sampler looks for it
    // before it asks about the jump scare, so it is still caught if both come in the same frame.
    double headStartEnd = -1;
    Until([&] {
        if (headStartEnd < 0 && adam->gaveHeadStartOnChase) headStartEnd = world->time.time;
        return adam->isJumpScaring;
    });
    const Event* saw = Flag("SawMark", true);
    ASSERT_NE(saw, nullptr);
    ASSERT_NE(Flag("Chasing", true), nullptr);
    ASSERT_GE(headStartEnd, 0);
    // The head start must last between 0.3 and 1.5 seconds. The 0.02 on both sides is there
    // because its end is noticed only between frames.
    EXPECT_GE(headStartEnd - saw->t, 0.3 - 0.02);
    EXPECT_LE(headStartEnd - saw->t, 1.5 + 0.02);
    for (const auto& step : Named("step")) EXPECT_GE(step.t, headStartEnd) << "no step before";

    EXPECT_TRUE(mark->IsDead());
    // Its last step took it next to him; the jump scare has since moved it before the camera.
    ASSERT_FALSE(Named("step").empty());
    // From (2, 3) toward Mark on (6, 3) the last free tile is (5, 3). The position is read from
    // the step event, since the object itself no longer stands there.
    EXPECT_EQ(Named("step").back().fields["to"], (engine::Json{5, 3}));
    EXPECT_TRUE(adam->stopMoving);
    auto* sprite = adam->gameObject().GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(sprite->sortingLayerName, "Jumpscare");
    EXPECT_EQ(sprite->sortingOrder, 0);
    EXPECT_EQ(sprite->material, "glitch");
    auto* source = adam->gameObject().GetComponent<engine::AudioSource>();
    // Either of two shrieks may be picked, so both names pass.
    EXPECT_TRUE(source->clip.name == "shriek1" || source->clip.name == "shriek2")
        << source->clip.name;
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(Stalker, AHiddenMarkIsSearchedForAndTheSecondSearchInARowFindsHim) {
    PlaceMark({6, 5});
    ASSERT_TRUE(Step(0, -1));
    ASSERT_TRUE(Step(0, -1));  // his trail: (6, 4), (6, 3)
    // Switching his renderer off is what makes Mark count as hidden in these tests. A frame runs
    // before the release so that the change is in place when the stalker starts.
    mark->gameObject().GetComponent<engine::SpriteRenderer>()->SetEnabled(false);
    world->StepFrames(1);
    Record();
    Release({2, 3});
    Until([this] { return adam->SawMark; }, 60 * 20);

    const Event* hiding = Flag("isHiding", true);
    const Event* hidingEnds = Flag("isHiding", false);
    ASSERT_NE(hiding, nullptr);
    ASSERT_NE(hidingEnds, nullptr);
    // Both times are those of the first matching flag events, so this measures the first hiding
    // wait even if a later search hides again.
    EXPECT_NEAR(hidingEnds->t - hiding->t, 5, 0.1) << "the shared clock runs past 5 s";
    const Event* backtracking = Flag("isBacktracking", true);
    const Event* rejoined = Flag("isSearching", false);
    const Event* found = Flag("SawMark", true);
    ASSERT_NE(backtracking, nullptr);
    ASSERT_NE(rejoined, nullptr);
    ASSERT_NE(found, nullptr) << "the second search in a row finds him";
    EXPECT_LT(hiding->t, rejoined->t);
    EXPECT_LE(rejoined->t, found->t);
    // The counter reads 1, not 2, at the moment the second search finds him.
    EXPECT_EQ(adam->isMarkHidingConsquitiveSearches, 1);
    // His renderer is still off, so the sighting came from the search and not from Mark stepping
    // out.
    EXPECT_FALSE(mark->gameObject().GetComponent<engine::SpriteRenderer>()->Enabled());
}

// ---------------------------------------------------------------- the touch

TEST_F(Stalker, TheKillWhileSearchingChanceGrowsPerRandomStepAndResetsWhenHeComesOut) {
    PlaceMark({4, 3});
    Release({3, 3});
    adam->isWaitingToMove = true;  // no turns of its own
    EXPECT_EQ(adam->currentChanceOfKillingWhileSearching, 5);

    // Three random search steps. A step may take it onto Mark's tile; he is kept out of reach
    // here, since only the count is under test.
    adam->chanceToHide = 0;
    adam->isSearching = true;
    adam->CurrentNumSearches = 3;
    gm->playerIsKillable = false;
    // Each step has to finish before the next Search. Three steps at one point each take the
    // chance from 5 to 8.
    for (int i = 0; i < 3; ++i) {
        adam->Search();
        Until([this] { return !adam->isMoving; });
    }
    gm->playerIsKillable = true;
    EXPECT_EQ(adam->currentChanceOfKillingWhileSearching, 8);
    // A frame runs with him hidden and another with him visible again, because the reset comes
    // from the change between the two. Switching the renderer off and on within one frame would
    // leave nothing to notice.
    mark->gameObject().GetComponent<engine::SpriteRenderer>()->SetEnabled(false);
    world->StepFrames(1);
    mark->gameObject().GetComponent<engine::SpriteRenderer>()->SetEnabled(true);
    world->StepFrames(1);
    EXPECT_EQ(adam->currentChanceOfKillingWhileSearching, 5) << "he came out of hiding";

    Place({3, 3});
    PlaceMark({4, 3});
    adam->isSearching = true;
    int kills = 0;
    for (int trial = 0; trial < 400; ++trial) {
        // Peeks at the coming roll: the generator's state is saved, one number is drawn, and the
        // state is put back so that OnCantMove draws the same number. This holds only while that
        // roll is the first draw OnCantMove makes and uses the same range.
        const auto state = engine::Random::GetState();
        const int r = engine::Random::Range(1, 100);
        engine::Random::SetState(state);
        adam->OnCantMove(&mark->gameObject());
        // The upper bound of the integer range is excluded, so r runs from 1 to 99. With the
        // chance at 5 the rolls 1 to 4 kill: a roll of 4 does and a roll of 5 does not.
        EXPECT_EQ(mark->IsDead(), r < 5) << "roll " << r;
        if (mark->IsDead()) {
            ++kills;
            // Undoes the kill so that the next trial starts with a living Mark. A stalker left in
            // its jump scare would ignore the next touch, and the trials after the first kill
            // would fail.
            mark->food = 1;
            adam->isJumpScaring = false;
            adam->stopMoving = false;
        }
    }
    EXPECT_GT(kills, 0);
    // 400 trials at 4 in 99 give about 16 kills, so 40 leaves wide room for chance while still
    // catching a much higher rate.
    EXPECT_LT(kills, 40) << "about 4 in 99";
}

TEST_F(Stalker, TheFreeGameStartsAtFiftyAndAddsFive) {
    // Loading replaces the scene that SetUp made, so the room has to be built again before
    // anything is placed.
    Load({"GameManager.isFreeGame=true"});
    BuildRoom({0, 0}, ROOM);
    EXPECT_EQ(adam->currentChanceOfKillingWhileSearching, 50);
    EXPECT_TRUE(adam->IsPushing());
    EXPECT_EQ(adam->ghostJumpscare, std::vector<engine::AudioClipRef>{adam->freeJumpscareSound});
    EXPECT_EQ(adam->JumpScareSound, std::vector<engine::AudioClipRef>{adam->freeJumpscareSound});
    EXPECT_EQ(adam->gameObject().GetComponent<engine::SpriteRenderer>()->material, "glitch");
    auto* source = adam->gameObject().GetComponent<engine::AudioSource>();
    EXPECT_EQ(source->clip.name, "stalker_breath_loop");
    EXPECT_TRUE(source->loop);
    EXPECT_FLOAT_EQ(source->volume, 0);

    PlaceMark({6, 5});
    Release({2, 3});
    adam->isWaitingToMove = true;
    adam->chanceToHide = 0;
    adam->isSearching = true;
    adam->CurrentNumSearches = 2;
    adam->Search();
    Until([this] { return !adam->isMoving; });
    adam->Search();
    // Two search steps at five points each: 50 + 2 * 5 = 60. The second step need not finish, as
    // the chance has already grown when Search returns.
    EXPECT_EQ(adam->currentChanceOfKillingWhileSearching, 60);
}

TEST_F(Stalker, NoTouchKillsWhileHeChangesRoomsOrIsNotKillable) {
    PlaceMark({4, 3});
    Release({3, 3});
    adam->isWaitingToMove = true;
    struct Case {
        bool changingRoom;
        bool killable;
    };
    // Either condition alone must protect him, and so must both together. The fourth combination,
    // in which he may be killed, is tested after the loop.
    for (const Case& c : {Case{true, true}, Case{false, false}, Case{true, false}}) {
        mark->changingRoom = c.changingRoom;
        gm->playerIsKillable = c.killable;
        // All the ways of reaching Mark are tried in turn: the ordinary touch, the two forced ones
        // and a move into his tile. Even the forced ones must respect both conditions.
        adam->OnCantMove(&mark->gameObject());
        adam->ForceOnCantMove(&mark->gameObject());
        adam->ForceKillPlayer(&mark->gameObject());
        EXPECT_FALSE(adam->AttemptMove(1, 0));
        EXPECT_EQ(mark->food, 1) << c.changingRoom << c.killable;
        EXPECT_FALSE(adam->isJumpScaring);
        EXPECT_FALSE(adam->stopMoving);
    }
    // The same stalker and the same Mark now give a kill, which shows that the loop was stopped by
    // the two conditions and not by the way they were placed.
    mark->changingRoom = false;
    gm->playerIsKillable = true;
    EXPECT_TRUE(adam->TouchPlayer(*mark)) << "his own touch: no chance roll";
    EXPECT_TRUE(mark->IsDead());
    EXPECT_TRUE(adam->isJumpScaring);
    EXPECT_FALSE(adam->TouchPlayer(*mark)) << "once it is jump-scaring it asks nothing more";
}

// ---------------------------------------------------------------- Pushing

TEST_F(Stalker, BothHauntedGhostsDeadMeansPushingNextFrameAndAChaseWithoutAHeadStart) {
    PlaceMark({6, 3});
    Release({2, 3});
    // The held head start keeps it from taking a turn, so the frames below can only change the
    // Pushing state.
    adam->isGivingHeadStart = true;  // held until the test lets it go
    gm->isBathroomGhostDead = true;
    world->StepFrames(1);
    EXPECT_FALSE(adam->IsPushing()) << "one dead is not enough";
    gm->isBedroomGhostDead = true;
    world->StepFrames(1);
    EXPECT_TRUE(adam->IsPushing());
    EXPECT_FLOAT_EQ(adam->waitAfterMove, 0.2f);
    // The move time is worked out on request, so it has to be calculated again before the faster
    // value shows.
    adam->CalculateMoveTime();
    EXPECT_FLOAT_EQ(adam->moveTime, 0.3f);

    adam->isGivingHeadStart = false;
    // A single frame has to hold both the sighting and the first step. An ordinary chase would
    // spend this frame starting a head start instead.
    world->StepFrames(1);
    EXPECT_TRUE(adam->SawMark);
    EXPECT_TRUE(adam->isMoving) << "it steps on the turn it sees him";
    EXPECT_FALSE(adam->gaveHeadStartOnChase);
    EXPECT_FALSE(adam->isGivingHeadStart);
}

// ---------------------------------------------------------------- the pause

TEST_F(Stalker, ItsPauseEndsAtOnceWhenASearchingStalkerSeesHim) {
    PlaceMark({6, 3});
    Release({2, 3});
    adam->isGivingHeadStart = true;
    adam->isSearching = true;
    adam->waitAfterMove = 2;
    // A coroutine runs up to its first wait as soon as it is started, so the result can be checked
    // without running a frame. Mark is in the same row with open floor between them.
    adam->StartCoroutine(adam->WaitToMove(0));
    EXPECT_FALSE(adam->isWaitingToMove) << "it sees him: the pause is over";

    mark->gameObject().GetComponent<engine::SpriteRenderer>()->SetEnabled(false);
    adam->StartCoroutine(adam->WaitToMove(0));
    EXPECT_TRUE(adam->isWaitingToMove);
    // The pause is 2 seconds: after 1.9 it still holds, and at 2.1 it is over.
    Seconds(1.9);
    EXPECT_TRUE(adam->isWaitingToMove) << "he is hidden: the whole pause";
    Seconds(0.2);
    EXPECT_FALSE(adam->isWaitingToMove);
}

// ---------------------------------------------------------------- early warning

TEST_F(Stalker, TheEarlyWarningsVolumeSteps) {
    PlaceMark({6, 3});
    Release({2, 3});
    adam->isWaitingToMove = true;  // it stays where the case puts it
    struct Case {
        const char* what;
        Vec2 at;
        float start;
        float perFrame;
    };
    // A close stalker without a path gains 0.01 and 0.00001 a frame, so ten frames take 0.1 to
    // 0.2001. In sight with a path only the small part is added, and far away it is taken off. The
    // last two rows start at the limits, 0 and 0.3, and must not pass them.
    const Case cases[] = {
        {"close, no path to him", {2, 8}, 0.1f, 0.01001f},
        {"close and in sight with a path", {3, 3}, 0.1f, 0.00001f},
        {"far", {25, 30}, 0.1f, -0.00001f},
        {"far, at the least volume", {25, 30}, 0, 0},
        {"close at the most volume", {2, 8}, 0.3f, 0},
    };
    for (const Case& c : cases) {
        Place(c.at);
        adam->backgoundSoundVolume = c.start;
        world->StepFrames(10);
        // The tolerance is well below the slow drift, which comes to 0.0001 over ten frames, so a
        // volume that failed to move at all would not pass.
        EXPECT_NEAR(adam->backgoundSoundVolume, c.start + 10 * c.perFrame, 1e-6) << c.what;
        EXPECT_FLOAT_EQ(adam->gameObject().GetComponent<engine::AudioSource>()->volume,
                        adam->backgoundSoundVolume)
            << c.what;
    }
}

TEST_F(Stalker, TheLoopsVolumeIsReportedInStepsOfAFiveHundredth) {
    PlaceMark({6, 3});
    Release({2, 8});
    adam->isWaitingToMove = true;
    Record();
    // Frame 5 brings the volume to 0.05005 and frame 10 to 0.1001, and the run ends at 0.12012,
    // short of 0.15. That makes two reports, not one a frame.
    world->StepFrames(12);  // 0.01001 a frame: past 0.05 and 0.10
    std::vector<double> volumes;
    for (const auto& e : Named("sound")) {
        if (e.fields["source"] != "Adam Searching") continue;  // the heartbeat has its own
        EXPECT_EQ(e.fields["clip"], "stalker_breath_loop");
        volumes.push_back(e.fields["volume"].get<double>());
    }
    EXPECT_EQ(volumes, (std::vector<double>{0.05, 0.1}));
}

// ---------------------------------------------------------------- blood

TEST_F(Stalker, AboutThreeStepsInTenOnTheFloorLeaveBloodNoneOnDoorsOrJumps) {
    PlaceMark({6, 3});
    Release({2, 3});
    adam->isWaitingToMove = true;
    // A thousand tries at 30 percent give about 300 spots. The bounds of 250 and 350 are over
    // three standard deviations away, so an honest run rarely leaves them.
    for (int i = 0; i < 1000; ++i) adam->CreateBloodSpot();
    const auto onFloor = adam->bloodSpots.size();
    EXPECT_GT(onFloor, 250u);
    EXPECT_LT(onFloor, 350u);
    // Spots are scattered around the stalker's tile at (2, 3), from half a tile below to 0.6 above
    // on both axes.
    for (auto& spot : adam->bloodSpots) {
        const Vec3 p = spot->Position();
        EXPECT_GE(p.x, 2 - 0.5f);
        EXPECT_LE(p.x, 2 + 0.6f);
        EXPECT_GE(p.y, 3 - 0.5f);
        EXPECT_LE(p.y, 3 + 0.6f);
    }
    // The tile under the stalker is turned into a door in the board's saved objects, which is
    // where the blood check looks. It is turned back afterwards so that the door can't be what
    // stops blood in the jumps below.
    board->savedStaticObjects.Get(2, 3)->layer_0 = "RightDoor";
    for (int i = 0; i < 200; ++i) adam->CreateBloodSpot();
    EXPECT_EQ(adam->bloodSpots.size(), onFloor) << "none on a door";
    board->savedStaticObjects.Get(2, 3)->layer_0 = "Floor";

    // Jumps along his trail leave none.
    mark->movement_history = {{5, 1}, {1, 5}, {7, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        adam->current_follow = i == 0 ? 0 : i;
        adam->Follow();
        Until([this] { return !adam->isMoving; });
    }
    EXPECT_EQ(adam->bloodSpots.size(), onFloor) << "none on jumps";
}

TEST_F(Stalker, BloodStartsUnseenShowsOnTheFloorAndHidesWithTheRoom) {
    PlaceMark({6, 3});
    Release({2, 3});
    adam->isWaitingToMove = true;
    // A certain drop, so one call is enough to have a spot to look at.
    adam->bloodSpotDropPercentChance = 100;
    adam->CreateBloodSpot();
    ASSERT_EQ(adam->bloodSpots.size(), 1u);
    auto* sprite = adam->bloodSpots[0]->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(sprite->color.a, 0);
    // A new spot is transparent and needs a few frames before the floor under it shows it, at 0.85
    // and not fully opaque.
    world->StepFrames(3);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.85f);
    // Hiding the stalker must take its spots along, although they are objects of their own.
    adam->gameObject().GetComponent<game::Hideable>()->Hide();
    EXPECT_EQ(sprite->color, engine::Color(1, 1, 1, 0));
}

// ---------------------------------------------------------------- openings

TEST_F(Stalker, MadeNextToMarkItStaysHiddenInFiveSecondRoundsUntilHeIsEightTilesAway) {
    PlaceMark({6, 3});
    // A second stalker next to the fixture's own, two tiles from Mark, made here so that its
    // opening starts with Mark already near.
    GameObject* o = world->Instantiate("Prefabs\\Adam Searching", {4, 3, 0});
    auto* second = o->GetComponent<game::Adam_Searching>();
    auto* sprite = o->GetComponent<engine::SpriteRenderer>();
    world->StepFrames(1);
    EXPECT_FALSE(sprite->Enabled());
    Seconds(9.8);
    EXPECT_FALSE(sprite->Enabled()) << "two rounds with him near";
    EXPECT_TRUE(second->isGivingHeadStart);
    // Mark is moved shortly before the round ends, and 12 - 4 = 8 tiles must already count as far
    // enough. The move alone does not free it; the check comes when the round is over.
    PlaceMark({12, 3});  // exactly 8 away
    Seconds(0.4);        // the second round ends at 10 s
    EXPECT_TRUE(sprite->Enabled());
    EXPECT_FALSE(second->isGivingHeadStart);
    EXPECT_FALSE(second->SawMark);
    EXPECT_EQ(o->GetComponent<engine::AudioSource>()->clip.name, "stalker_breath_loop");
}

TEST_F(Stalker, TheStoryOpeningWalksItOutOfTheRoomOnItsTimetable) {
    PlaceMark({1, 5});
    Release({2, 1});
    adam->isWaitingToMove = true;  // no turns: only the opening moves it
    // The opening is started while the cutscene flag is off, so it has to wait. The three seconds
    // below show that its clock starts with the flag and not with the coroutine.
    gm->isStartingCutscene = false;
    adam->StartCoroutine(adam->StartCinematic());
    auto* sprite = adam->gameObject().GetComponent<engine::SpriteRenderer>();
    auto* source = adam->gameObject().GetComponent<engine::AudioSource>();
    EXPECT_FALSE(sprite->Enabled());
    EXPECT_FALSE(adam->boxCollider->Enabled());
    EXPECT_TRUE(adam->isGivingHeadStart);
    Seconds(3);
    EXPECT_EQ(AdamAt(), Vec2(2, 1)) << "it waits for the cutscene";
    EXPECT_FALSE(source->IsPlaying());

    gm->isStartingCutscene = true;
    const double t0 = world->time.time;
    struct Case {
        double at;  // seconds after the cutscene began
        Vec2 where;
        bool shown;
        bool breathing;
    };
    // 1 s: the breath; 5 s: shown; 6 s: up; 8 s: right; 9 s: hidden and right, then right
    // every half second; 10.5 s: shown for the last step.
    const Case timetable[] = {
        {0.9, {2, 1}, false, false}, {1.1, {2, 1}, false, true}, {4.9, {2, 1}, false, true},
        {5.1, {2, 1}, true, true},   {6.4, {2, 2}, true, true},  {8.4, {3, 2}, true, true},
        {9.4, {4, 2}, false, true},  {9.9, {5, 2}, false, true}, {10.4, {6, 2}, false, true},
        {10.9, {7, 2}, true, true},
    };
    for (const Case& c : timetable) {
        // Waits until a time counted from t0, not for the gap between two rows, so rounding to
        // whole frames does not add up along the table. Checks sit a little before or after an
        // event, such as 0.9 and 1.1 around the breath at 1 s.
        Seconds(t0 + c.at - world->time.time);
        EXPECT_EQ(AdamAt(), c.where) << c.at;
        EXPECT_EQ(sprite->Enabled(), c.shown) << c.at;
        EXPECT_EQ(source->IsPlaying(), c.breathing) << c.at;
        // The opening itself ends the cutscene at 9 s: the flag is still set at 8.4 and cleared by
        // 9.4.
        EXPECT_EQ(gm->isStartingCutscene, c.at < 9) << c.at;
    }
    EXPECT_EQ(source->clip.name, "stalker_breath_loop");
    EXPECT_TRUE(source->loop);
    Seconds(0.3);
    // It now stands on (7, 2) with Mark on (1, 5): the square root of 36 + 9 is about 6.7, inside
    // the range in which it keeps waiting.
    EXPECT_TRUE(adam->isGivingHeadStart) << "Mark is 6.7 tiles off: it waits on";
    EXPECT_FALSE(adam->SawMark);
    PlaceMark({7, 3});  // one tile: too close to wait
    world->StepFrames(2);
    EXPECT_FALSE(adam->isGivingHeadStart);
    EXPECT_TRUE(adam->isBacktracking) << "it goes back along its own steps";
    EXPECT_TRUE(adam->isSearching);
    EXPECT_FALSE(adam->SawMark);
}

TEST_F(Stalker, TheFreeGamesEntranceGrowsItTowardTheCameraThenItHuntsAsIfItHadSeenHim) {
    Load({"GameManager.isFreeGame=true"});
    BuildRoom({0, 0}, ROOM);
    PlaceMark({1, 5});
    Release({3, 5});
    adam->isGivingHeadStart = true;  // as when it was made: the entrance lets it go
    adam->isWaitingToMove = true;    // no turns: only the entrance moves it
    auto* sprite = adam->gameObject().GetComponent<engine::SpriteRenderer>();
    sprite->SetEnabled(false);  // the floor hides it until the top door shows it
    adam->StartCoroutine(adam->StartFreeCinematic());
    gm->isStartingFreeGameCinematic = true;
    // The cinematic flag alone is not enough: with the renderer still off, the entrance must not
    // begin and the breath must stay silent.
    Seconds(1);
    EXPECT_FALSE(adam->isStartFreeCinematic) << "not before it is shown";
    EXPECT_FLOAT_EQ(adam->backgoundSoundVolume, 0);

    sprite->SetEnabled(true);
    world->StepFrames(1);
    const double t0 = world->time.time;
    EXPECT_TRUE(adam->isStartFreeCinematic);
    EXPECT_FLOAT_EQ(game::SoundManager::instance->backgroundVolume, 0.5f);
    world->StepFrames(10);
    // Ten frames at 0.01 make 0.1. The tolerance is about one frame's worth, for a start one frame
    // earlier or later.
    EXPECT_NEAR(adam->backgoundSoundVolume, 0.1f, 0.011f) << "louder by a hundredth a frame";

    struct Case {
        double at;
        Vec2 where;
        float scale;
    };
    // After 3 seconds it takes one step down and then three to the right, 0.2 seconds apart. It
    // grows by half with the first three, 1.5, 2 and 2.5, and is back at 1 on the fourth.
    const Case entrance[] = {{2.9, {3, 5}, 1},
                             {3.1, {3, 4}, 1.5f},
                             {3.3, {4, 4}, 2},
                             {3.5, {5, 4}, 2.5f},
                             {3.7, {6, 4}, 1}};
    for (const Case& c : entrance) {
        Seconds(t0 + c.at - world->time.time);
        // The scale changes with the step, but the body needs some frames to arrive, so the
        // position is read once it stands still. Twenty frames at most keep a stuck move from
        // using up the timetable.
        Until([this] { return !adam->isMoving; }, 20);
        EXPECT_EQ(AdamAt(), c.where) << c.at;
        EXPECT_FLOAT_EQ(adam->gameObject().LocalScale().x, c.scale) << c.at;
        EXPECT_FLOAT_EQ(adam->gameObject().LocalScale().y, c.scale) << c.at;
    }
    EXPECT_FALSE(adam->isStartFreeCinematic);
    auto* music = game::SoundManager::instance->backgroundSource;
    EXPECT_EQ(music->clip.name, "music_low_strings") << "after the old background faded out";
    EXPECT_TRUE(music->loop);
    EXPECT_TRUE(adam->isGivingHeadStart) << "Mark is five tiles off: it waits";
    // Mark is now one tile above it on (6, 4), too close for it to go on waiting.
    PlaceMark({6, 5});
    world->StepFrames(2);
    EXPECT_FALSE(adam->isGivingHeadStart);
    EXPECT_TRUE(adam->SawMark) << "the free game's stalker starts out as if it had seen him";
    EXPECT_TRUE(adam->isBacktracking);
}

// ---------------------------------------------------------------- the shared clock, the walk back

TEST_F(Stalker, TheSharedClockEndsTheWaitsOnceItHasRunPastTheirLimits) {
    PlaceMark({6, 3});
    Release({3, 3});
    adam->isWaitingToMove = true;
    struct Case {
        Vec2 at;
        float timer;
        bool holds;
    };
    // Mark stands on (6, 3): 3 tiles, 1 tile and 8 tiles away.
    for (const Case& c :
         {Case{{3, 3}, 0, true}, Case{{3, 3}, 9.9f, true}, Case{{3, 3}, 10.5f, false},
          Case{{5, 3}, 0, false}, Case{{6, 11}, 0, false}}) {
        Place(c.at);
        adam->timer = c.timer;
        EXPECT_EQ(adam->IsCloseToPlayerButNotTooClose(), c.holds) << c.at.x << "," << c.at.y;
        // The check is no plain query: calling it moves the shared clock on, so an extra call
        // shortens the wait.
        EXPECT_GT(adam->timer, c.timer) << "every check adds the frame time";
    }
    Place({3, 3});
    adam->timer = 10.5f;
    adam->StartCoroutine(adam->WaitForATime());
    // No frame has run since the start of the coroutine, so the wait ended within the call itself.
    EXPECT_FALSE(adam->isGivingHeadStart) << "past 10 s the wait ends on its first check";
    EXPECT_TRUE(adam->isBacktracking);

    adam->timer = 5.5f;
    adam->isMarkHiding = true;
    adam->StartCoroutine(adam->HideAndWaitForATime());
    EXPECT_FALSE(adam->isHiding) << "past 5 s the hiding wait ends on its first check";
    EXPECT_FALSE(adam->isGivingHeadStart);
}

TEST_F(Stalker, TheWalkBackStartsOnTheSpotAndGoesOneEntryFurtherEachStep) {
    Release({3, 3});
    adam->movement_history = {{1, 1}, {2, 1}, {3, 1}, {3, 2}, {3, 3}};
    adam->current_movement_history = 5;
    // The answers are entries 4, 2 and 0 of the history: one back from the end, then two further.
    // Three more would pass the beginning, so the third step stops at the first entry, and the
    // last two calls stay there. The calls run on one stalker in this order.
    const std::pair<int, Vec2> steps[] = {
        {1, {3, 3}}, {2, {3, 1}}, {3, {1, 1}}, {4, {1, 1}}, {0, {1, 1}}};
    for (const auto& [n, expected] : steps) {
        adam->CurrentNumBacktracks = n;
        EXPECT_EQ(adam->GetNextBacktrackPosition(), expected) << n;
    }
}

// ---------------------------------------------------------------- room ghosts and the bed

class FakeShowerGhost : public engine::Component, public game::StalkerPrey {
public:
    // A count and not a flag, so that a second kill would show.
    int deaths = 0;
    Kind PreyKind() const override { return Kind::ShowerGhost; }
    // Differs from the tile the ghost is put on, (4, 3), so the test can tell whether the stalker
    // was moved to this place or just stepped forward.
    Vec2 StalkerKillPosition() const override { return {5, 2}; }
    void DieByStalker() override { ++deaths; }
};

TEST_F(Stalker, ItKillsTheShowerGhostOnceThenWaitsAndStepsDown) {
    PlaceMark({1, 5});
    Release({3, 3});
    adam->isWaitingToMove = true;
    GameObject* ghost = world->CreateObject("ShowerGhost");
    ghost->tag = "Enemy";
    // The layer, the tag and the collider let the stalker's move run into the ghost. The collider
    // is a little smaller than a tile, so it does not reach into the neighbouring ones.
    ghost->layer = engine::LayerMask::NameToLayer("Units");
    ghost->SetPosition({4, 3, 0});
    ghost->AddComponent<engine::BoxCollider2D>()->size = {0.9f, 0.9f};
    auto* shower = ghost->AddComponent<FakeShowerGhost>();
    world->StepFrames(1);

    // The move counts as blocked, yet the kill has already happened inside the call: the death,
    // the game's flag and the head start are set without a frame in between.
    EXPECT_FALSE(adam->AttemptMove(1, 0));
    EXPECT_EQ(shower->deaths, 1);
    EXPECT_TRUE(gm->isBathroomGhostDead);
    EXPECT_TRUE(adam->isGivingHeadStart);
    world->StepFrames(2);
    EXPECT_EQ(AdamAt(), Vec2(5, 2)) << "it stands where the shower ghost was taken";
    adam->OnCantMove(ghost);
    EXPECT_EQ(shower->deaths, 1) << "the bathroom ghost dies once";

    // The wait lasts about 8 seconds: it still holds just before and is over by 8.2. The step
    // down, from (5, 2) to (5, 1), follows without a turn, since its own turns are switched off.
    Seconds(7.8);
    EXPECT_TRUE(adam->isGivingHeadStart);
    Seconds(0.4);
    EXPECT_FALSE(adam->isGivingHeadStart);
    Until([this] { return !adam->isMoving; });
    EXPECT_EQ(AdamAt(), Vec2(5, 1)) << "one step down when the wait is over";
}

TEST_F(Stalker, TheWaitAfterAKillEndsWhenMarkChangesRoom) {
    PlaceMark({1, 5});
    Release({3, 3});
    adam->isWaitingToMove = true;
    // The flag is set by hand because the wait is started here without a kill before it.
    adam->isGivingHeadStart = true;
    adam->StartCoroutine(adam->GiveHeadStart2());
    Seconds(1);
    EXPECT_TRUE(adam->isGivingHeadStart);
    // The room change comes after one second, far short of the full wait, so only the event can
    // have ended it.
    game::BoardManager::OnChangeRoom.Invoke({0, 0});
    world->StepFrames(2);
    EXPECT_FALSE(adam->isGivingHeadStart);
}

TEST_F(Stalker, RunningIntoTheHauntedBedsMiddleItCrossesTheBed) {
    BuildRoom({0, 0}, {
                          "WWWWWWW",
                          "W.....W",
                          "W.H...W",
                          "W.....W",
                          "WWWWWWW",
                      });
    // The bed's own ghost would be what the stalker meets (and kills); this is a bed whose
    // ghost has gone.
    if (engine::GameObject* ghost = world->Find("BedroomGhost")) world->Destroy(ghost);
    // A frame runs so that the ghost is gone before the stalker tries the bed's tile.
    world->StepFrames(1);
    PlaceMark({5, 3});
    Release({1, 2});
    adam->isWaitingToMove = true;
    // No turn chooses a direction here, so the fields that hold it are set to match the attempted
    // move.
    adam->xDir = 1;
    adam->yDir = 0;
    // The attempt reports a blocked move, since the bed is in the way. The crossing is a separate
    // step started from that contact, so the position is checked only after the movement ends.
    EXPECT_FALSE(adam->AttemptMove(1, 0));
    Until([this] { return !adam->isMoving; });
    EXPECT_EQ(AdamAt(), Vec2(2, 2)) << "onto the bed, no furniture stops the no-clip step";
}

}  // namespace
