// Synthesis does what the recipe says: same recipe, same samples; peaks under the ceiling;
// pitches, filters, envelopes, repeats and loops measured on the samples themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/NoteNames.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/audio/SoundRecipe.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

constexpr double SR = AudioClip::SAMPLE_RATE;

// Wraps the recipe as the one entry "s" of a library and returns that clip. The library is local
// and is gone when Make returns, so the clip has to be able to make its samples without it.
std::shared_ptr<const AudioClip> Make(const std::string& recipe) {
    SoundLibrary lib;
    lib.LoadJson(Json::parse("{\"s\": " + recipe + "}"), "inline.json");
    return lib.Find("s");
}

std::vector<float> Render(const std::string& recipe) {
    // Returned by value, so the samples outlive the clip, which may die at the end of this
    // statement.
    return Make(recipe)->Samples();
}

// Cuts out the half-open span from `from` to `to`, in seconds. Times are truncated to a sample
// index and clamped to the end, so 0.5 to 1.0 of a one-second clip gives samples 22050 to 44099. A
// span wholly past the end comes back empty, and Peak and Rms of an empty span are 0: a silence
// check proves something only if the clip reaches that far. Needs 0 <= from <= to.
std::vector<float> Slice(const std::vector<float>& s, double from, double to) {
    auto n = static_cast<std::ptrdiff_t>(s.size());
    auto a = std::min(n, static_cast<std::ptrdiff_t>(from * SR));
    auto b = std::min(n, static_cast<std::ptrdiff_t>(to * SR));
    return {s.begin() + a, s.begin() + b};
}

// Rising zero crossings: one per cycle of a clean tone.
int Cycles(const std::vector<float>& s) {
    int n = 0;
    // Strictly below zero, then zero or above: a sample that lands exactly on zero is counted
    // once. A tone that starts at zero has no negative sample before it, so its first rise is not
    // counted and the result can be one short.
    for (std::size_t i = 1; i < s.size(); ++i) n += s[i - 1] < 0 && s[i] >= 0;
    return n;
}

float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::abs(x));
    return p;
}

double Rms(const std::vector<float>& s) {
    double e = 0;
    for (float x : s) e += double(x) * x;
    return s.empty() ? 0 : std::sqrt(e / static_cast<double>(s.size()));
}

// The share of the energy in the sample-to-sample changes: high for hiss, low for rumble.
double Brightness(const std::vector<float>& s) {
    // Both sums scale with the square of the volume, so the ratio does not depend on loudness or
    // on normalising. Unrelated neighbours give about 2, since the difference of two independent
    // samples has twice their energy. A slow wave gives nearly 0 and a sign flip at each sample
    // nearly 4. Silence gives 0/0, a NaN that fails the comparisons below.
    double e = 0, d = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        e += double(s[i]) * s[i];
        d += double(s[i] - s[i - 1]) * (s[i] - s[i - 1]);
    }
    return d / e;
}

// Puts the random parts (noise, random tremolo, jitter, vary) beside a melody, filters and
// effects, so that a random source not tied to the seed would show up as a difference between two
// renders.
const char* BUSY = R"({
    "layers": [
      {"wave": "pink", "duration": 0.3, "filter": {"type": "bandpass", "cutoff": 900, "to": 300, "q": 3},
       "tremolo": {"rate": 9, "depth": 0.8, "wave": "random"},
       "repeat": {"count": 3, "every": 0.1, "jitter": 0.03, "vary": 0.3}},
      {"melody": "A3:0.25 C4+E4 r G4*0.5", "tempo": 240,
       "instrument": {"layers": [{"wave": "saw", "detune": 7}, {"wave": "triangle", "ratio": 2, "gain": 0.3}],
                      "envelope": [0.01, 0.05, 0.6, 0.05]}}
    ],
    "effects": [{"type": "reverb", "time": 0.3, "mix": 0.3}, {"type": "crush", "bits": 10}]
  })";

TEST(Synth, TheSameRecipeGivesTheSameSamples) {
    const std::string busy = BUSY;
    std::vector<float> a = Render(busy), b = Render(busy);
    // Guards the comparison below: two empty or very short renders would be equal without proving
    // much.
    ASSERT_GT(a.size(), SR * 0.5);
    EXPECT_EQ(a, b);
    std::string seeded = busy;
    // Goes in right after the first brace, which opens the recipe itself, so the seed belongs to
    // the whole sound and not to a layer.
    seeded.insert(seeded.find('{') + 1, "\"seed\": 99,");
    EXPECT_NE(Render(seeded), a) << "another seed, other noise";
}

TEST(Synth, PeaksNeverPassTheCeiling) {
    struct Case {
        const char* recipe;
        float expectedPeak;  // 0: only "at most the ceiling"
    };
    // The cases go both ways: two loud waves are brought down to the ceiling, and a sine at gain
    // 0.01 is raised to it. A recipe's own "peak" replaces the ceiling as the target. With
    // normalising off, an overdriven sound must still be held at the ceiling.
    for (const Case& c : {
             Case{R"({"layers": [{"wave": "saw", "freq": 110, "duration": 0.2, "gain": 16},
                                 {"wave": "square", "freq": 111, "duration": 0.2, "gain": 16}]})",
                  synth::PEAK_CEILING},
             Case{R"({"layers": [{"wave": "sine", "freq": 440, "duration": 0.2, "gain": 0.01}]})",
                  synth::PEAK_CEILING},
             Case{R"({"peak": 0.5, "layers": [{"wave": "white", "duration": 0.2, "gain": 9}]})",
                  0.5f},
             Case{
                 R"({"normalize": false, "layers": [{"wave": "brown", "duration": 0.2, "gain": 16}],
                      "effects": [{"type": "distort", "drive": 30}, {"type": "echo", "feedback": 0.9}]})",
                 synth::PEAK_CEILING},
         }) {
        std::vector<float> s = Render(c.recipe);
        EXPECT_LE(Peak(s), synth::PEAK_CEILING) << c.recipe;
        if (c.expectedPeak > 0) {
            EXPECT_NEAR(Peak(s), c.expectedPeak, 1e-4) << c.recipe;
        }
    }
    std::vector<float> quiet = Render(
        R"({"normalize": false, "layers": [{"wave": "sine", "freq": 440, "duration": 0.2, "gain": 0.1}]})");
    EXPECT_NEAR(Peak(quiet), 0.1, 0.005) << "without normalising, a quiet sound stays quiet";
}

TEST(Synth, ASineOf440HzHas440CyclesASecond) {
    // The layer has no duration of its own, so it has to fill the whole "length" of one second.
    std::vector<float> s = Render(R"({"length": 1, "layers": [{"wave": "sine", "freq": 440}]})");
    ASSERT_EQ(s.size(), 44100u);
    EXPECT_NEAR(Cycles(s), 440, 1);
    // A note played by an instrument sounds at the note's pitch: A5 is 880 Hz.
    std::vector<float> note =
        Render(R"({"layers": [{"melody": "A5:1", "instrument": {"wave": "triangle"}}]})");
    // Half a second of 880 Hz holds 440 cycles. The slice stays in the middle of the note, clear
    // of its start and end.
    EXPECT_NEAR(Cycles(Slice(note, 0.25, 0.75)), 440, 2);
}

TEST(Synth, NoteNamesAreEqualTempered) {
    EXPECT_FLOAT_EQ(*synth::NoteFrequency("A4"), 440.0f);
    EXPECT_FLOAT_EQ(*synth::NoteFrequency("A3"), 220.0f);
    // C4 lies nine semitones under A4: 440 * 2^(-9/12) = 261.63. C-1 below is five octaves further
    // down, 261.63 / 32 = 8.18, and shows that a minus sign is read as part of the octave.
    EXPECT_NEAR(*synth::NoteFrequency("C4"), 261.63f, 0.01f);
    EXPECT_FLOAT_EQ(*synth::NoteFrequency("A#4"), *synth::NoteFrequency("Bb4"));
    EXPECT_NEAR(*synth::NoteFrequency("C-1"), 8.18f, 0.01f);
    // The whole string must be a note: a letter outside A to G, a missing octave, a two-digit
    // octave, a stray character and a trailing space each give an empty result.
    for (const char* bad : {"H4", "A", "A10", "Ax4", "", "A4 "})
        EXPECT_FALSE(synth::NoteFrequency(bad)) << bad;
}

TEST(Synth, APitchSweepRisesAsWritten) {
    std::vector<float> s = Render(
        R"({"layers": [{"wave": "sine", "freq": 200, "duration": 1, "sweep": {"to": 800, "curve": "linear"}}]})");
    // The cycles in a slice are its mean frequency times its length: 230 Hz * 0.1 s = 23 here, and
    // 770 Hz * 0.1 s = 77 in the last tenth.
    EXPECT_NEAR(Cycles(Slice(s, 0, 0.1)), 23, 2);    // 200 -> 260 Hz
    EXPECT_NEAR(Cycles(Slice(s, 0.9, 1.0)), 77, 2);  // 740 -> 800 Hz
}

TEST(Synth, ALowPassTakesTheHighsAway) {
    const char* plain = R"({"seed": 5, "layers": [{"wave": "white", "duration": 0.5}]})";
    const char* low = R"({"seed": 5, "layers": [{"wave": "white", "duration": 0.5,
                           "filter": {"type": "lowpass", "cutoff": 500}}]})";
    // The two recipes share a seed, so the same noise is measured with and without the filter.
    double open = Brightness(Render(plain)), closed = Brightness(Render(low));
    EXPECT_GT(open, 1.5) << "white noise changes a lot from sample to sample";
    EXPECT_LT(closed, open * 0.05);
    // A cutoff swept down darkens the sound as it goes.
    std::vector<float> swept = Render(R"({"layers": [{"wave": "white", "duration": 1,
        "filter": {"type": "lowpass", "cutoff": 8000, "to": 200}}]})");
    // Compares the first fifth of a second with the last, when the cutoff has nearly reached 200
    // Hz.
    EXPECT_GT(Brightness(Slice(swept, 0, 0.2)), 4 * Brightness(Slice(swept, 0.8, 1.0)));
    // A high-pass does the opposite to brown noise's rumble.
    double rumble = Brightness(Render(R"({"layers": [{"wave": "brown", "duration": 0.5}]})"));
    double thinned = Brightness(Render(R"({"layers": [{"wave": "brown", "duration": 0.5,
        "filter": {"type": "highpass", "cutoff": 3000, "poles": 1}}]})"));
    EXPECT_GT(thinned, rumble * 10);
}

TEST(Synth, AnEnvelopeReleaseEndsInSilence) {
    // Held 0.2 s, released over 0.3 s; the sound is 1 s long, so 0.5 s of it is after the end.
    std::vector<float> s = Render(R"({"length": 1, "layers": [{"wave": "square", "freq": 220,
        "duration": 0.2, "envelope": {"attack": 0.01, "release": 0.3, "curve": "exp"}}]})");
    // Starts after the 0.01 s attack and stops where the release begins, so only the held level is
    // measured.
    double held = Rms(Slice(s, 0.05, 0.2));
    EXPECT_GT(held, 0.5);
    // The release runs from 0.2 to 0.5 s, so 0.35 s is its middle. A straight-line release would
    // still be at half the level there and fail; the "exp" curve has to drop faster.
    EXPECT_LT(Rms(Slice(s, 0.35, 0.4)), held * 0.2) << "well down halfway through the release";
    EXPECT_LT(Peak(Slice(s, 0.49, 0.5)), 0.01);
    // Exactly zero, not merely quiet: nothing may be written after the release.
    EXPECT_EQ(Peak(Slice(s, 0.5, 1.0)), 0.0f);
}

TEST(Synth, LengthsFollowTheRecipe) {
    struct Case {
        const char* recipe;
        double seconds;
    };
    // Worked out: with no envelope given, 0.01 s follows the duration. Start, duration and release
    // add up: 0.2 + 0.3 + 0.5 = 1.0. A "length" cuts the 3 s layer short. Four repeats begin at 0,
    // 0.3, 0.6 and 0.9, and the last adds 0.1. The melody has 1 + 1 + 2 beats of 0.5 s, then a 0.1
    // s release. The echo adds eleven delays of 0.2 s, and the reverb its whole time, 0.2 + 1.2 =
    // 1.4. The tolerance of 1e-4 s is about four samples.
    for (const Case& c : {
             Case{R"({"layers": [{"wave": "sine", "freq": 100, "duration": 0.3}]})", 0.31},
             Case{R"({"layers": [{"wave": "sine", "freq": 100, "duration": 0.3, "start": 0.2,
                      "envelope": [0, 0, 1, 0.5]}]})",
                  1.0},
             Case{R"({"length": 0.25, "layers": [{"wave": "white", "duration": 3}]})", 0.25},
             Case{R"({"layers": [{"wave": "white", "duration": 0.1, "envelope": [0, 0, 1, 0],
                      "repeat": {"count": 4, "every": 0.3}}]})",
                  1.0},
             Case{R"({"tempo": 120, "layers": [{"melody": "C4:1 D4 E4:2",
                      "instrument": {"wave": "sine", "envelope": [0, 0, 1, 0.1]}}]})",
                  2.1},
             Case{R"({"layers": [{"wave": "white", "duration": 0.1, "envelope": [0, 0, 1, 0]}],
                      "effects": [{"type": "echo", "delay": 0.2, "feedback": 0.5}]})",
                  0.1 + 0.2 * 11},
             Case{R"({"layers": [{"wave": "white", "duration": 0.2, "envelope": [0, 0, 1, 0]}],
                      "effects": [{"type": "reverb", "time": 1.2}]})",
                  1.4},
         })
        EXPECT_NEAR(Make(c.recipe)->Length(), c.seconds, 1e-4) << c.recipe;
}

TEST(Synth, RepeatsAndTremoloShapeTheSoundInTime) {
    // The test assets' footsteps: three clicks 0.2 s apart, each at most 0.01 s late.
    auto steps = testing_support::EngineTestAssets().Library<SoundLibrary>()->Find("steps");
    const std::vector<float>& s = steps->Samples();
    for (double at : {0.0, 0.2, 0.4}) {
        // The 0.03 s window still catches a click that comes 0.01 s late. The silent window below
        // starts at 0.07, after the latest click has died away, and ends before the next one is
        // due.
        EXPECT_GT(Peak(Slice(s, at, at + 0.03)), 0.2) << "a click at " << at;
        EXPECT_LT(Peak(Slice(s, at + 0.07, at + 0.19)), 1e-3) << "silence after " << at;
    }
    // A square tremolo at 2 Hz and full depth gates the second quarter of each second.
    std::vector<float> gated = Render(R"({"layers": [{"wave": "sine", "freq": 300, "duration": 1,
        "tremolo": {"rate": 2, "depth": 1, "wave": "square"}}]})");
    // One tremolo cycle lasts 0.5 s, open for the first 0.25 s and shut for the next. The slices
    // keep off the switching points, so a sample of rounding there does not matter.
    EXPECT_GT(Rms(Slice(gated, 0.05, 0.2)), 0.3);
    EXPECT_EQ(Peak(Slice(gated, 0.26, 0.49)), 0.0f);
}

TEST(Synth, ALoopsEndRunsIntoItsStart) {
    auto hum = testing_support::EngineTestAssets().Library<SoundLibrary>()->Find("hum_loop");
    const std::vector<float>& s = hum->Samples();
    ASSERT_EQ(s.size(), 22050u);
    float step = 0;
    // The largest step between neighbours inside the clip is the yardstick for the seam: going
    // from the last sample back to the first may not jump further than the wave itself does.
    for (std::size_t i = 1; i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), step) << "no jump at the seam";
    // A plain fade-in would also hide the seam but would leave the start quieter, so the first 50
    // ms must keep at least 80% of the later level.
    EXPECT_GT(Rms(Slice(s, 0, 0.05)), 0.8 * Rms(Slice(s, 0.1, 0.5))) << "and no dip";
}

TEST(Synth, ASoundInsideAnotherIsResampledByItsPitch) {
    SoundLibrary lib;
    lib.LoadJson(Json::parse(R"({
        "base": {"length": 0.5, "layers": [{"wave": "sine", "freq": 300}]},
        "up": {"layers": [{"sound": "base", "pitch": 2}]},
        "tune": {"layers": [{"melody": "E4:1 A4", "instrument": {"sound": "base", "root": "A4"}}]}
    })"),
                 "inline.json");
    // Pitch 2 reads the half-second clip twice as fast: 0.25 s long, and 600 Hz * 0.25 s = 150
    // cycles.
    EXPECT_NEAR(lib.Find("up")->Length(), 0.25, 1e-4);
    EXPECT_NEAR(Cycles(lib.Find("up")->Samples()), 150, 2) << "600 Hz for a quarter second";
    // E4 is a fourth under A4: the clip plays at 3/4 speed for that note, then at its own.
    const std::vector<float>& tune = lib.Find("tune")->Samples();
    // Five semitones down is 2^(-5/12) = 0.749, so about 90 cycles are due in 0.4 s. At that speed
    // the base clip lasts 0.67 s, so the slice lies inside it. The melody gives no tempo and a
    // beat lasts one second, so A4 starts at 1.0 and its clip runs out at 1.5, just after the
    // second slice.
    EXPECT_NEAR(Cycles(Slice(tune, 0.05, 0.45)), 300 * 0.749 * 0.4, 2);
    EXPECT_NEAR(Cycles(Slice(tune, 1.05, 1.45)), 300 * 0.4, 2);
}

TEST(Synth, SynthesizeAllMakesEveryClipOnce) {
    SoundLibrary lib;
    lib.LoadDirectory(testing_support::TestDataPath("engine/sounds"));
    // Fetched before anything is made, so the check at the end also shows that SynthesizeAll fills
    // the clip already handed out.
    auto steps = lib.Find("steps");
    lib.SynthesizeAll();
    for (const auto& name : lib.Names()) {
        auto clip = lib.Find(name);
        EXPECT_TRUE(clip->IsSynthesized()) << name;
        // The sample count reported by the clip has to agree with what was really made.
        EXPECT_EQ(clip->Samples().size(), clip->SampleCount()) << name;
    }
    const float* before = steps->Samples().data();
    lib.SynthesizeAll();
    EXPECT_EQ(steps->Samples().data(), before) << "made once, then kept";
}

}  // namespace

// A device takes each clip as 16-bit samples: made ahead on the start-up thread or at the first
// play, the float samples rounded to full scale, and not kept by the clip once handed over (a
// second device gets the same samples made again).
TEST(Synth, DevicesTakeSixteenBitSamplesMadeAheadOrOnTheSpot) {
    SoundLibrary lib;
    lib.LoadDirectory(testing_support::TestDataPath("engine/sounds"));
    // A second library supplies the expected samples, so they do not depend on what `lib` keeps or
    // gives away.
    SoundLibrary reference;
    reference.LoadDirectory(testing_support::TestDataPath("engine/sounds"));
    lib.MakeAllPcm16();
    for (const auto& name : lib.Names()) {
        auto clip = lib.Find(name);
        EXPECT_TRUE(clip->IsSynthesized()) << name;
        const AudioClip::Pcm16 expected = AudioClip::ToPcm16(reference.Find(name)->Samples());
        EXPECT_EQ(clip->TakePcm16(), expected) << name << ", made ahead";
        EXPECT_EQ(clip->TakePcm16(), expected) << name << ", made again after it was taken";
    }

    // Input is clamped to -1..1 and scaled by 32767, so 2.5 becomes 32767 and -3 becomes -32767,
    // not -32768. Rounding is to the nearest: 0.5 gives 16383.5 and so 16384, -0.25 gives -8191.75
    // and so -8192.
    const AudioClip::Pcm16 rounded =
        AudioClip::ToPcm16({0.0f, 1.0f, -1.0f, 2.5f, -3.0f, 0.5f, -0.25f});
    EXPECT_EQ(rounded, (AudioClip::Pcm16{0, 32767, -32767, 32767, -32767, 16384, -8192}));

    // A clip never made ahead is made at its first play.
    SoundLibrary fresh;
    fresh.LoadDirectory(testing_support::TestDataPath("engine/sounds"));
    auto steps = fresh.Find("steps");
    // Loading and finding a clip must not synthesize it.
    EXPECT_FALSE(steps->IsSynthesized());
    EXPECT_EQ(steps->TakePcm16(), AudioClip::ToPcm16(reference.Find("steps")->Samples()));
}
