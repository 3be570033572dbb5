// The free run's opening: the trigger area that sets it going, and the hallway's top door that
// plays its drowning sound, opens on the stalker and shuts again.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "ghosts/StalkerKit.h"
#include "story/FreeCinematicTrigger.h"
#include "story/StartingHallwayDoors.h"
#include "story/StoryKit.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using game::FreeCinematicTrigger;

class FreeCinematic : public story_kit::StoryStage {
protected:
    // Calls the trigger handler directly with the body's collider, so no physics step is needed
    // and the body need not overlap the area. The body must have a collider.
    void StayIn(GameObject* area, GameObject* body) {
        for (auto* c : area->GetComponents<FreeCinematicTrigger>())
            c->OnTriggerStay2D(*body->GetComponent<engine::Collider2D>());
    }
};

TEST_F(FreeCinematic, TheTriggerStartsTheOpeningOnlyForMarkInAFreshFreeRun) {
    struct Case {
        const char* what;
        bool free, done;
        const char* tag;
        bool starts;
    };
    // The first case is the only one that starts the opening; each of the others changes a single
    // condition, so a failure names the check that was lost.
    for (Case c : {Case{"a free run's first pass", true, false, "Player", true},
                   Case{"the story", false, false, "Player", false},
                   Case{"already played on this floor", true, true, "Player", false},
                   Case{"a ghost in the area", true, false, "Enemy", false}}) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh stage on top of the one the fixture has already set up, so the
        // stage must bear SetUp and TearDown being called again.
        SetUp();
        gm->isFreeGame = c.free;
        gm->hasDoneFreeGameCinematic = c.done;
        // Cleared first, so that true can only come from the trigger.
        gm->isStartingFreeGameCinematic = false;
        GameObject* door = Make("RightDoorStartingHallway", {18, 22});
        GameObject* area = door->FindChild("FreeCinematicArea");
        ASSERT_NE(area, nullptr);
        StayIn(area, Body(c.tag, {17, 22}));
        EXPECT_EQ(gm->isStartingFreeGameCinematic, c.starts);
        TearDown();
    }
}

// Only the door's own tile: stepping onto it hands Mark his script first, so the opening never
// starts with him free to walk back into the hallway while the stalker comes through.
TEST_F(FreeCinematic, TheAreaIsTheRightDoorsOwnTile) {
    GameObject* door = Make("RightDoorStartingHallway", {18, 22});
    auto* box = door->FindChild("FreeCinematicArea")->GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_TRUE(box->OverlapPoint({18, 22}));
    // The next tile towards the hallway stays outside, so the opening cannot start a step early.
    EXPECT_FALSE(box->OverlapPoint({17, 22}));
}

TEST_F(FreeCinematic, TheTopDoorWaitsForTheSplashThenShowsTheStalkerAndShuts) {
    gm->isFreeGame = true;
    gm->hasDoneFreeGameCinematic = false;
    gm->isStartingFreeGameCinematic = false;
    // The splash and the stalker are bare objects known by their names, and both exist before the
    // door is made.
    GameObject* splash = world->CreateObject("SplashScreen");
    GameObject* stalker = world->CreateObject("Adam Searching(Clone)");
    auto* stalkerSprite = stalker->AddComponent<engine::SpriteRenderer>();
    // Hidden in two ways, disabled and fully transparent, so the door has to undo both before the
    // stalker can be seen.
    stalkerSprite->SetEnabled(false);
    stalkerSprite->color.a = 0;
    auto* sound = game::SoundManager::instance;
    engine::LogCapture log;
    GameObject* door = Make("TopDoorStartingHallway", {15, 24});
    auto* top = door->GetComponent<game::TopDoorStartingHallway>();
    Seconds(1);
    EXPECT_TRUE(
        log.Contains("StartFreeCinematic GameManager.instance.hasDoneFreeGameCinematic:False"));
    EXPECT_FALSE(sound->backgroundSource->IsPlaying() &&
                 sound->backgroundSource->clip.name == "drowning")
        << "nothing before the splash is tapped away";

    // Hiding the splash is what lets the sound begin; the door itself has already started its
    // script.
    splash->SetActive(false);
    Seconds(1);
    EXPECT_FLOAT_EQ(sound->backgroundVolume, 0.05f);
    EXPECT_EQ(sound->backgroundSource->clip.name, "drowning");
    EXPECT_TRUE(sound->backgroundSource->IsPlaying());
    // Five more seconds without the trigger show that no timer opens the door.
    Seconds(5);
    EXPECT_FALSE(top->IsOpen()) << "it waits for the trigger";

    gm->isStartingFreeGameCinematic = true;
    // Two frames are enough for the door to notice the flag and stop the sound.
    world->StepFrames(2);
    EXPECT_FALSE(sound->backgroundSource->IsPlaying());
    // From the trigger on, the checks fall about a second apart: open with the stalker still
    // hidden, then the stalker shown, then the door shut.
    Seconds(1);
    EXPECT_TRUE(top->IsOpen());
    EXPECT_FALSE(stalkerSprite->Enabled());
    Seconds(1);
    EXPECT_TRUE(stalkerSprite->Enabled());
    EXPECT_FLOAT_EQ(stalkerSprite->color.a, 1);
    Seconds(1);
    EXPECT_FALSE(top->IsOpen());
    EXPECT_TRUE(Shown(door, "DoorClosed"));
    // The closed door has to block as well as look shut.
    EXPECT_EQ(door->layer, Layer("PlayerBlockingLayer")) << "no way back in a free run";
}

TEST_F(FreeCinematic, WithoutASplashTheDrowningStartsAtOnceAndAPlayedFloorStaysQuiet) {
    gm->isFreeGame = true;
    gm->hasDoneFreeGameCinematic = false;
    Make("TopDoorStartingHallway", {15, 24});
    Seconds(1);  // the background fades out what it played before
    EXPECT_EQ(game::SoundManager::instance->backgroundSource->clip.name, "drowning");

    // A second stage with the opening already played. The silence checked below must come from
    // that flag, as the rest of the setup is the same.
    SetUp();
    gm->isFreeGame = true;
    gm->hasDoneFreeGameCinematic = true;
    // Captured from here on, so lines logged by the first door do not count.
    engine::LogCapture log;
    Make("TopDoorStartingHallway", {15, 24});
    Seconds(1);
    EXPECT_FALSE(log.Contains("StartFreeCinematic"));
    EXPECT_NE(game::SoundManager::instance->backgroundSource->clip.name, "drowning");
}

TEST_F(FreeCinematic, TheRightDoorHandsMarkHisScriptOnlyInAFreeRun) {
    // Both kinds of run open the door; only the free run also takes control of Mark, so the flag
    // is compared with the kind of run.
    for (bool free : {false, true}) {
        SCOPED_TRACE(free ? "free run" : "story");
        SetUp();
        gm->isFreeGame = free;
        GameObject* door = Make("RightDoorStartingHallway", {16, 20});
        game::Player* mark = MakePlayer({15, 20});
        // Looked up by the base type, so whichever door class the object carries gets the touch.
        for (auto* d : door->GetComponents<game::StoryDoor>())
            d->OnTriggerEnter2D(*mark->gameObject().GetComponent<engine::Collider2D>());
        EXPECT_TRUE(door->GetComponent<game::StoryDoor>()->IsOpen());
        EXPECT_EQ(mark->hasTriggerFreeCinematic, free);
        EXPECT_EQ(mark->isBeingControlled, free);
        TearDown();
    }
}

// On the real floor scene: the word that tells him to run is there, unseen through the opening,
// and comes up as it hands him back his legs.
class FreeRunFloor : public stalker_kit::StalkerScene {
protected:
    // The flag is given to the load itself, so the scene is already a free run when its objects
    // start.
    void SetUp() override { Load({"GameManager.isFreeGame=true"}); }
};

TEST_F(FreeRunFloor, TheOpeningEndsWithTheWordRunOnScreen) {
    GameObject* run = world->Find("Run");
    ASSERT_NE(run, nullptr) << "the floor scene has no \"Run\" text";
    auto* text = run->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "RUN");
    EXPECT_FALSE(text->Enabled()) << "not before the opening is over";
    // Mark is put under his script before the flag lets the opening go on, the same order as when
    // he steps onto the right door.
    mark->TriggerFreeCinematic();
    gm->isStartingFreeGameCinematic = true;
    // The script is still running at 5 s and over by 7 s. The text must stay hidden at the first
    // check and show at the second, once control is back.
    Seconds(5);
    EXPECT_FALSE(text->Enabled()) << "he is still looking back";
    Seconds(2);
    ASSERT_FALSE(mark->isBeingControlled);
    EXPECT_TRUE(text->Enabled());
}

}  // namespace
