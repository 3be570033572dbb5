// What a scripted run costs, start to end, as `vesperholt run` does it: the data loaded and
// checked, the free game's floor built, ten game seconds played at 60 frames a second while
// Mark walks out of the hallway and back and up and down, and every event written. The target
// is well under a second in the release build: a test suite plays many such runs.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/RunTool.h"

namespace {

const char* const WALK = R"([
    {"hold": "Right", "for": 1.5}, {"hold": "Left", "for": 1.5},
    {"hold": "Up", "for": 1}, {"hold": "Down", "for": 1}, {"tap": [14, 17]}
])";

void BM_ScriptedRunOfTenSeconds(benchmark::State& state) {
    const std::vector<std::string> args{"--free", "--seed",   "bench", "--seconds",
                                        "10",     "--script", "-"};
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::istringstream in(WALK);
        std::ostringstream out, err;
        if (app::RunScriptedRun(args, in, out, err) != 0) {
            state.SkipWithError(err.str().c_str());
            break;
        }
        bytes = out.str().size();
    }
    state.counters["trace_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ScriptedRunOfTenSeconds)->Unit(benchmark::kMillisecond);

}  // namespace
