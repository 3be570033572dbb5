// Scripted runs through `vesperholt run` for the story's tests: playing a script and reading the
// trace back, and the steps every story run begins with.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "app/RunScript.h"
#include "app/RunTool.h"
#include "engine/DataError.h"
#include "support/GameAssets.h"

namespace story_runs {

using engine::Json;

struct Trace {
    int code = 0;
    std::string out, err;
    std::vector<Json> events;

    // The first event at or after `from` (game seconds) with every field of `pattern`, as an
    // `until` step matches; null when none.
    const Json* Find(const Json& pattern, double from = 0) const {
        for (const Json& e : events)
            if (e["t"].get<double>() >= from && app::EventMatches(pattern, e)) return &e;
        return nullptr;
    }
    // When that event came, or -1.
    double When(const Json& pattern, double from = 0) const {
        const Json* e = Find(pattern, from);
        return e ? (*e)["t"].get<double>() : -1;
    }
    std::vector<Json> All(const Json& pattern) const {
        std::vector<Json> found;
        for (const Json& e : events)
            if (app::EventMatches(pattern, e)) found.push_back(e);
        return found;
    }
};

inline Trace Play(std::vector<std::string> args, const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out, err;
    if (!script.empty()) args.insert(args.end(), {"--script", "-"});
    Trace r;
    r.code = app::RunScriptedRun(args, in, out, err, &testing_support::GameAssets());
    r.out = out.str();
    r.err = err.str();
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) r.events.push_back(Json::parse(line));
    return r;
}

inline Json Flag(const char* name, bool value) {
    return {{"event", "flag"}, {"name", name}, {"value", value}};
}

// The two taps of the start splash, and the wait for the eyes to open.
inline constexpr const char* THROUGH_THE_SPLASH = R"(
    {"wait": 1},
    {"tapScreen": [640, 360]},
    {"wait": 1},
    {"tapScreen": [640, 360]},
    {"until": {"event": "flag", "name": "doingSetup", "value": false}, "timeout": 10},)";

// Wakes Mark with a key, walks him into the stuck door, hides him in the cupboard over his own
// tile, lets him out once the cut-scene is over and walks him down into the starting hallway.
inline constexpr const char* OUT_OF_THE_STARTING_ROOM = R"(
    {"press": "Down"}, {"frames": 2}, {"release": "Down"},
    {"until": {"event": "shown"}, "timeout": 3},
    {"hold": "Down", "for": 1},
    {"press": "Up"},
    {"until": {"event": "hidden"}, "timeout": 3},
    {"release": "Up"},
    {"until": {"event": "flag", "name": "isStartingCutscene", "value": false}, "timeout": 15},
    {"press": "Down"},
    {"until": {"event": "shown"}, "timeout": 3},
    {"until": {"event": "room", "element": [6, 5]}, "timeout": 5},
    {"release": "Down"})";

}  // namespace story_runs
