// What `vesperholt` is asked to do: the game's options as parsed from the command line, and how
// they become field overrides of the world (World::AddFieldOverride), checked like data.
//
//   vesperholt [--free] [--seed TEXT] [--debug] [--fullscreen | --windowed]
//              [--set Component.field=value]... [--check-data] [--save-loop] [--trace FILE]
//              [--help]
//   vesperholt floor ...        the headless floor tool
//   vesperholt run ...          the scripted run: the game played headless, its trace printed
//   vesperholt soak ...         the autoplay bot plays many seeds while invariants are checked
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace app {

struct Options {
    bool help = false;
    bool checkData = false;            // load and check every asset, then stop
    bool saveLoop = false;             // testing: write the settings and the records every frame
    std::optional<std::string> trace;  // testing: write the play's run trace to this file
    bool freeGame = false;             // the free run with its timer
    bool debug = false;                // the game's debug mode and the debug shapes
    std::optional<bool> fullscreen;    // unset: as the settings say
    std::optional<std::string> seed;
    std::vector<std::string> sets;      // "Component.field=value", in the order given
    bool floorTool = false;             // `vesperholt floor ...`
    bool runTool = false;               // `vesperholt run ...`
    bool soakTool = false;              // `vesperholt soak ...`
    std::vector<std::string> toolArgs;  // what follows "floor", "run" or "soak"
};

struct ParsedCommandLine {
    Options options;
    std::string error;  // one line; empty when the command line is good
    bool Ok() const { return error.empty(); }
};

// `args` leaves out the program's name. Options take their value as the next argument or after
// '=' (--seed=ABC). Of --fullscreen and --windowed the last one counts.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The text --help prints.
std::string Usage();
// What follows a command-line error on stderr.
inline constexpr const char* USAGE_HINT = "Try 'vesperholt --help' for the options.";

// The field overrides the options stand for, in the order they apply (--set last, so it wins).
std::vector<std::string> FieldOverrides(const Options& options);
// Adds them to `world`; false with a one-line reason at the first that does not fit.
bool ApplyFieldOverrides(engine::World& world, const Options& options, std::string* error);

}  // namespace app
