// Speed of the audio service: synthesising typical recipes (paid once per clip, at start-up on a
// real device) and the per-frame cost of many playing sources on the null device.
#include <benchmark/benchmark.h>

#include "engine/Assets.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/audio/Synth.h"

using namespace engine;

namespace {

// Both benchmarks look clips up by the top-level keys here, so renaming one means changing the
// captures or the Find call below too.
const char* RECIPES = R"({
  "music": {
    "tempo": 84,
    "layers": [
      {"melody": "E5:0.5 A5 C6 B5 A5:1 E5:0.5 G5 F5:1.5 E5:0.5 D5:2", "gain": 0.6,
       "instrument": {"layers": [{"wave": "sine"}, {"wave": "sine", "ratio": 4.2, "gain": 0.2}],
                      "envelope": {"attack": 0.003, "decay": 0.6, "sustain": 0.2, "release": 0.4}}},
      {"notes": [["A3+C4+E4", 0, 2], ["F3+A3+C4", 2, 2], ["D3+F3+A3", 4, 2], ["E3+G#3+B3", 6, 2]],
       "instrument": {"wave": "triangle", "envelope": [0.2, 0.5, 0.5, 0.6],
                      "filter": {"type": "lowpass", "cutoff": 1200}}},
      {"melody": "A2:2 F2 D2 E2",
       "instrument": {"wave": "saw", "filter": {"type": "lowpass", "cutoff": 400, "q": 2}}}
    ],
    "effects": [{"type": "reverb", "time": 2.2, "mix": 0.3}]
  },
  "static_loop": {
    "length": 3, "loopCrossfade": 0.2,
    "layers": [
      {"wave": "white", "filter": {"type": "highpass", "cutoff": 800, "to": 2000},
       "tremolo": {"rate": 30, "depth": 0.3, "wave": "random"}},
      {"wave": "saw", "freq": 60, "vibrato": {"rate": 3, "depth": 1, "wave": "random"}}
    ],
    "effects": [{"type": "crush", "bits": 8, "rate": 16000}]
  }
})";

// Each timed pass parses the whole JSON and loads both recipes, so the result covers more than the
// work for the clip called name.
void BM_Synthesize(benchmark::State& state, const char* name) {
    SoundLibrary lib;
    lib.LoadJson(Json::parse(RECIPES), "bench.json");
    double seconds = 0;
    for (auto _ : state) {
        lib.LoadJson(Json::parse(RECIPES), "bench.json");  // fresh clips: nothing cached
        auto clip = lib.Find(name);
        // Keeps the compiler from discarding the sample access as an unused result.
        benchmark::DoNotOptimize(clip->Samples().data());
        seconds += clip->Length();
    }
    // kIsRate divides the summed clip lengths by the elapsed time: 30 seconds of audio made in 0.5
    // seconds reads as 60.
    state.counters["audio_s_per_s"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_Synthesize, music, "music")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesize, static_loop, "static_loop")->Unit(benchmark::kMillisecond);

// Sources are created and started before the loop, so only world steps are timed.
void BM_FrameWithSources(benchmark::State& state) {
    Assets assets;
    assets.AddLibrary<SoundLibrary>().LoadJson(Json::parse(RECIPES), "bench.json");
    World world(assets);
    // Looked up once and shared by every source.
    auto clip = assets.Library<SoundLibrary>()->Find("static_loop");
    for (int i = 0; i < state.range(0); ++i) {
        auto* s = world.CreateObject("Source")->AddComponent<AudioSource>();
        s->clip = clip;
        // The recipe is 3 seconds long; without looping, the sources would run out during the
        // measurement and later steps would time idle ones.
        s->loop = true;
        s->Play();
    }
    for (auto _ : state) world.Step(world.frameTime);
}
// Two sizes separate the fixed cost of a step from the cost per source, which is roughly the
// difference in time divided by 240.
BENCHMARK(BM_FrameWithSources)->Arg(16)->Arg(256);

}  // namespace
