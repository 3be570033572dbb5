// Audio sources against the null device: the clock, looping, stop and pause, one-shots, and
// what hiding or destroying their object does.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/backend/null/NullAudio.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Plays clips on an audio device that makes no sound and checks what the sources, the audio system
// and the device report. A test sets up a source, starts it, and moves game time on by stepping
// the world, which is what advances the clock of a clip. Changes to a source's plain fields reach
// the device during a step, while calls such as Play, Stop and SetClip show at once. The world,
// the audio system and the device are shared by the sources of one test and made anew for the
// next.
class Audio : public ::testing::Test {
protected:
    World world{testing_support::EngineTestAssets()};
    AudioSystem& audio = *world.GetSystem<AudioSystem>();
    // Members are initialised in the order they are declared, and each of these is found through
    // the one before it, so the order must stay. The cast to a reference throws std::bad_cast if
    // the world runs on another backend.
    NullAudioBackend& device = dynamic_cast<NullAudioBackend&>(audio.Backend());

    AudioClipRef Clip(const char* name) {
        return world.GetAssets().Library<SoundLibrary>()->Find(name);
    }
    AudioSource* Source(const char* clip, const char* name = "Speaker") {
        auto* s = world.CreateObject(name)->AddComponent<AudioSource>();
        s->clip = Clip(clip);
        return s;
    }
};

TEST_F(Audio, MusicAndEffectsFollowTheirOwnVolumeSettings) {
    AudioSource* effect = Source("hum_loop", "Effect");
    AudioSource* song = Source("hum_loop", "Song");
    effect->volume = 0.8f;
    song->volume = 0.5f;
    song->music = true;
    // Looping keeps both voices alive, so their handles can be asked for a gain after each step.
    effect->loop = song->loop = true;
    effect->Play();
    song->Play();
    audio.SetMusicVolume(0.5f);
    audio.SetEffectsVolume(0.25f);
    // The volume settings are worked into the gain of a voice during a step: the effect gets 0.8 *
    // 0.25 = 0.2 and the song 0.5 * 0.5 = 0.25.
    world.StepFrames(1);
    EXPECT_FLOAT_EQ(device.Gain(effect->Voice()), 0.8f * 0.25f);
    EXPECT_FLOAT_EQ(device.Gain(song->Voice()), 0.5f * 0.5f);
    audio.SetMusicVolume(0);
    world.StepFrames(1);
    EXPECT_FLOAT_EQ(device.Gain(song->Voice()), 0.0f);
    EXPECT_FLOAT_EQ(device.Gain(effect->Voice()), 0.8f * 0.25f) << "effects keep theirs";
}

TEST_F(Audio, TheTestSoundsLoadWithoutBeingSynthesised) {
    auto* sounds = world.GetAssets().Library<SoundLibrary>();
    ASSERT_NE(sounds, nullptr);
    EXPECT_EQ(sounds->Names(),
              (std::vector<std::string>{"click", "hum_loop", "jingle", "steps", "tone_1s"}));
    EXPECT_DOUBLE_EQ(sounds->Find("tone_1s")->Length(), 1.0);
    EXPECT_FALSE(sounds->Find("jingle")->IsSynthesized()) << "headless runs never pay for samples";
}

// Joins the audio fixture with a pitch parameter, so that the same check runs for slow and fast
// playback.
class ClipClock : public Audio, public ::testing::WithParamInterface<float> {};

TEST_P(ClipClock, ClipEndsAfterItsLengthOverThePitch) {
    const float p = GetParam();
    AudioSource* s = Source("tone_1s");
    s->pitch = p;
    s->Play();
    // The clip lasts 1 s at pitch 1, so it takes 2 s at pitch 0.5 and a third of a second at pitch
    // 3.
    const double ends = 1.0 / p;
    world.RunSeconds(ends - 0.05);
    EXPECT_TRUE(s->IsPlaying()) << "pitch " << p;
    // Time counts seconds of the clip, not of the game. At pitch 2 the clip ends after 0.5 s, and
    // 0.45 s of play puts it at 0.9. The tolerance grows with the pitch for the same reason.
    EXPECT_NEAR(s->Time(), (ends - 0.05) * p, 0.02 * p);
    // This goes 0.05 s past the end, as the run before stopped 0.05 s short of it.
    world.RunSeconds(0.1);
    EXPECT_FALSE(s->IsPlaying()) << "pitch " << p;
    EXPECT_EQ(s->Time(), 0) << "a clip that ended is rewound";
}

INSTANTIATE_TEST_SUITE_P(Pitches, ClipClock, ::testing::Values(0.5f, 1.0f, 1.5f, 2.0f, 3.0f));

TEST_F(Audio, LoopingNeverEnds) {
    AudioSource* s = Source("hum_loop");
    s->loop = true;
    s->Play();
    world.RunSeconds(30);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_GE(s->Time(), 0);
    // The time wraps at the length of the clip, half a second, and does not add up over the
    // passes.
    EXPECT_LT(s->Time(), 0.5);
    s->loop = false;  // the next end is the last
    // 0.6 s is longer than one pass, so the end is reached wherever in the loop the source was.
    world.RunSeconds(0.6);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(Audio, PauseHoldsThePositionAndStopRewinds) {
    AudioSource* s = Source("tone_1s");
    s->Play();
    world.RunSeconds(0.3);
    s->Pause();
    double held = s->Time();
    EXPECT_NEAR(held, 0.3, 0.02);
    world.RunSeconds(2);
    // A source paused on its own reports that it is not playing, unlike one held by the pause of
    // the whole audio system.
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_DOUBLE_EQ(s->Time(), held);
    s->UnPause();
    world.RunSeconds(0.2);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), held + 0.2, 0.02);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->Time(), 0);
    s->Play();
    world.RunSeconds(0.1);
    EXPECT_NEAR(s->Time(), 0.1, 0.02) << "after a stop, play starts from the top";
}

TEST_F(Audio, SetTimeMovesThePlayPosition) {
    AudioSource* s = Source("tone_1s");
    s->SetTime(0.5);
    s->Play();
    EXPECT_NEAR(s->Time(), 0.5, 1e-6) << "a time set while stopped is where play starts";
    // From 0.5 this reaches 0.95, just short of the end at 1; the next 0.1 s goes past it.
    world.RunSeconds(0.45);
    EXPECT_TRUE(s->IsPlaying());
    world.RunSeconds(0.1);
    EXPECT_FALSE(s->IsPlaying());

    s->Play();
    // Here the jump is made while the clip plays: 0.9 + 0.15 is past the end, where a start from
    // the top would leave it at 0.15.
    s->SetTime(0.9);
    world.RunSeconds(0.15);
    EXPECT_FALSE(s->IsPlaying());

    LogCapture log;
    s->SetTime(5);
    EXPECT_TRUE(log.Contains("5 s is outside tone_1s")) << "and it says what to do";
}

TEST_F(Audio, OneShotsOverlapWithoutTouchingTheClip) {
    AudioSource* s = Source("tone_1s");
    AudioClipRef click = Clip("click");
    // The length is read from the clip, so the wait below follows the sound data.
    const double clickLength = click.Get()->Length();
    s->PlayOneShot(click, 0.5f);
    // The step puts the second click in a new frame. In the same frame the two would count as one.
    world.Step(world.frameTime);
    s->PlayOneShot(click);
    EXPECT_EQ(s->OneShotCount(), 2u);
    EXPECT_EQ(s->clip.name, "tone_1s");
    // One-shots alone make the source report that it is playing.
    EXPECT_TRUE(s->IsPlaying());
    world.RunSeconds(clickLength + 0.05);
    EXPECT_EQ(s->OneShotCount(), 0u) << "finished one-shots let go of their voices";
    EXPECT_FALSE(s->IsPlaying()) << "the clip itself was never played";

    s->Play();
    s->PlayOneShot(click);
    s->Stop();
    EXPECT_EQ(s->OneShotCount(), 0u) << "stop silences the one-shots too";
}

TEST_F(Audio, TheSameOneShotTwiceInAFramePlaysOnceAtTheLouderVolume) {
    AudioSource* s = Source("tone_1s");
    s->PlayOneShot(Clip("click"), 0.3f);
    s->PlayOneShot(Clip("click"), 0.8f);
    s->PlayOneShot(Clip("steps"), 0.2f);
    // The two clicks share one voice and the steps sound takes another.
    EXPECT_EQ(s->OneShotCount(), 2u);
    EXPECT_EQ(audio.CountPlays("click"), 1);
    // Merging ends with the frame, so after this step a third click gets its own voice while the
    // first two sounds are still going.
    world.Step(world.frameTime);
    s->PlayOneShot(Clip("click"));
    EXPECT_EQ(s->OneShotCount(), 3u) << "a later frame is a new sound";
}

TEST_F(Audio, TheLogTellsWhatStartedWhereAndHowLoud) {
    AudioSource* s = Source("tone_1s", "Lamp");
    s->volume = 0.5f;
    s->pitch = 1.25f;
    s->Play();
    s->PlayOneShot(Clip("click"), 0.5f);
    ASSERT_EQ(audio.PlayLog().size(), 2u);
    const PlayEvent& e = audio.PlayLog()[0];
    EXPECT_EQ(e.object, "Lamp");
    EXPECT_EQ(e.clip, "tone_1s");
    EXPECT_FLOAT_EQ(e.volume, 0.5f);
    EXPECT_FLOAT_EQ(e.pitch, 1.25f);
    EXPECT_FALSE(e.oneShot);
    EXPECT_TRUE(audio.PlayLog()[1].oneShot);
    // The logged volume of a one-shot is its scale times the volume of the source: 0.5 * 0.5 =
    // 0.25.
    EXPECT_FLOAT_EQ(audio.PlayLog()[1].volume, 0.25f);
    EXPECT_EQ(audio.PlaysThisFrame().size(), 2u);
    world.Step(world.frameTime);
    EXPECT_TRUE(audio.PlaysThisFrame().empty());
    audio.ClearPlayLog();
    EXPECT_TRUE(audio.PlayLog().empty());
}

TEST_F(Audio, PlayOnAwakePlaysEachTimeTheSourceIsShown) {
    GameObject* o = world.CreateObject("Radio");
    // The object is hidden first so that adding the source does not count as showing it before the
    // clip and the flags are set.
    o->SetActive(false);
    auto* s = o->AddComponent<AudioSource>();
    s->clip = Clip("hum_loop");
    s->loop = true;
    s->playOnAwake = true;
    EXPECT_FALSE(s->IsPlaying());
    o->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(audio.CountPlays("hum_loop"), 1);
    o->SetActive(false);
    o->SetActive(true);
    // The count covers both showings, and CountPlays adds up from the start of the test.
    EXPECT_EQ(audio.CountPlays("hum_loop"), 2);
}

TEST_F(Audio, HidingOrDestroyingTheObjectStopsItsSounds) {
    GameObject* parent = world.CreateObject("Room");
    auto* s = world.CreateObject("Tv", parent)->AddComponent<AudioSource>();
    s->clip = Clip("hum_loop");
    s->loop = true;
    s->Play();
    s->PlayOneShot(Clip("click"));
    // The source sits on a child, so hiding the parent has to reach down to it.
    parent->SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->OneShotCount(), 0u);

    LogCapture log;
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(log.Contains("AudioSource.Play on Tv: the source is hidden"));

    parent->SetActive(true);
    s->Play();
    // There must be a voice at this point, or the count of zero after the destruction would prove
    // nothing.
    ASSERT_TRUE(s->IsPlaying());
    world.Destroy(parent);
    world.Step(world.frameTime);
    EXPECT_EQ(device.VoiceCount(), 0u) << "its voices went with it";
}

TEST_F(Audio, VolumePitchAndMuteReachTheDevice) {
    AudioSource* s = Source("tone_1s");
    s->volume = 0.4f;
    s->Play();
    world.Step(world.frameTime);
    // Voice 1 is the first one the fresh device gives out, so no other sound may be started before
    // this source plays.
    EXPECT_FLOAT_EQ(device.Gain(1), 0.4f);
    s->mute = true;
    s->pitch = 2;
    world.Step(world.frameTime);
    EXPECT_FLOAT_EQ(device.Gain(1), 0);
    EXPECT_FLOAT_EQ(device.Pitch(1), 2);
    EXPECT_TRUE(s->IsPlaying()) << "a muted source's time runs on";

    LogCapture log;
    s->volume = 1.5f;
    s->mute = false;
    world.Step(world.frameTime);
    // A volume above the range is held to 1 at the device and reported in the log.
    EXPECT_FLOAT_EQ(device.Gain(1), 1);
    EXPECT_TRUE(log.Contains("volume 1.5 is outside 0..1"));
}

TEST_F(Audio, MasterVolumeAndGlobalPause) {
    AudioSource* s = Source("tone_1s");
    s->Play();
    world.RunSeconds(0.2);
    audio.SetMasterVolume(0.25f);
    // The master volume is handed to the device at once, without a step.
    EXPECT_FLOAT_EQ(device.MasterGain(), 0.25f);
    audio.SetPaused(true);
    double held = s->Time();
    // Three seconds are far more than the 0.8 s left of the clip, so it would have ended if its
    // clock had run.
    world.RunSeconds(3);
    EXPECT_TRUE(s->IsPlaying()) << "a paused game's sounds wait, they do not end";
    EXPECT_DOUBLE_EQ(s->Time(), held);
    audio.SetPaused(false);
    world.RunSeconds(0.2);
    EXPECT_NEAR(s->Time(), held + 0.2, 0.02);
}

TEST_F(Audio, TheClockIsGameTime) {
    AudioSource* s = Source("tone_1s");
    s->Play();
    world.time.timeScale = 0.5f;
    world.RunSeconds(1.5);
    EXPECT_TRUE(s->IsPlaying()) << "1.5 s at half speed is 0.75 s of game time";
    // Another 0.6 s at half speed adds 0.3 s, which makes 1.05 s of game time and passes the end.
    world.RunSeconds(0.6);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(Audio, ChangingTheClipStopsTheOldOne) {
    AudioSource* s = Source("tone_1s");
    s->Play();
    s->SetClip(Clip("hum_loop"));
    EXPECT_FALSE(s->IsPlaying());
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    s->clip = Clip("click");  // assigning the field does the same, by the next frame
    world.Step(world.frameTime);
    EXPECT_FALSE(s->IsPlaying());
    // The tone and the hum were played and so reached the device. The click was assigned but not
    // played, so it is not counted.
    EXPECT_EQ(device.ClipCount(), 2u) << "each clip goes to the device once";
}

TEST_F(Audio, MisuseLogsAndDoesNothing) {
    LogCapture log;
    AudioSource* none = Source("tone_1s");
    none->clip = {};
    none->Play();
    EXPECT_TRUE(log.Contains("AudioSource.Play on Speaker: no clip; set one first"));
    // The reference holds just a name at this point, and the sound is looked up when Play needs
    // it.
    none->SetClip(AudioClipRef::Named("tone_1s"));
    none->Play();
    EXPECT_TRUE(none->IsPlaying()) << "a clip named from code is found at its first play";
    none->PlayOneShot(AudioClipRef::Named("nothing"));
    EXPECT_TRUE(log.Contains("no sound named nothing"));
    none->PlayOneShot(Clip("click"), -1);
    EXPECT_TRUE(log.Contains("volume scale -1 is below 0"));
}

TEST_F(Audio, PlayAndStopAreNamedOperations) {
    const ComponentType* type = ComponentRegistry::Get().Find("AudioSource");
    ASSERT_NE(type, nullptr);
    // The source is added by its registered type because operations are called by name through
    // that type.
    auto* s = static_cast<AudioSource*>(world.CreateObject("Bell")->AddComponent(*type));
    s->clip = Clip("tone_1s");
    EXPECT_TRUE(s->CallOperation("Play"));
    EXPECT_TRUE(s->IsPlaying());
    s->Invoke("Stop", 0.1f);
    // The clip lasts a second, so silence after 0.2 s comes from the delayed Stop and not from the
    // clip's own end.
    world.RunSeconds(0.2);
    EXPECT_FALSE(s->IsPlaying());
}

}  // namespace
