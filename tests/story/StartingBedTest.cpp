// The bed Mark wakes in: what counts as the first input, holding him beside it until then, and
// the woken bed a room keeps.
#include <gtest/gtest.h>

#include <functional>

#include "actors/Torch.h"
#include "effects/TypeWriterEffect.h"
#include "engine/animation/Animator.h"
#include "engine/input/Input.h"
#include "story/StartingBed.h"
#include "story/StoryKit.h"

namespace {

using engine::GameObject;
using engine::KeyCode;
using engine::RuntimePlatform;
using engine::Vec2;
using game::StartingBed;

// Runs a StartingBed made from its template in the stage's world and reads the outcome from the
// bed, the controller, Mark and the sound manager. Where input is sent, gm->doingSetup is set
// first, then the bed is made and given two frames, and only then does the input arrive. WokeUp is
// the state the rest hangs on: while it is false the bed pins Mark beside it, turning true starts
// the run timer and the wake-up scene, and it is the one pair a room saves for a bed made again.
class Bed : public story_kit::StoryStage {
protected:
    StartingBed* MakeBed(Vec2 at = {12, 20}) {
        return Make("StartingBed", at)->GetComponent<StartingBed>();
    }
};

TEST_F(Bed, WakesOnTheFirstInputOfItsPlatformOnceTheEyesAreOpen) {
    struct Case {
        const char* what;
        RuntimePlatform platform;
        std::function<void(engine::Input&)> input;
        bool wakes;
    };
    // The touch begins and ends before any frame runs, so the bed has to notice a tap that is
    // already over when its frame comes.
    auto tap = [](engine::Input& in) {
        in.BeginTouch(0, {640, 360});
        in.EndTouch(0, {640, 360});
    };
    auto click = [](engine::Input& in) { in.PressMouse(0, {640, 360}); };
    auto key = [](engine::Input& in) { in.PressKey(KeyCode::RightArrow); };
    auto wasd = [](engine::Input& in) { in.PressKey(KeyCode::W); };
    auto nothing = [](engine::Input&) {};
    // Only the mouse depends on the platform: a click wakes him on the desktop but not on Android
    // or an iPhone, while a tap counts on Android and Linux alike.
    for (const Case& c : {
             Case{"a tap on a phone", RuntimePlatform::Android, tap, true},
             Case{"a tap on the desktop", RuntimePlatform::LinuxPlayer, tap, true},
             Case{"a click on the desktop", RuntimePlatform::LinuxPlayer, click, true},
             Case{"a click on Android", RuntimePlatform::Android, click, false},
             Case{"a click on an iPhone", RuntimePlatform::IPhonePlayer, click, false},
             Case{"an arrow key on Android", RuntimePlatform::Android, key, true},
             Case{"a letter key on the desktop", RuntimePlatform::WindowsPlayer, wasd, true},
             Case{"nothing at all", RuntimePlatform::LinuxPlayer, nothing, false},
         }) {
        SCOPED_TRACE(c.what);
        // Called by hand so that each row gets a fresh world. The framework also calls SetUp
        // before the body and TearDown after it, so the fixture has to bear both being called
        // twice in a row.
        SetUp();
        world->app.platform = c.platform;
        gm->doingSetup = false;
        StartingBed* bed = MakeBed();
        world->StepFrames(2);
        c.input(engine::Input::Of(*world));
        world->StepFrames(1);
        EXPECT_EQ(bed->WokeUp, c.wakes);
        // Compared with the row's own flag, so the rows that leave him asleep also prove that the
        // timer stays off.
        EXPECT_EQ(gm->isCounting, c.wakes) << "the run timer starts as he wakes";
        TearDown();
    }
}

TEST_F(Bed, InputWhileTheEyesAreStillOpeningDoesNotWakeHim) {
    gm->doingSetup = true;
    StartingBed* bed = MakeBed();
    world->StepFrames(2);
    // Held for 30 frames and let go before setup ends, which shows that an early press is not kept
    // and used once the eyes open.
    Press(KeyCode::DownArrow);
    world->StepFrames(30);
    EXPECT_FALSE(bed->WokeUp);
    Release(KeyCode::DownArrow);
    world->StepFrames(1);
    gm->doingSetup = false;
    world->StepFrames(5);
    EXPECT_FALSE(bed->WokeUp) << "a released key is no input";
    Press(KeyCode::DownArrow);
    world->StepFrames(1);
    EXPECT_TRUE(bed->WokeUp);
}

TEST_F(Bed, HoldsMarkBesideItUntilHeWakes) {
    gm->doingSetup = true;
    StartingBed* bed = MakeBed({12, 20});
    game::Player* mark = MakePlayer({15, 20});
    world->StepFrames(2);
    // Mark was made three tiles right of the bed; the hold puts him one tile right of it, 12 + 1 =
    // 13, in the same row.
    EXPECT_EQ(mark->BodyPosition(), Vec2(13, 20));
    // Moved off in both axes after the first hold, so one frame brings him back only if the bed
    // places him anew while he sleeps, not just once at its start.
    mark->gameObject().SetPosition({16, 21, 0});
    world->StepFrames(1);
    EXPECT_EQ(mark->BodyPosition(), Vec2(13, 20)) << "he cannot walk off";

    gm->doingSetup = false;
    Press(KeyCode::RightArrow);
    world->StepFrames(1);
    EXPECT_TRUE(bed->WokeUp);
    // The key that woke him stays down, and the 1.5 seconds have to cover the wake-up before a
    // step can follow.
    Seconds(1.5);
    Release(KeyCode::RightArrow);
    EXPECT_NE(mark->BodyPosition(), Vec2(13, 20)) << "once up he walks";
}

TEST_F(Bed, TheWakeUpShowsMarkLetsHimSpeakAndLightsHisTorchWhileTheMusicPauses) {
    gm->doingSetup = false;
    MakeBed({12, 20});
    game::Player* mark = MakePlayer({15, 20});
    auto* sprite = mark->gameObject().GetComponent<engine::SpriteRenderer>();
    sprite->SetEnabled(false);  // in bed, as a level starts
    auto* torch = mark->gameObject().FindChild("Torch")->GetComponent<game::Torch>();
    // Put out first, so that a burning torch later can only come from the wake-up.
    torch->TurnOff();
    auto* sound = game::SoundManager::instance;
    auto* words = mark->gameObject().FindChild("NewWords")->GetComponent<game::TypeWriterEffect>();
    world->StepFrames(2);

    Press(KeyCode::DownArrow);
    world->StepFrames(2);
    Release(KeyCode::DownArrow);
    EXPECT_TRUE(sound->isMusicStopped) << "the music stops as he wakes";
    EXPECT_FALSE(sprite->Enabled());
    // The waits add up from the waking: at about 0.6 s he is visible and speaking with the torch
    // still out, by 1.6 s it burns, and by 4.1 s the music is back.
    Seconds(0.6);
    EXPECT_TRUE(sprite->Enabled()) << "up";
    EXPECT_FALSE(words->fullText.empty()) << "his first words";
    EXPECT_FALSE(torch->IsOn());
    Seconds(1);
    EXPECT_TRUE(torch->IsOn());
    Seconds(2.5);
    EXPECT_FALSE(sound->isMusicStopped);
    EXPECT_TRUE(sound->musicSource->IsPlaying()) << "and it plays again once he stands";
}

TEST_F(Bed, ARoomShownAgainKeepsTheBedWokenAndHoldsNobody) {
    StartingBed* bed = MakeBed({12, 20});
    // Saved before any input, yet the WokeUp pair is there: a bed whose room is left counts as
    // woken when it is shown again.
    const game::States saved = bed->SaveState();
    EXPECT_EQ(saved, (game::States{{"WokeUp", ""}}));
    // The old bed has to go before Mark is made, since it was never woken and could still pull him
    // to {13, 20}.
    world->Destroy(&bed->gameObject());  // the room taken down
    world->StepFrames(1);
    GameObject* again = Remake("StartingBed", {12, 20}, saved);
    game::Player* mark = MakePlayer({15, 20});
    world->StepFrames(3);
    EXPECT_TRUE(again->GetComponent<StartingBed>()->WokeUp);
    EXPECT_EQ(again->GetComponent<engine::Animator>()->CurrentStateName(), "Awake");
    // Still where he was made; a bed that held him would have moved him to {13, 20} within these
    // three frames.
    EXPECT_EQ(mark->BodyPosition(), Vec2(15, 20));
    EXPECT_FALSE(gm->isCounting) << "no new run timer for a bed already left";
}

}  // namespace
