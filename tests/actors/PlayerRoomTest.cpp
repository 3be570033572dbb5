// Doors, direction locks, exits and pickups, walked by scripted input in the floor scene.
#include "actors/ContactKiller.h"
#include "actors/PlayerKit.h"
#include "actors/Torch.h"
#include "engine/Log.h"
#include "ghosts/Enemy.h"

using namespace engine;
using player_kit::Stage;
using player_kit::START;

namespace {

class PlayerDoors : public Stage {};

// Timeline from the press: at 0.3 s he is on the door and fading with no call made, by 0.7 s one
// call is recorded, and by 1.2 s he stands at (15, 23). The stage's arrival table supplies that
// landing point, so the fake builder moves him there while it records the call.
TEST_F(PlayerDoors, WalkingIntoADoorChangesRoomAndTheOppositeLockKeepsHimThere) {
    TwoRooms();
    game::Player* mark = MakePlayer();
    Press(KeyCode::UpArrow);
    Seconds(0.3);  // turn up and step onto the door tile; its area starts the change
    Release(KeyCode::UpArrow);
    EXPECT_TRUE(mark->changingRoom);
    EXPECT_TRUE(mark->botMovementLocked) << "set as the change starts";
    EXPECT_LT(mark->gameObject().GetComponent<SpriteRenderer>()->color.a, 1) << "fading out";
    EXPECT_TRUE(floor->calls.empty()) << "the change waits 0.3 s";
    Seconds(0.4);
    ASSERT_EQ(floor->calls.size(), 1u);
    EXPECT_EQ(floor->calls[0].door, "TopDoor");
    // The builder is given the door he left by, not the place where he will land.
    EXPECT_EQ(floor->calls[0].at, Vec2(15, 21));
    Seconds(0.5);
    EXPECT_EQ(mark->BodyPosition(), Vec2(15, 23)) << "standing on the far room's bottom door";
    EXPECT_TRUE(mark->botMovementLocked);
    EXPECT_TRUE(mark->isInDoor);
    EXPECT_FALSE(mark->changingRoom);
    EXPECT_EQ(mark->gameObject().GetComponent<SpriteRenderer>()->color.a, 1)
        << "faded out while leaving, opaque again on arrival";
    // Two seconds is far longer than the 0.3 s wait, so a change started by the arrival door would
    // show up as a second call.
    Seconds(2);
    EXPECT_EQ(floor->calls.size(), 1u) << "the lock keeps him from bouncing straight back";
}

// His path is (15, 20), (15, 21), (15, 23) and back to (15, 21). He arrives facing up on a bottom
// door, so Down is a turn that frees the lock without moving him off the tile, and the door can
// act on him where he stands.
TEST_F(PlayerDoors, TurningToFaceTheDoorClearsTheLockAndGoesBack) {
    TwoRooms();
    game::Player* mark = MakePlayer();
    Press(KeyCode::UpArrow);
    Seconds(0.5);
    Release(KeyCode::UpArrow);
    Seconds(0.5);
    ASSERT_TRUE(mark->botMovementLocked);

    Press(KeyCode::DownArrow);
    // One frame is enough for the turn. A key held longer would go on to a step, as the held Up
    // above does.
    world->StepFrames(1);
    Release(KeyCode::DownArrow);
    EXPECT_TRUE(mark->IsFacing(game::Player::Direction::Down));
    EXPECT_FALSE(mark->botMovementLocked) << "the turn cleared the lock of its direction";
    EXPECT_EQ(mark->BodyPosition(), Vec2(15, 23)) << "the first press only turns";
    Seconds(0.6);
    ASSERT_EQ(floor->calls.size(), 2u) << "once the turn is over the door takes him back";
    EXPECT_EQ(floor->calls[1].door, "BotDoor");
    EXPECT_EQ(floor->calls[1].at, Vec2(15, 23));
    Seconds(0.3);
    EXPECT_EQ(mark->BodyPosition(), Vec2(15, 21));
    // The return trip sets the opposite lock too: he left by a bottom door, so the top direction
    // is now locked.
    EXPECT_TRUE(mark->topMovementLocked);
}

// Here the second press matches the way he already faces, so he moves from (15, 23) to (15, 24)
// and is off the door before it can take him back. The call count stays at the one from the way
// in.
TEST_F(PlayerDoors, AStepAwayFromTheArrivalDoorLeavesHimInTheNewRoom) {
    TwoRooms();
    game::Player* mark = MakePlayer();
    Press(KeyCode::UpArrow);
    Seconds(0.5);
    Release(KeyCode::UpArrow);
    Seconds(0.5);
    Press(KeyCode::UpArrow);  // already facing up: a step, which clears every lock
    world->StepFrames(1);
    Release(KeyCode::UpArrow);
    EXPECT_FALSE(mark->botMovementLocked);
    EXPECT_FALSE(mark->isInDoor);
    Seconds(1);
    EXPECT_EQ(mark->BodyPosition(), Vec2(15, 24));
    EXPECT_EQ(floor->calls.size(), 1u);
}

// The two doors with the starting bedroom's names each raise their own build flag. The third case
// has the same tag, place and key as the second but a plain name, and raises neither, which shows
// that the name decides and not the tag.
TEST_F(PlayerDoors, TheStartingRoomsDoorsAskForTheirSetPieceRooms) {
    struct Case {
        const char* name;
        const char* tag;
        Vec2 at;
        KeyCode key;
        bool hallway, bathroom;
    };
    for (const Case& c :
         {Case{"BotDoorStartingBedroom(Clone)",
               "BotDoor",
               {15, 19},
               KeyCode::DownArrow,
               true,
               false},
          Case{"RightDoorStartingBedroom(Clone)",
               "RightDoor",
               {16, 20},
               KeyCode::RightArrow,
               false,
               true},
          Case{"RightDoor(Clone)", "RightDoor", {16, 20}, KeyCode::RightArrow, false, false}}) {
        SCOPED_TRACE(c.name);
        // The fixture has already been set up once before the body runs, so each case first closes
        // that world and opens a fresh one. Otherwise recorded calls and build flags would carry
        // over; the framework's own teardown closes the last world.
        TearDown();
        SetUp();
        Door(c.name, c.tag, c.at);
        MakePlayer();
        Press(c.key);
        // Long enough for the turn, the step and the 0.3 s wait. No arrival is set for these
        // doors, so the fake builder records the call and leaves him where he is.
        Seconds(0.8);
        ASSERT_EQ(floor->calls.size(), 1u);
        EXPECT_EQ(gm->buildStartingHallway, c.hallway);
        EXPECT_EQ(gm->buildStartingBathroom, c.bathroom);
    }
}

// Each area is laid right over him, so no walking is needed. Clearing the lock by hand while he is
// still inside tells the two kinds apart: Top, Right and Left are locked again within two frames,
// while Bot stays clear.
TEST_F(PlayerDoors, LockAreasByTagAndTheBotAreaLocksOnlyOnEntering) {
    game::Player* mark = MakePlayer();
    struct Case {
        const char* tag;
        // A pointer to member, so that one loop can read and clear a different lock in each case.
        bool game::Player::*lock;
        bool relockedWhileStaying;
    };
    for (const Case& c : {Case{"Top", &game::Player::topMovementLocked, true},
                          Case{"Right", &game::Player::rightMovementLocked, true},
                          Case{"Left", &game::Player::leftMovementLocked, true},
                          Case{"Bot", &game::Player::botMovementLocked, false}}) {
        SCOPED_TRACE(c.tag);
        GameObject* area = Tile(std::string(c.tag) + "Area", c.tag, "Default", START, true);
        world->StepFrames(2);
        EXPECT_TRUE(mark->*c.lock) << "entering the area locks its direction";
        mark->*c.lock = false;
        world->StepFrames(2);
        EXPECT_EQ(mark->*c.lock, c.relockedWhileStaying);
        // The area must be gone before the lock is cleared, or the kinds that relock while he
        // stays would set it again and spoil the next case.
        world->Destroy(area);
        world->StepFrames(2);
        mark->*c.lock = false;
    }
    EXPECT_FALSE(mark->isInDoor) << "areas whose names are not doors do not put him in a door";
    // Same tag as the first area of the loop, with only the name changed, so isInDoor follows the
    // name and the lock follows the tag.
    Tile("TopDoorFrame", "Top", "Default", START, true);
    world->StepFrames(2);
    EXPECT_TRUE(mark->isInDoor) << "one named like a door does";
}

// The wall at (14, 20) is directly to his left, so he stays at START throughout. The second half
// repeats the push with playKnockbackAnimation off and expects neither the trigger nor the bump
// state.
TEST_F(PlayerDoors, AStepIntoAWallIsRefusedWithAKnockBack) {
    Wall({14, 20});
    game::Player* mark = MakePlayer();
    Press(KeyCode::LeftArrow);
    world->StepFrames(1);
    EXPECT_TRUE(mark->IsFacing(game::Player::Direction::Left));
    EXPECT_FALSE(AnimatorOf(mark).GetTrigger("MarkCantMove")) << "the first frame only turns";
    Seconds(0.1);
    EXPECT_EQ(AnimatorOf(mark).CurrentStateName(), "BumpLeft");
    EXPECT_EQ(mark->BodyPosition(), START);
    Release(KeyCode::LeftArrow);

    mark->playKnockbackAnimation = false;
    // The first bump has to finish and its trigger has to be cleared before the second push; a
    // leftover of either would look like a new knock-back.
    Seconds(0.5);
    AnimatorOf(mark).ResetTrigger("MarkCantMove");
    Press(KeyCode::LeftArrow);
    Seconds(0.1);
    EXPECT_FALSE(AnimatorOf(mark).GetTrigger("MarkCantMove"));
    EXPECT_NE(AnimatorOf(mark).CurrentStateName(), "BumpLeft");
}

class PlayerExits : public Stage {};

// At 0.4 s he is falling but the level is still 1. A second later the story cases are at level 2
// with fell set, while the free run stays at level 1 and is over. Both exit tags behave alike in
// the story.
TEST_F(PlayerExits, AnExitInTheStoryReloadsTheLevelAsAFall) {
    struct Case {
        const char* tag;
        bool freeGame;
        bool reloads;
    };
    for (const Case& c :
         {Case{"Exit", false, true}, Case{"BurnedExit", false, true}, Case{"Exit", true, false}}) {
        SCOPED_TRACE(std::string(c.tag) + (c.freeGame ? " free" : " story"));
        TearDown();
        SetUp();
        gm->isFreeGame = c.freeGame;
        Tile("Exit", c.tag, "Default", {15, 21}, true);
        game::Player* mark = MakePlayer();
        // Taken while he exists, because he is gone by the last checks. The raw pointer must not
        // be used after that, whereas the Ref can still be asked whether its object is there.
        Ref<GameObject> markObject = &mark->gameObject();
        // Lit beforehand, so that finding it out later shows the exit put it out.
        mark->gameObject().FindChild("Torch")->GetComponent<game::Torch>()->TurnOn();
        Press(KeyCode::UpArrow);
        Seconds(0.4);
        Release(KeyCode::UpArrow);
        ASSERT_TRUE(markObject);
        EXPECT_TRUE(AnimatorOf(mark).GetBool("MarkExiting"));
        EXPECT_FALSE(mark->Enabled()) << "no more per-frame logic once he is falling";
        EXPECT_FALSE(mark->gameObject().FindChild("Torch")->GetComponent<game::Torch>()->IsOn());
        EXPECT_EQ(gm->level, 1);
        EXPECT_FALSE(gm->fell);
        Seconds(1);
        EXPECT_EQ(gm->level, c.reloads ? 2 : 1) << "a reload is the next level";
        EXPECT_EQ(gm->fell, c.reloads);
        // A fall takes him away with the old scene; the free run's game over after a second.
        EXPECT_EQ(!markObject, c.reloads || c.freeGame);
        EXPECT_EQ(gm->isGameOver, c.freeGame) << "the way out ends a free run";
    }
}

// He has 1 food, and the death test below shows that losing 1 is enough to kill him. A loss of 5
// that leaves both food and movement untouched was therefore ignored, not merely survived.
TEST_F(PlayerExits, DamageWhileExitingIsIgnored) {
    Tile("Exit", "Exit", "Default", {15, 21}, true);
    game::Player* mark = MakePlayer();
    Press(KeyCode::UpArrow);
    Seconds(0.4);
    mark->LoseFood(5, nullptr);
    EXPECT_EQ(mark->food, 1);
    EXPECT_FALSE(mark->stopMoving);
}

// One second of walking right carries him over (16, 20) and (17, 20), taking the total from 1 to
// 31. The pickups are only deactivated, so their pointers can still be read afterwards.
TEST_F(PlayerExits, FoodAndSodaAddPointsAndVanish) {
    GameObject* soda = Tile("Soda", "Soda", "Default", {16, 20}, true);
    GameObject* food = Tile("Food", "Food", "Default", {17, 20}, true);
    game::Player* mark = MakePlayer();
    Press(KeyCode::RightArrow);
    Seconds(1);
    Release(KeyCode::RightArrow);
    EXPECT_EQ(mark->food, 1 + 20 + 10);
    EXPECT_FALSE(soda->ActiveSelf());
    EXPECT_FALSE(food->ActiveSelf());
    world->Destroy(&mark->gameObject());
    // The hand-back is checked after a frame has run, since the destruction requested above is
    // carried out by the world's step.
    world->StepFrames(1);
    EXPECT_EQ(gm->playerFoodPoints, 31) << "his points go back to the controller when he goes";
}

class PlayerDamage : public Stage {};

TEST_F(PlayerDamage, DeathStopsTheTimerTheMusicAndThePlayer) {
    game::Player* mark = MakePlayer();
    auto* audio = world->GetSystem<AudioSystem>();
    gm->StartCounting();
    world->StepFrames(1);
    ASSERT_TRUE(game::SoundManager::instance->musicSource->IsPlaying());
    mark->LoseFood(1, nullptr);
    // The animator may already have used up the trigger by entering its state, so either sign
    // counts as the hit having been played.
    EXPECT_TRUE(AnimatorOf(mark).GetTrigger("MarkHit") ||
                AnimatorOf(mark).CurrentStateName() == "Hit");
    EXPECT_TRUE(mark->IsDead());
    EXPECT_FALSE(gm->isCounting);
    EXPECT_TRUE(mark->stopMoving);
    EXPECT_FALSE(game::SoundManager::instance->musicSource->IsPlaying());
    EXPECT_EQ(audio->CountPlays("game_over"), 1);
    // A room change can still be under way when he dies, so the teleport itself has to refuse a
    // dead player.
    mark->TeleportMark({3, 3});
    world->StepFrames(3);
    EXPECT_EQ(mark->BodyPosition(), START) << "a dead player is not moved into the next room";
}

// The killer is asked only when he is killable and visible, and he stops only if the answer is
// yes. The second case is asked once and answers no, so touches is 1 and he keeps moving; the last
// two are not asked at all.
TEST_F(PlayerDamage, AGhostsTouchAsksEveryKillerOnItAndStopsHimWhenOneKills) {
    // A ghost kind whose touch kills when it says so.
    class Killer : public game::Enemy, public game::ContactKiller {
    public:
        bool kills = true;
        // Expected to be 1 after two frames of overlap, so a lasting touch asks only once.
        int touches = 0;
        bool TouchPlayer(game::Player&) override {
            ++touches;
            return kills;
        }
    };
    game::Player* mark = MakePlayer();
    struct Case {
        bool killable, hidden, kills, stops;
    };
    for (const Case& c : {Case{true, false, true, true}, Case{true, false, false, false},
                          Case{false, false, true, false}, Case{true, true, true, false}}) {
        // The first case leaves him stopped, which would make the later cases that expect false
        // fail.
        mark->stopMoving = false;
        gm->playerIsKillable = c.killable;
        mark->gameObject().GetComponent<SpriteRenderer>()->SetEnabled(!c.hidden);
        GameObject* ghost = Tile("Ghost", "Enemy", "Default", START, true);
        ghost->AddComponent<Rigidbody2D>();
        auto* killer = ghost->AddComponent<Killer>();
        killer->kills = c.kills;
        world->StepFrames(2);
        EXPECT_EQ(killer->touches, c.killable && !c.hidden ? 1 : 0);
        EXPECT_EQ(mark->stopMoving, c.stops);
        world->Destroy(ghost);
        world->StepFrames(1);
    }
}

}  // namespace
