/*
 * These tests load the floor scene and drive the sound manager it creates, checking its music,
 * effect and background sources one by one. Requests go straight to the manager, and the results
 * are read from the sources or from the audio system's play log. Changes that the manager makes
 * over time, such as picking the next piece or fading the background, need frames to be stepped
 * before they can be checked. The last test comes in through the game controller instead.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/Random.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "support/GameAssets.h"

using namespace engine;
using game::SoundManager;

namespace {

class SoundManagerTest : public ::testing::Test {
protected:
    // The static pointers outlive a world, so they are cleared before the load; a manager found
    // afterwards must have come from this scene.
    void SetUp() override {
        game::GameManager::instance = nullptr;
        SoundManager::instance = nullptr;
        world = std::make_unique<World>(testing_support::GameAssets());
        world->LoadSceneNow("floor");
        sm = SoundManager::instance;
        ASSERT_NE(sm, nullptr);
        audio = world->GetSystem<AudioSystem>();
    }
    // The world goes first, then the pointers to objects it owned, so the next test does not start
    // with dangling ones.
    void TearDown() override {
        world.reset();
        game::GameManager::instance = nullptr;
        SoundManager::instance = nullptr;
    }
    // Ends the piece now; the manager notices on the next frame and picks another.
    std::string NextPiece() {
        sm->musicSource->Stop();
        world->StepFrames(1);
        return sm->musicSource->clip.name;
    }

    std::unique_ptr<World> world;
    SoundManager* sm = nullptr;
    AudioSystem* audio = nullptr;
};

TEST_F(SoundManagerTest, MusicStartsAtCreationAndTheManagerSurvivesLoads) {
    EXPECT_TRUE(sm->musicSource->IsPlaying());
    EXPECT_FLOAT_EQ(sm->musicSource->volume, sm->musicVolume);
    EXPECT_FLOAT_EQ(sm->musicVolume, 0.6f) << "the template's, for the quiet music";
    EXPECT_EQ(sm->LastPlayedClip.name, sm->musicSource->clip.name);
    EXPECT_EQ(sm->MusicClips.size(), 3u);
    world->ReloadScene();
    world->StepFrames(2);
    EXPECT_EQ(SoundManager::instance, sm) << "the first one stays; the new scene's copy went";
    // The pointer check alone would pass with a leftover duplicate in the world, so the managers
    // are counted too.
    int managers = 0;
    for (GameObject* o : world->AllObjects())
        if (o->GetComponent<SoundManager>()) ++managers;
    EXPECT_EQ(managers, 1);
}

TEST_F(SoundManagerTest, MusicNeverRepeatsTheLastPieceAndPicksTheOthersEvenly) {
    // A fixed seed makes the 600 draws the same on every run.
    Random::InitState(11);
    std::map<std::string, int> after;  // pieces played right after the music box
    std::string last = sm->musicSource->clip.name;
    for (int i = 0; i < 600; ++i) {
        std::string next = NextPiece();
        ASSERT_NE(next, last);
        if (last == "music_box") ++after[next];
        last = next;
    }
    // With three pieces, about 200 of the 600 follow the music box, so each of the other two is
    // expected near 100; the bound of 70 leaves room for chance.
    ASSERT_EQ(after.size(), 2u);
    EXPECT_GT(after["music_broken_piano"], 70);
    EXPECT_GT(after["music_low_strings"], 70);

    // The piece playing may be the one just cut from the list, so the first pick can be either of
    // the two left; from there the no-repeat rule forces the order, and the third pick equals the
    // first.
    sm->MusicClips.resize(2);
    std::string a = NextPiece(), b = NextPiece(), c = NextPiece();
    EXPECT_NE(a, b);
    EXPECT_EQ(a, c) << "two pieces alternate strictly";
}

TEST_F(SoundManagerTest, StopMusicHoldsUntilPlayMusicButAStoppedSourceRestarts) {
    // Stopping through the manager holds across many frames, whereas stopping only the source, as
    // below, is taken as the end of a piece and new music starts on the next frame.
    sm->StopMusic();
    world->StepFrames(30);
    EXPECT_FALSE(sm->musicSource->IsPlaying());
    sm->PlayMusic();
    EXPECT_TRUE(sm->musicSource->IsPlaying());
    EXPECT_FALSE(sm->isMusicStopped);
    sm->musicSource->Stop();  // as the player does when he dies
    world->StepFrames(1);
    EXPECT_TRUE(sm->musicSource->IsPlaying());
}

TEST_F(SoundManagerTest, TwoEffectsInOneFramePlayOnlyTheFirst) {
    audio->ClearPlayLog();
    // Both requests come with no frame between them; the second is dropped and not queued, as its
    // count is still zero after the step.
    sm->RandomizeSfx({AudioClipRef::Named("footstep1")});
    sm->RandomizeSfx({AudioClipRef::Named("torch_click_on")});
    world->StepFrames(1);
    EXPECT_EQ(audio->CountPlays("footstep1"), 1);
    EXPECT_EQ(audio->CountPlays("torch_click_on"), 0);
    EXPECT_GE(sm->efxSource->pitch, 0.95f);
    EXPECT_LE(sm->efxSource->pitch, 1.05f);
    world->RunSeconds(0.5);  // the step has sounded
    sm->RandomizeSfx({AudioClipRef::Named("torch_click_on")});
    EXPECT_EQ(audio->CountPlays("torch_click_on"), 1);
    // The torch click was started just above with no frame stepped since, so this shows that a
    // single does not wait for the effect source to be free.
    sm->PlaySingle(AudioClipRef::Named("game_over"));
    EXPECT_EQ(audio->CountPlays("game_over"), 1) << "a single cuts in over what plays";
}

TEST_F(SoundManagerTest, ABackgroundSwapFadesOutFirstAndASecondRequestIsDropped) {
    sm->backgroundSource->volume = 1;
    sm->RandomizeBackground({AudioClipRef::Named("ambience_wind_loop")});
    EXPECT_TRUE(sm->isFadingOutBackground);
    sm->RandomizeLoopingBackground({AudioClipRef::Named("ambience_house_loop")});
    // The cap of 200 frames, twice the expected fade, keeps a fade that never ends from hanging
    // the test.
    int frames = 0;
    while (sm->isFadingOutBackground && frames < 200) {
        world->StepFrames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 100) << "0.01 a frame from full volume";
    EXPECT_EQ(sm->backgroundSource->clip.name, "ambience_wind_loop")
        << "the request during the swap was dropped";
    // The dropped request was the looping one, so a loop flag left on would show that part of it
    // got through. The volume ends at 0.5, not at the 1 it faded from.
    EXPECT_FALSE(sm->backgroundSource->loop);
    EXPECT_FLOAT_EQ(sm->backgroundSource->volume, 0.5f);
    EXPECT_TRUE(sm->backgroundSource->IsPlaying());

    // With nothing to fade, the clip changes inside the call, so it is checked without stepping a
    // frame.
    sm->backgroundSource->volume = 0;
    sm->RandomizeLoopingBackground({AudioClipRef::Named("ambience_house_loop")});
    EXPECT_FALSE(sm->isFadingOutBackground) << "from silence the swap is immediate";
    EXPECT_EQ(sm->backgroundSource->clip.name, "ambience_house_loop");
    EXPECT_TRUE(sm->backgroundSource->loop);
    sm->stopBackground();
    EXPECT_FALSE(sm->backgroundSource->IsPlaying());
}

TEST_F(SoundManagerTest, TheControllerStartsTheMusicAndTheEndingBackground) {
    game::GameManager* gm = game::GameManager::instance;
    ASSERT_NE(gm, nullptr);
    // Music already plays from creation, so it is stopped first; otherwise the check below would
    // pass whatever the controller did.
    sm->StopMusic();
    if (GameObject* w = world->Find("WarningSplash")) w->SetActive(false);
    gm->HideSplashScreen();
    EXPECT_TRUE(sm->musicSource->IsPlaying()) << "the splash leaving starts the music";

    EXPECT_EQ(gm->EndGameBackgroundSound.name, "ambience_ending_loop");
    gm->isGameWon = true;
    // Silence makes the swap immediate; from full volume the ending clip would need about 100
    // frames of fading, not the single one stepped here.
    sm->backgroundSource->volume = 0;
    world->ReloadScene();
    world->StepFrames(1);
    EXPECT_EQ(sm->backgroundSource->clip.name, "ambience_ending_loop");
    EXPECT_TRUE(sm->backgroundSource->IsPlaying());
}

}  // namespace
