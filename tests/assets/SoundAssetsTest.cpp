// The game's own sound set, as the game loads it: every clip synthesises, none goes past the
// ceiling, each family sits in its loudness band (effects alike, music and ambience under the
// stings), loops join without a seam, and the index in assets/sounds/README.md tells the truth.
//
// Synthesising the whole set takes about 3.5 s of CPU in a release build and several times that
// under the sanitizers, so the debug build measures every clip of 12 s or less and the shortest
// of each family (one music piece, one ambience); the release build measures them all.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/SoundLibrary.h"
#include "engine/audio/SoundRecipe.h"
#include "support/GameAssets.h"

using namespace engine;

namespace {

const SoundLibrary& Sounds() {
    const SoundLibrary* lib = testing_support::GameAssets().Library<SoundLibrary>();
    if (!lib) throw std::runtime_error("the game's assets have no sound library");
    return *lib;
}

enum class Family { Scare, Effect, Soft, Loop, Music, Ambience, Part };

// What a clip is, from its name: the first rule that matches wins.
Family FamilyOf(const std::string& name) {
    static const std::vector<std::pair<std::regex, Family>> RULES = {
        {std::regex("part_.*"), Family::Part},
        {std::regex("music_.*"), Family::Music},
        {std::regex("ambience_.*"), Family::Ambience},
        {std::regex("shriek.*|game_over|sting_.*"), Family::Scare},
        {std::regex(".*_loop"), Family::Loop},
        {std::regex("footstep.*|torch_click_.*|ui_.*"), Family::Soft},
        {std::regex(".*"), Family::Effect},
    };
    for (const auto& [rule, family] : RULES)
        if (std::regex_match(name, rule)) return family;
    return Family::Effect;
}

const char* FamilyName(Family f) {
    switch (f) {
        case Family::Scare:
            return "scare";
        case Family::Effect:
            return "effect";
        case Family::Soft:
            return "soft";
        case Family::Loop:
            return "loop";
        case Family::Music:
            return "music";
        case Family::Ambience:
            return "ambience";
        case Family::Part:
            return "part";
    }
    return "?";
}

double Db(double x) {
    return 20 * std::log10(std::max(x, 1e-9));
}

struct Level {
    double peak = 0;  // linear
    double rms = 0;   // dBFS, the whole clip
    double loud = 0;  // dBFS, the loudest 50 ms
};

double Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double e = 0;
    for (std::size_t i = from; i < to; ++i) e += static_cast<double>(s[i]) * s[i];
    return to > from ? std::sqrt(e / static_cast<double>(to - from)) : 0;
}

Level Measure(const std::vector<float>& s) {
    Level l;
    for (float x : s) l.peak = std::max(l.peak, static_cast<double>(std::abs(x)));
    l.rms = Db(Rms(s, 0, s.size()));
    const std::size_t window = AudioClip::SAMPLE_RATE / 20;
    // Every 50 ms window, silence past the end counting: a click alone is not a loud 50 ms.
    double best = 0, run = 0;
    for (std::size_t i = 0; i < s.size() + window; ++i) {
        if (i < s.size()) run += static_cast<double>(s[i]) * s[i];
        if (i >= window) run -= static_cast<double>(s[i - window]) * s[i - window];
        best = std::max(best, run);
    }
    l.loud = Db(std::sqrt(std::max(0.0, best) / static_cast<double>(window)));
    return l;
}

// The clips this build synthesises (see the banner).
bool Measured(const std::string& name) {
#ifdef NDEBUG
    (void)name;
    return true;
#else
    auto clip = Sounds().Find(name);
    if (clip->Length() <= 12) return true;
    for (const auto& other : Sounds().Names()) {
        auto o = Sounds().Find(other);
        if (FamilyOf(other) == FamilyOf(name) && o->Length() < clip->Length()) return false;
    }
    return true;
#endif
}

std::vector<std::string> MeasuredClips() {
    std::vector<std::string> out;
    for (const auto& name : Sounds().Names())
        if (Measured(name)) out.push_back(name);
    return out;
}

std::vector<std::string> MeasuredLoops() {
    std::vector<std::string> out;
    for (const auto& name : MeasuredClips())
        if (name.ends_with("_loop")) out.push_back(name);
    return out;
}

std::string ParamName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param;
}

// Bands in dBFS on the measure that suits the family: the loudest 50 ms for one-shots, the
// whole clip's RMS for music and ambience, which are heard as a bed under everything else.
struct Band {
    bool onRms;
    double low, high;
};

Band BandOf(Family f) {
    switch (f) {
        case Family::Scare:
            return {false, -11, -5};
        case Family::Effect:
            return {false, -18, -10};
        case Family::Soft:
            return {false, -25, -16};
        case Family::Loop:
            return {false, -26, -9};
        case Family::Music:
            return {true, -27, -21};
        case Family::Ambience:
            return {true, -32, -26};
        case Family::Part:
            return {false, -40, 0};
    }
    return {false, -40, 0};
}

class SoundClip : public ::testing::TestWithParam<std::string> {};

TEST_P(SoundClip, SynthesisesUnderTheCeilingInItsFamilysBand) {
    auto clip = Sounds().Find(GetParam());
    ASSERT_NE(clip, nullptr);
    const std::vector<float>& s = clip->Samples();
    ASSERT_EQ(s.size(), clip->SampleCount());
    ASSERT_TRUE(std::all_of(s.begin(), s.end(), [](float x) { return std::isfinite(x); }));
    Level l = Measure(s);
    EXPECT_LE(l.peak, synth::PEAK_CEILING) << "nothing may clip";
    EXPECT_GT(l.peak, 0.01) << "not silent";

    Family family = FamilyOf(GetParam());
    Band band = BandOf(family);
    double level = band.onRms ? l.rms : l.loud;
    EXPECT_GE(level, band.low) << FamilyName(family) << (band.onRms ? " rms" : " loudest 50 ms");
    EXPECT_LE(level, band.high) << FamilyName(family) << (band.onRms ? " rms" : " loudest 50 ms");
    if (family == Family::Music) {
        EXPECT_LE(l.loud, -13) << "music never leaps out";
    }
    if (family == Family::Ambience) {
        EXPECT_LE(l.loud, -20) << "ambience stays a bed";
    }
}

INSTANTIATE_TEST_SUITE_P(GameSounds, SoundClip, ::testing::ValuesIn(MeasuredClips()), ParamName);

class SoundLoop : public ::testing::TestWithParam<std::string> {};

// Played with `loop`, the last sample runs into the first: the step there is no bigger than
// the clip's own steps, and either the seam falls where the loop has died away (a heartbeat
// between beats) or the level changes across it no more than it does inside the clip.
TEST_P(SoundLoop, JoinsSeamlessly) {
    const std::vector<float>& s = Sounds().Find(GetParam())->Samples();
    ASSERT_GT(s.size(), 4410u);
    std::vector<float> steps;
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    float usual = steps[steps.size() * 999 / 1000];
    EXPECT_LE(std::abs(s.front() - s.back()), usual) << "a click at the seam";

    const std::size_t gap = AudioClip::SAMPLE_RATE / 100;
    if (Rms(s, s.size() - gap, s.size()) < 1e-3 && std::abs(s.front()) < 1e-3) return;
    auto level = [&](std::size_t from, std::size_t to) {
        return std::max(Db(Rms(s, from, to)), -80.0);
    };
    const std::size_t w = AudioClip::SAMPLE_RATE / 10;
    double inside = 0, last = level(0, w);
    for (std::size_t at = w; at + w <= s.size(); at += w) {
        double now = level(at, at + w);
        inside = std::max(inside, std::abs(now - last));
        last = now;
    }
    double across = std::abs(level(s.size() - w, s.size()) - level(0, w));
    EXPECT_LE(across, inside + 1.0) << "the level jumps at the seam";
}

INSTANTIATE_TEST_SUITE_P(GameSounds, SoundLoop, ::testing::ValuesIn(MeasuredLoops()), ParamName);

TEST(SoundSet, MusicAndAmbienceSitUnderTheStingsAndEffectsMatch) {
    // Made on a few threads first, as the game does at start-up, so this one test is not slow.
    std::vector<std::string> names = MeasuredClips();
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < names.size(); i = next++)
            Sounds().Find(names[i])->Samples();
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < 7; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();

    std::map<Family, std::vector<Level>> levels;
    for (const auto& name : names)
        levels[FamilyOf(name)].push_back(Measure(Sounds().Find(name)->Samples()));
    for (Family f : {Family::Scare, Family::Effect, Family::Music, Family::Ambience})
        ASSERT_FALSE(levels[f].empty()) << FamilyName(f) << " has no clip";

    auto rmsOf = [](const Level& l) { return l.rms; };
    auto loudOf = [](const Level& l) { return l.loud; };
    auto lowest = [&](Family f, auto measure) {
        double v = 1e9;
        for (const auto& l : levels[f]) v = std::min(v, measure(l));
        return v;
    };
    auto highest = [&](Family f, auto measure) {
        double v = -1e9;
        for (const auto& l : levels[f]) v = std::max(v, measure(l));
        return v;
    };
    EXPECT_LT(highest(Family::Music, rmsOf), lowest(Family::Scare, rmsOf));
    EXPECT_LT(highest(Family::Ambience, rmsOf), lowest(Family::Scare, rmsOf));
    EXPECT_LT(highest(Family::Ambience, rmsOf), lowest(Family::Music, rmsOf));
    EXPECT_LT(highest(Family::Effect, loudOf), lowest(Family::Scare, loudOf))
        << "a jump scare is the loudest thing in the game";
    EXPECT_LE(highest(Family::Effect, loudOf) - lowest(Family::Effect, loudOf), 8)
        << "effects are about as loud as each other";
}

// One row of the index: | `name` | what it is for | 1.23 s | yes | volume |
struct IndexRow {
    std::string name, use;
    double length = 0;
    bool loops = false;
};

std::vector<IndexRow> ReadIndex() {
    std::ifstream in(testing_support::GameAssets().PathOf("sounds/README.md"));
    if (!in) throw std::runtime_error("assets/sounds/README.md is missing");
    static const std::regex ROW(
        R"(^\| `([a-z0-9_]+)` \| (.+) \| ([0-9.]+) s \| (yes|no) \| [^|]+ \|$)");
    std::vector<IndexRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_match(line, m, ROW))
            rows.push_back({m[1], m[2], std::stod(m[3]), m[4] == "yes"});
        else if (line.starts_with("| `"))
            ADD_FAILURE() << "an index row out of shape: " << line;
    }
    return rows;
}

TEST(SoundIndex, EveryClipIsIndexedAndEveryRowIsTrue) {
    std::vector<IndexRow> rows = ReadIndex();
    ASSERT_FALSE(rows.empty());
    std::map<std::string, int> seen;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ++seen[row.name];
        auto clip = Sounds().Find(row.name);
        ASSERT_NE(clip, nullptr) << "the index promises a clip the library does not have";
        EXPECT_NEAR(clip->Length(), row.length, 0.006);
        EXPECT_EQ(row.loops, row.name.ends_with("_loop")) << "loops are the clips named *_loop";
        EXPECT_FALSE(row.use.empty());
    }
    for (const auto& name : Sounds().Names()) EXPECT_EQ(seen[name], 1) << name << " in the index";
}

// What the rest of the game is told it can play: the index must keep promising these.
TEST(SoundIndex, ThePromisedSetIsThere) {
    const char* PROMISED[] = {
        "footstep1",
        "footstep2",
        "footstep_tile1",
        "footstep_tile2",
        "footstep_carpet1",
        "footstep_carpet2",
        "footstep_burned1",
        "footstep_burned2",
        "fall_through_floor",
        "furniture_haunt",
        "door_open1",
        "door_open2",
        "door_close",
        "door_locked1",
        "door_locked2",
        "door_heavy_open",
        "door_heavy_stuck",
        "cupboard_open",
        "cupboard_close",
        "furniture_bump",
        "furniture_creak",
        "bed_creak",
        "tv_on",
        "tv_off",
        "tv_static_loop",
        "tv_news1",
        "tv_news2",
        "tv_news3",
        "torch_click_on",
        "torch_click_off",
        "torch_zap_on",
        "torch_zap_off",
        "game_over",
        "shriek1",
        "shriek2",
        "shriek3",
        "stalker_breath_loop",
        "heartbeat_loop",
        "shower_gurgle",
        "water_running_loop",
        "water_drip",
        "water_dripping_loop",
        "music_box",
        "music_broken_piano",
        "music_low_strings",
        "music_ending",
        "ambience_house_loop",
        "ambience_wind_loop",
        "ambience_hum_loop",
        "ambience_ending_loop",
        "ui_tap",
    };
    for (const char* name : PROMISED) EXPECT_TRUE(Sounds().Has(name)) << name;
    for (const char* name :
         {"music_box", "music_broken_piano", "music_low_strings", "music_ending"}) {
        double length = Sounds().Find(name)->Length();
        EXPECT_GE(length, 30) << name;
        EXPECT_LE(length, 60) << name;
    }
}

}  // namespace
