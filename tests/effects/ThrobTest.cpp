/*
 * Runs a Throb inside a real World and checks the alpha it writes, the order and length of its
 * phases and the sound it plays. The Heartbeat fixture puts a SpriteRenderer and a Throb on one
 * object; a test starts a beat with BeatOnce or by setting isGoing, then steps frames while Watch
 * turns the component's flags into a timed string of letters such as "ioiow-". Times are game time
 * at 60 frames a second, so tolerances allow for a frame or two. The last two tests use their own
 * worlds, for field overrides and for the Mark prefab.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "effects/Throb.h"
#include "engine/GameObject.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "support/GameAssets.h"

using namespace engine;
using game::Throb;

namespace {

// Which part of a heartbeat is running, as one letter: i fading in, o fading out, w the pause
// after, - none.
char Phase(const Throb& t) {
    // The order of the tests matters: a running beat with neither fade flag set is the pause, so w
    // is what remains after the other three are ruled out.
    if (!t.isThrobing) return '-';
    if (t.isFadingIn) return 'i';
    if (t.isFadingOut) return 'o';
    return 'w';
}

class Heartbeat : public ::testing::Test {
protected:
    void SetUp() override {
        // AddComponent runs Awake and OnEnable at once on a shown object, so the sprite is added
        // first and is already there when Throb wakes.
        GameObject* o = world.CreateObject("Throb");
        sprite = o->AddComponent<SpriteRenderer>();
        // Alpha starts at 0, so the first rise begins from clear. The three colour values differ
        // from each other and are exact in binary, which lets a test compare them with plain
        // equality after a beat.
        sprite->color = {0.5f, 0.25f, 0.75f, 0};
        throb = o->AddComponent<Throb>();
    }
    // Steps frame by frame for `seconds` and writes down each change of phase with its time.
    std::vector<std::pair<double, char>> Watch(double seconds) {
        // The first entry is the phase before any frame runs: i after BeatOnce, which starts the
        // beat immediately, but - after setting isGoing, which waits for a frame.
        std::vector<std::pair<double, char>> seen{{0.0, Phase(*throb)}};
        const double start = world.time.time;
        // The small slack keeps rounding from adding a frame: if 120 summed frame times come to a
        // hair under 2 s, Watch(2) still stops there.
        while (world.time.time - start < seconds - 1e-9) {
            world.StepFrames(1);
            if (Phase(*throb) != seen.back().second)
                seen.emplace_back(world.time.time - start, Phase(*throb));
        }
        return seen;
    }
    static std::string Phases(const std::vector<std::pair<double, char>>& seen) {
        std::string s;
        for (auto& [t, p] : seen) s += p;
        return s;
    }

    World world{testing_support::GameAssets()};
    SpriteRenderer* sprite = nullptr;
    Throb* throb = nullptr;
    int beats = 0;
};

TEST_F(Heartbeat, ThePauseIsClampedToItsBounds) {
    struct Case {
        float written, stored;
    };
    // Written values are held to 0.25 through 2: 5 becomes 2, 0.1 becomes 0.25, and 0.7 passes
    // unchanged. Infinity comes last so that the stored pause is 2 when the NaN check below
    // begins.
    for (Case c : {Case{5, 2}, Case{0.1f, 0.25f}, Case{2, 2}, Case{0.25f, 0.25f}, Case{0.7f, 0.7f},
                   Case{-1, 0.25f}, Case{INFINITY, 2}}) {
        throb->SetSecondsBetweenThrobs(c.written);
        EXPECT_EQ(throb->SecondsBetweenThrobs(), c.stored) << c.written;
    }
    throb->SetSecondsBetweenThrobs(NAN);
    EXPECT_EQ(throb->SecondsBetweenThrobs(), 2) << "not a number keeps the last pause";
}

TEST_F(Heartbeat, OneBeatIsTwoPulsesThenThePause) {
    throb->BeatOnce();
    EXPECT_TRUE(throb->isThrobing);
    auto seen = Watch(2);
    EXPECT_EQ(Phases(seen), "ioiow-");
    // About 0.1 s each way (the first rise starts from clear, so it takes 0.125 s).
    ASSERT_EQ(seen.size(), 6u);
    // The entries are the starts of i, o, i, o, w and -, so index 1 is the first peak, index 4 the
    // start of the pause and index 5 the end of the beat.
    EXPECT_NEAR(seen[1].first, 0.13, 0.03);
    // Each half ends on the frame that crosses its bound, so a little over 0.4 s at 60 frames.
    EXPECT_NEAR(seen[4].first, 0.45, 0.05) << "the pulsing lasts about 0.4 s";
    EXPECT_NEAR(seen[5].first - seen[4].first, 1.0, 0.02) << "then the pause of 1 s";
    EXPECT_LT(sprite->color.a, throb->minAlpha);
    EXPECT_EQ(sprite->color.r, 0.5f) << "the colour is left as drawn";
    EXPECT_EQ(sprite->color.g, 0.25f);
    EXPECT_EQ(sprite->color.b, 0.75f);
}

TEST_F(Heartbeat, TheAlphaRisesAboveTheTopAndFallsBelowTheBottom) {
    throb->BeatOnce();
    float highest = 0, lowestAfterPeak = 1;
    bool peaked = false;
    // Thirty frames are 0.5 s, enough for both pulses, which end at about 0.45 s.
    for (int i = 0; i < 30; ++i) {
        world.StepFrames(1);
        highest = std::max(highest, sprite->color.a);
        // The low is tracked only once a fade out has begun. The sprite starts at alpha 0, so
        // counting the first rise would satisfy the lower check without any fall.
        if (throb->isFadingOut) peaked = true;
        if (peaked) lowestAfterPeak = std::min(lowestAfterPeak, sprite->color.a);
    }
    EXPECT_GT(highest, throb->maxAlpha);
    EXPECT_LT(highest, throb->maxAlpha + 0.02f) << "no more than one frame's step over";
    EXPECT_LT(lowestAfterPeak, throb->minAlpha);
}

TEST_F(Heartbeat, BeatOnceDuringABeatDoesNothing) {
    // Counts the heartbeat trace events, one for each beat that really starts. The sink lasts for
    // this test's scope.
    trace::ScopedSink sink([&](std::string_view event, const Json&) {
        if (event == "heartbeat") ++beats;
    });
    throb->BeatOnce();
    world.StepFrames(10);
    throb->BeatOnce();
    auto seen = Watch(0.3);
    world.RunSeconds(0.2);  // into the pause
    throb->BeatOnce();
    // By now 10 frames, 0.3 s and 0.2 s have passed, about 0.67 s, which is inside the pause.
    // Adding 1.5 s gives the 2.17 s checked below, well beyond the beat's end near 1.45 s.
    seen = Watch(1.5);
    EXPECT_EQ(Phases(seen), "w-") << "the running beat ends when it would have";
    EXPECT_NEAR(world.time.time, 2.17, 0.03);
    EXPECT_EQ(beats, 1);
    throb->BeatOnce();
    EXPECT_TRUE(throb->isThrobing) << "once it has ended a new one starts";
    EXPECT_EQ(beats, 2);
}

TEST_F(Heartbeat, GoingBeatsOnAndClearingItLetsTheBeatFinish) {
    throb->SetSecondsBetweenThrobs(0.25f);
    throb->isGoing = true;
    auto seen = Watch(2);
    std::string phases = Phases(seen);
    // The - between beats is visible because the next beat starts on the frame after the old one
    // ends. Two beats of about 0.7 s fit within the 2 s watched.
    EXPECT_EQ(phases.substr(0, 12), "-ioiow-ioiow") << "a new beat each frame the last one ends";
    while (!throb->isFadingOut) world.StepFrames(1);
    // Cleared in the middle of a fade out, so what follows must come from the beat already
    // running.
    throb->isGoing = false;
    seen = Watch(2);
    phases = Phases(seen);
    EXPECT_EQ(phases.back(), '-');
    EXPECT_NE(phases.find('w'), std::string::npos) << "the beat under way runs to its pause";
    // The first - is also the last character, so nothing started after the beat ended.
    EXPECT_EQ(phases.find('-'), phases.size() - 1) << "and no new one starts";
}

TEST_F(Heartbeat, ThePauseIsReadWhenItBegins) {
    throb->isGoing = true;
    world.RunSeconds(0.6);
    // The pulsing ends just before 0.5 s, so 0.6 s lies early in a pause that has already taken
    // its length of 1 s.
    ASSERT_EQ(Phase(*throb), 'w');
    throb->SetSecondsBetweenThrobs(2);
    auto seen = Watch(4);
    ASSERT_GE(seen.size(), 7u);
    EXPECT_EQ(Phases(seen).substr(0, 7), "w-ioiow");
    // About 0.12 s of the pause is gone at the start of this watch, which leaves roughly 0.88 s.
    EXPECT_NEAR(seen[1].first, 0.88, 0.05) << "the pause under way keeps its 1 s";
    // One and a half frames allows a gap of one frame but not of two.
    EXPECT_LE(seen[2].first - seen[1].first, 1.5 / 60) << "and the next beat starts at once";
    ASSERT_GE(seen.size(), 8u);
    // Index 6 is the start of the second pause and index 7 its end, so the new 2 s is first used
    // here.
    EXPECT_NEAR(seen[7].first - seen[6].first, 2, 0.02) << "the longer pause counts from there";
}

TEST_F(Heartbeat, HiddenMidBeatItBeatsAgainOnceShown) {
    throb->isGoing = true;
    world.StepFrames(5);
    ASSERT_GT(sprite->color.a, 0);
    throb->gameObject().SetActive(false);
    // No frame is stepped between hiding and these checks: the beat is dropped and the alpha
    // cleared inside SetActive itself.
    EXPECT_FALSE(throb->isThrobing);
    EXPECT_EQ(sprite->color.a, 0) << "not left glowing";
    world.StepFrames(5);
    throb->gameObject().SetActive(true);
    // isGoing was never cleared, so being shown again is enough to start a new beat.
    world.StepFrames(2);
    EXPECT_TRUE(throb->isThrobing);
}

TEST_F(Heartbeat, WithoutASpriteNothingBeats) {
    GameObject* bare = world.CreateObject("Bare");
    auto* t = bare->AddComponent<Throb>();
    t->BeatOnce();
    // With no sprite to drive, BeatOnce leaves the flag down, and isGoing below gets no further.
    EXPECT_FALSE(t->isThrobing);
    t->isGoing = true;
    world.StepFrames(3);
    EXPECT_FALSE(t->isThrobing);
}

TEST_F(Heartbeat, TheSoundThumpsAtEachBeatsFirstPeak) {
    auto* source = throb->gameObject().AddComponent<AudioSource>();
    source->clip = AudioClipRef::Named("heartbeat_loop");
    auto* audio = world.GetSystem<AudioSystem>();
    throb->SetSecondsBetweenThrobs(0.25f);
    throb->isGoing = true;
    int frameOfPlay = -1;
    // Stops on the very frame the play is first counted, so the phase and alpha below are those of
    // that frame. The limit of 20 frames, about 0.33 s, covers the first rise of 0.125 s.
    for (int i = 0; i < 20 && frameOfPlay < 0; ++i) {
        world.StepFrames(1);
        if (audio->CountPlays("heartbeat_loop") == 1) frameOfPlay = i;
    }
    EXPECT_TRUE(throb->isFadingOut) << "played as the first rise turns";
    EXPECT_GT(sprite->color.a, throb->maxAlpha - 1.5f / 60) << "one step down from the top";
    EXPECT_GT(frameOfPlay, 0);
    world.RunSeconds(3);
    // The first thump comes at about 0.15 s, and 3 more seconds at 0.65 to 0.7 s a beat hold four
    // more, five in all.
    EXPECT_EQ(audio->CountPlays("heartbeat_loop"), 5) << "one thump a beat, every 0.65 s or so";
    EXPECT_FALSE(source->loop);
}

TEST(HeartbeatData, BoundsThatWouldHangOrHideTheBeatAreRefused) {
    World world{testing_support::GameAssets()};
    struct Case {
        const char* assignment;
        bool ok;
    };
    // An override is refused outright where the setter would clamp: a pause of -1 is an error
    // here, while SetSecondsBetweenThrobs(-1) stores 0.25. Text where a number belongs is refused
    // too.
    for (Case c : {Case{"Throb.throbSpeed=0", false}, Case{"Throb.throbSpeed=-1", false},
                   Case{"Throb.throbSpeed=4", true}, Case{"Throb.maxAlpha=1.5", false},
                   Case{"Throb.minAlpha=-0.1", false}, Case{"Throb.maxAlpha=0.6", true},
                   Case{"Throb.secondsBetweenThrobs=-1", false}, Case{"Throb.isGoing=true", true},
                   Case{"Throb.maxAlpha=\"a lot\"", false}}) {
        std::string error;
        EXPECT_EQ(world.AddFieldOverride(c.assignment, &error), c.ok) << c.assignment << error;
        if (!c.ok) {
            // The message has to name the field's type, so whoever wrote the override can find it.
            EXPECT_NE(error.find("Throb."), std::string::npos) << error;
        }
    }
}

TEST(HeartbeatOnMark, HisThrobIsAScreenGlowThatWaitsToBeDriven) {
    World world{testing_support::GameAssets()};
    GameObject* mark = world.Instantiate("Prefabs\\Mark", {15, 20, 0});
    GameObject* child = mark->FindChild("Throb");
    ASSERT_NE(child, nullptr);
    auto* throb = child->GetComponent<Throb>();
    auto* image = child->GetComponent<Image>();
    ASSERT_NE(throb, nullptr);
    ASSERT_NE(image, nullptr);
    auto* audio = world.GetSystem<AudioSystem>();
    // Three seconds is longer than a whole beat with its default pause, so a beat starting by
    // itself would have been seen or heard.
    world.RunSeconds(3);
    EXPECT_FALSE(throb->isThrobing) << "off until something drives it";
    EXPECT_EQ(image->color.a, 0);
    EXPECT_EQ(audio->CountPlays("heartbeat_loop"), 0);

    throb->SetSecondsBetweenThrobs(0.25f);
    throb->isGoing = true;
    float brightest = 0;
    for (int i = 0; i < 60; ++i) {
        world.StepFrames(1);
        // Reads what was drawn rather than the component's colour, which also proves that the glow
        // reaches the Ui pass. LastFrame is read after each step to catch the peak over 60 frames,
        // longer than one beat at this pause.
        for (const DrawItem& d : world.GetSystem<RenderSystem>()->LastFrame())
            if (d.object == "Throb" && d.pass == DrawPass::Ui)
                brightest = std::max(brightest, d.color.a);
    }
    EXPECT_GT(brightest, 0.5f) << "a glow a player sees";
    EXPECT_GE(audio->CountPlays("heartbeat_loop"), 1);
}

}  // namespace
