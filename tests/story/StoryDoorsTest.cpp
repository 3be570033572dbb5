// The opening's doors: the stuck starting door that gives way for the stalker, the starting
// hallway's four doors, and what every scripted door keeps over a room change.
#include <gtest/gtest.h>

#include "effects/TypeWriterEffect.h"
#include "engine/Log.h"
#include "engine/animation/Animator.h"
#include "story/StartingDoor.h"
#include "story/StartingHallwayDoors.h"
#include "story/StoryDoor.h"
#include "story/StoryKit.h"
#include "story/TopDoorBurnedroomHaunted.h"

namespace {

using engine::GameObject;
using engine::KeyCode;
using engine::Vec2;
using game::StoryDoor;

// Checks the scripted doors through three separate signs: the layer, which decides whether Mark
// can walk through, IsOpen, and the DoorOpen and DoorClosed children that are drawn. Passable and
// open are not the same, as a door may let him through while it still looks closed. The
// controller's flags are set before a door is made and settle its layer within its first frames.
// Opening comes later, from the cut-scene's delay, Mark's touch or a direct call, or at once from
// a saved state.
class StoryDoors : public story_kit::StoryStage {};

TEST_F(StoryDoors, TheStartingDoorHoldsUntilTheCutSceneAndGivesWayThreeSecondsLater) {
    gm->isDoorStuck = true;
    gm->isStartingCutscene = false;
    GameObject* door = Make("BotDoorStartingBedroom", {15, 19});
    // One tile above the door and facing it, so the Down key walks him straight into it.
    auto* mark = MakePlayer({15, 20});
    mark->ForceDirection(game::Player::Direction::Down);
    EXPECT_EQ(door->layer, Layer("PlayerBlockingLayer"));

    // Walking into it: he stays where he is and says so.
    Press(KeyCode::DownArrow);
    Seconds(0.5);
    Release(KeyCode::DownArrow);
    EXPECT_EQ(mark->BodyPosition(), Vec2(15, 20)) << "a stuck door stops him";
    EXPECT_FALSE(mark->gameObject()
                     .FindChild("NewWords")
                     ->GetComponent<game::TypeWriterEffect>()
                     ->fullText.empty())
        << "he comments on the stuck door";

    // Far longer than the three-second delay, with the cut-scene flag still off, so time alone
    // cannot open the door.
    Seconds(10);
    EXPECT_TRUE(gm->isDoorStuck) << "only the cut-scene opens it";
    gm->isStartingCutscene = true;
    // The delay runs from the moment the flag is set. 2.9 s is just short of it and the next 0.2 s
    // makes 3.1 s, so the opening is pinned between the two.
    Seconds(2.9);
    EXPECT_FALSE(door->GetComponent<StoryDoor>()->IsOpen());
    EXPECT_TRUE(gm->isDoorStuck);
    Seconds(0.2);
    EXPECT_TRUE(door->GetComponent<StoryDoor>()->IsOpen());
    EXPECT_TRUE(Shown(door, "DoorOpen"));
    EXPECT_FALSE(Shown(door, "DoorClosed"));
    EXPECT_EQ(door->layer, StoryDoor::PassableLayer());
    // The door clears the controller's flag itself as it gives way. The hallway doors go by the
    // same flag, so this also frees those that were held by it.
    EXPECT_FALSE(gm->isDoorStuck);
}

TEST_F(StoryDoors, TheStartingDoorIsPassableAtOnceWhenNothingHoldsIt) {
    struct Case {
        const char* what;
        bool debug, stuck;
    };
    // In the debug row isDoorStuck starts true and the door has to clear it; in the other it
    // starts false and has to stay so.
    for (Case c : {Case{"debug mode never sticks", true, true},
                   Case{"after the first escape", false, false}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        gm->isDebugMode = c.debug;
        gm->isDoorStuck = c.stuck;
        GameObject* door = Make("BotDoorStartingBedroom", {15, 19});
        world->StepFrames(2);
        EXPECT_EQ(door->layer, StoryDoor::PassableLayer());
        EXPECT_FALSE(gm->isDoorStuck);
        EXPECT_FALSE(door->GetComponent<StoryDoor>()->IsOpen()) << "passable, not opened";
        TearDown();
    }
}

TEST_F(StoryDoors, TheHallwayDoorsHoldUntilTheFirstEscape) {
    struct Case {
        const char* door;
        bool free, stuck;
        const char* layer;
    };
    const char* held = "PlayerBlockingLayer";
    const char* open = "PassableDoor";
    // The left and bottom doors follow isDoorStuck alone and the right door ignores both flags.
    // The top door is held by either one: with stuck false it is open in the story but still
    // blocked in the free run.
    for (Case c : {
             Case{"TopDoorStartingHallway", false, true, held},
             Case{"TopDoorStartingHallway", false, false, open},
             Case{"TopDoorStartingHallway", true, false, held},  // the free run never goes back
             Case{"LeftDoorStartingHallway", false, true, held},
             Case{"LeftDoorStartingHallway", false, false, open},
             Case{"LeftDoorStartingHallway", true, false, open},
             Case{"BotDoorStartingHallway", false, true, held},
             Case{"BotDoorStartingHallway", true, false, open},
             Case{"RightDoorStartingHallway", false, true, open},
             Case{"RightDoorStartingHallway", true, true, open},
         }) {
        SCOPED_TRACE(std::string(c.door) + (c.free ? " free" : " story") +
                     (c.stuck ? " stuck" : " escaped"));
        SetUp();
        gm->isFreeGame = c.free;
        gm->isDoorStuck = c.stuck;
        // Marks the free run's opening scene as already played, so the free rows show the doors as
        // they stand after it.
        gm->hasDoneFreeGameCinematic = true;
        GameObject* door = Make(c.door, {15, 22});
        // The layer is read only after two frames, which give the door time to act on the flags
        // set above.
        world->StepFrames(2);
        EXPECT_EQ(door->layer, Layer(c.layer));
        TearDown();
    }
}

TEST_F(StoryDoors, EveryScriptedDoorComesBackAsItWasSaved) {
    // All six names share one world with no reset between them, so doors of earlier rounds are
    // still there. Within a round the three doors stand on x = 10, 11 and 12, each on its own
    // tile.
    for (const char* name :
         {"BotDoorStartingBedroom", "TopDoorStartingHallway", "LeftDoorStartingHallway",
          "RightDoorStartingHallway", "BotDoorStartingHallway", "TopDoorBurnedroomHaunted"}) {
        SCOPED_TRACE(name);
        GameObject* fresh = Make(name, {10, 10});
        world->StepFrames(1);
        auto* door = fresh->GetComponent<StoryDoor>();
        // Both pairs are False on a fresh door, so DoorClosed is not the opposite of DoorOpen and
        // cannot be used to tell whether the door is shut.
        EXPECT_EQ(door->SaveState(),
                  (game::States{{"DoorOpen", "False"}, {"DoorClosed", "False"}}));
        EXPECT_TRUE(Shown(fresh, "DoorClosed"));
        EXPECT_FALSE(Shown(fresh, "DoorOpen"));

        // No frame runs after the load, so LoadState itself has to switch the look. The unknown
        // key "Other" has no effect, and the lower-case "true" is written back as "True".
        GameObject* again = Remake(name, {11, 10}, {{"DoorOpen", "true"}, {"Other", "x"}});
        EXPECT_TRUE(again->GetComponent<StoryDoor>()->IsOpen()) << "any letter case";
        EXPECT_TRUE(Shown(again, "DoorOpen"));
        EXPECT_FALSE(Shown(again, "DoorClosed"));
        EXPECT_EQ(again->GetComponent<StoryDoor>()->SaveState().at("DoorOpen"), "True");

        // A value that is neither true nor false leaves the door as it was made, which is closed.
        GameObject* garbled = Remake(name, {12, 10}, {{"DoorOpen", "maybe"}});
        EXPECT_FALSE(garbled->GetComponent<StoryDoor>()->IsOpen()) << "a bad value is ignored";
        EXPECT_TRUE(Shown(garbled, "DoorClosed"));
    }
}

TEST_F(StoryDoors, MarkOpensAScriptedDoorAndAGhostDoesNot) {
    // With the door no longer stuck, the tag of the touching body is all that differs between the
    // two touches.
    gm->isDoorStuck = false;
    GameObject* door = Make("BotDoorStartingHallway", {15, 22});
    world->StepFrames(1);
    // The ghost goes first because the door stays open after Mark's touch, which would hide a
    // wrong opening. Touch calls the trigger handler directly, so neither layers nor overlap play
    // a part.
    Touch<StoryDoor>(door, Body("Enemy", {15, 22}));
    EXPECT_FALSE(door->GetComponent<StoryDoor>()->IsOpen());
    Touch<StoryDoor>(door, Body("Player", {15, 22}));
    EXPECT_TRUE(door->GetComponent<StoryDoor>()->IsOpen());
    EXPECT_TRUE(Shown(door, "DoorOpen"));
}

TEST_F(StoryDoors, AStuckDoorRattlesWhenAsked) {
    GameObject* door = Make("LeftDoorStartingHallway", {15, 22});
    world->StepFrames(1);
    auto* efx = game::SoundManager::instance->efxSource;
    ASSERT_NE(efx, nullptr);
    // Silenced first, so that a playing source afterwards can only be the rattle.
    efx->Stop();
    door->GetComponent<StoryDoor>()->MakeSound();
    EXPECT_TRUE(efx->IsPlaying());
    const std::string clip = efx->clip.name;
    // Either of the two clips will do, so the test does not depend on which one is picked.
    EXPECT_TRUE(clip == "door_locked1" || clip == "door_locked2") << clip;
}

TEST_F(StoryDoors, ASoundlessOrLookLessDoorStillWorks) {
    // Without the sound manager and without its two looks, a door still opens and keeps it.
    game::SoundManager::instance = nullptr;
    GameObject* o = world->CreateObject("BareDoor");
    // Built by hand because the template would bring the two looks along. The animator is added
    // before the door, so it is there when the door opens.
    o->AddComponent<engine::Animator>()->SetController("StoryDoor");
    auto* door = o->AddComponent<game::BotDoorStartingHallway>();
    // Both calls come before any frame has run, so opening and rattling cannot rely on the door
    // having been through an update. Reaching the checks below already shows that the absent parts
    // were tolerated.
    door->OpenDoor();
    door->MakeSound();
    EXPECT_TRUE(door->IsOpen());
    EXPECT_EQ(door->SaveState().at("DoorOpen"), "True");
}

}  // namespace
