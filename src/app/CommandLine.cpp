/*
 * Turns the argument list into Options, and the options that concern the game into field
 * assignments for a world. ParseCommandLine checks the encoding of all arguments, passes
 * everything behind a leading tool word on unread, and otherwise reads option by option until the
 * first error. FieldOverrides then writes the assignments as text, and ApplyFieldOverrides hands
 * them to the world in the same order. Options such as the trace file or fullscreen are only
 * recorded here for the caller.
 */
#include "app/CommandLine.h"

#include <nlohmann/json.hpp>

#include "engine/Utf8.h"
#include "engine/World.h"

namespace app {
namespace {

// "--seed=ABC" -> ("--seed", "ABC"); an option without '=' keeps no value.
std::pair<std::string, std::optional<std::string>> SplitValue(const std::string& arg) {
    if (arg.rfind("--", 0) != 0) return {arg, std::nullopt};
    // The first '=' splits, so later ones stay in the value: "--set=C.field=1" becomes "--set" and
    // "C.field=1".
    auto eq = arg.find('=');
    if (eq == std::string::npos) return {arg, std::nullopt};
    return {arg.substr(0, eq), arg.substr(eq + 1)};
}

}  // namespace

// After an error the options read up to that point are still in the result, so a caller has to
// look at Ok() before using them.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine out;
    Options& o = out.options;
    // Every value ends up in JSON (field overrides, the floor tool's output), which holds only
    // UTF-8 text; anything else is turned away here, for every command.
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The message names the argument by its position, counted from 1, and leaves out the text
        // itself, which could not be shown as UTF-8.
        if (!engine::IsValidUtf8(args[i])) {
            out.error = "argument " + std::to_string(i + 1) + " is not UTF-8 text";
            return out;
        }
    }
    if (!args.empty() &&
        (args.front() == "floor" || args.front() == "run" || args.front() == "soak")) {
        (args.front() == "floor" ? o.floorTool
         : args.front() == "run" ? o.runTool
                                 : o.soakTool) = true;
        // The tool's arguments are copied without being parsed, so "run --help" sets runTool and
        // leaves "--help" in toolArgs for the tool to deal with.
        o.toolArgs.assign(args.begin() + 1, args.end());
        return out;
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        auto [name, inlineValue] = SplitValue(args[i]);
        // The value of an option that takes one: after '=', or the next argument.
        auto value = [&, &name = name, &inlineValue = inlineValue]() -> std::optional<std::string> {
            // An attached value counts even when it is empty: "--seed=" yields an empty text,
            // which the text helper then refuses, and the next argument is not used up.
            if (inlineValue) return inlineValue;
            // Moves the loop's own index on, so the value is not read again as an option. The next
            // argument is taken whatever it looks like: "--seed --free" makes "--free" the seed.
            if (i + 1 < args.size()) return args[++i];
            out.error = name + " needs a value";
            return std::nullopt;
        };
        // A value that may not be empty.
        auto text = [&, &name = name](std::optional<std::string>& target, const char* what) {
            if (auto v = value()) {
                if (v->empty()) {
                    out.error = name + " needs " + what;
                } else {
                    target = *v;
                }
            }
        };
        auto flag = [&, &name = name, &inlineValue = inlineValue](bool& target) {
            // "--free=false" is an error and not a way to switch the option off; the target keeps
            // its value.
            if (inlineValue) {
                out.error = name + " takes no value";
                return;
            }
            target = true;
        };
        if (name == "--help" || name == "-h") {
            flag(o.help);
        } else if (name == "--check-data") {
            flag(o.checkData);
        } else if (name == "--save-loop") {
            flag(o.saveLoop);
        } else if (name == "--free") {
            flag(o.freeGame);
        } else if (name == "--debug") {
            flag(o.debug);
        } else if (name == "--fullscreen" || name == "--windowed") {
            // The flag helper is called just for its check that no value is attached. Its result
            // is dropped, and the name decides, so a later option of the pair overwrites an
            // earlier one.
            bool on = false;
            flag(on);
            o.fullscreen = name == "--fullscreen";
        } else if (name == "--seed") {
            text(o.seed, "a value");
        } else if (name == "--trace") {
            text(o.trace, "a file");
        } else if (name == "--set") {
            if (auto v = value()) {
                // Only the presence of '=' is checked at this point. Whether the component, field
                // and value fit is found out in ApplyFieldOverrides, when the world is given the
                // text.
                if (v->find('=') == std::string::npos) {
                    out.error = "--set expects Component.field=value, got \"" + *v + "\"";
                } else {
                    o.sets.push_back(*v);
                }
            }
        } else if (name.rfind("-", 0) == 0) {
            out.error = "unknown option " + name;
        } else if (name == "floor" || name == "run" || name == "soak") {
            // A tool word in first place has already returned above, so one met in this loop comes
            // too late, as in "--free run".
            out.error = name + " must come first: vesperholt " + name + " ...";
        } else {
            out.error = "unexpected argument \"" + name + "\"";
        }
        // The helpers report through out.error and cannot leave the loop themselves, so it is
        // looked at after each argument and the first error ends the parse.
        if (!out.error.empty()) {
            out.error = engine::OneLine(out.error);
            return out;
        }
    }
    return out;
}

// This text is kept by hand: a change to the options in ParseCommandLine has to be repeated here.
std::string Usage() {
    return "Usage: vesperholt [options]\n"
           "       vesperholt floor [--seed TEXT] [--level N] [--free] [--walk SIDES]\n"
           "                        [--set C.field=VALUE]...\n"
           "                        build a floor headless and print it as JSON\n"
           "       vesperholt run [--free] [--seed TEXT] [--level N] [--set C.field=VALUE]...\n"
           "                      [--script FILE|-] [--fps N] [--seconds S] [--from-start]\n"
           "                        play the game headless from a script and print its\n"
           "                        trace as JSON Lines\n"
           "       vesperholt soak [--free] [--seeds N] [--first-seed TEXT] [--minutes M]\n"
           "                       [--fps F] [--report FILE]\n"
           "                        let the autoplay bot play N seeds headless while the\n"
           "                        game's invariants are checked every frame\n"
           "\n"
           "Plays Vesperholt in a window.\n"
           "\n"
           "Options:\n"
           "  --free                 play the free run (with its run timer)\n"
           "  --seed TEXT            play the floors of this game seed\n"
           "  --debug                the game's debug mode, with debug shapes drawn\n"
           "  --fullscreen           start in fullscreen (F11 or Alt+Enter switches)\n"
           "  --windowed             start in a window\n"
           "  --set C.field=VALUE    give every component C this field value (repeatable);\n"
           "                         VALUE is read as JSON, else as text\n"
           "  --check-data           load and check every file under assets/, then stop\n"
           "  --save-loop            testing: write the settings and the longest run\n"
           "                         every frame, saying\n"
           "                         \"settings N\" and \"records N\" on stdout after each\n"
           "  --trace FILE           testing: write what happens in play to FILE, one\n"
           "                         event a line, as `vesperholt run` prints it\n"
           "  --help                 show this and stop\n"
           "\n"
           "Keys: arrows or WASD move, Escape pauses (twice: leaves), F11 or Alt+Enter switches\n"
           "fullscreen.\n"
           "Settings and the log are kept in the user's data folder (Vesperholt/Vesperholt).\n";
}

// An option that was not given adds no assignment, which leaves the field as it is. "--free --seed
// 12 --set C.field=1" gives GameManager.isFreeGame=true, GameManager.GameSeed="12" and C.field=1,
// in that order.
std::vector<std::string> FieldOverrides(const Options& options) {
    std::vector<std::string> out;
    if (options.freeGame) out.emplace_back("GameManager.isFreeGame=true");
    // Quoted as a JSON string, so a seed of digits stays text.
    if (options.seed) out.push_back("GameManager.GameSeed=" + nlohmann::json(*options.seed).dump());
    if (options.debug) out.emplace_back("GameManager.isDebugMode=true");
    out.insert(out.end(), options.sets.begin(), options.sets.end());
    return out;
}

bool ApplyFieldOverrides(engine::World& world, const Options& options, std::string* error) {
    for (const std::string& assignment : FieldOverrides(options)) {
        std::string why;
        // Stops at the first assignment the world refuses. Those before it have been added already
        // and are not taken back, so after a false result the world holds part of the overrides.
        if (!world.AddFieldOverride(assignment, &why)) {
            if (error) *error = engine::OneLine(assignment + ": " + why);
            return false;
        }
    }
    return true;
}

}  // namespace app
