/*
 * Plays a script against a headless game and turns the way the run ends into an exit code. Run
 * reads the arguments, then the script, then loads the game and checks the set steps, so faults in
 * these leave before play and are reported by RunScriptedRun. From then on a ScriptedRun drives
 * the world: its Frame method steps the world, lets the recorder see the result and throws Stop
 * when the run must end. Run catches that and still emits the closing event. The recorder, the
 * frame count and the start time are shared by the steps of one run.
 */
#include "app/RunTool.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>

#include "actors/Player.h"
#include "app/HeadlessGame.h"
#include "app/RunScript.h"
#include "app/StartScene.h"
#include "app/TraceRecorder.h"
#include "board/BoardManager.h"
#include "board/RoomTrace.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "engine/Utf8.h"
#include "engine/World.h"
#include "flow/GameManager.h"

namespace app {

using engine::Json;
using engine::World;
using game::GameManager;

namespace {

// Game time is summed from float frame times: an until of S seconds is over once it is this close.
constexpr double TIME_SLACK = 1e-6;

struct RunOptions {
    HeadlessOptions headless;
    std::optional<std::string> script;  // a file, or "-" for standard input
    int fps = 60;
    std::optional<double> seconds;
    bool fromStart = false;
    bool ending = false;  // the load after a win: the ending room, as the floor tool's --ending
};

// A repeated --script, --fps or --seconds replaces its earlier value. Rules that span two options
// wait until the loop is over, so the order of the arguments does not matter to them.
RunOptions ParseArguments(const std::vector<std::string>& args) {
    RunOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& { return OptionValue(args, i); };
        // NaN stands for unreadable text and for a number out of range alike, so the callers need
        // one isnan test for both.
        auto number = [](const std::string& v, double lo, double hi) {
            const std::optional<double> n = ReadNumber(v);
            return n && *n >= lo && *n <= hi ? *n : std::nan("");
        };
        if (ReadHeadlessOption(args, i, o.headless)) {
            continue;
        } else if (a == "--script") {
            o.script = value();
            if (o.script->empty()) throw ToolError{2, "--script needs a file, or - for stdin"};
        } else if (a == "--fps") {
            const std::string& v = value();
            const double n = number(v, 1, 1000);
            // 59.94 is within the range but differs from its floor, 59, and is refused.
            if (std::isnan(n) || n != std::floor(n))
                throw ToolError{2, "--fps: expected a whole number from 1 to 1000, got " + v};
            o.fps = static_cast<int>(n);
        } else if (a == "--seconds") {
            const std::string& v = value();
            const double n = number(v, 0, 24 * 60 * 60);
            if (std::isnan(n))
                throw ToolError{2, "--seconds: expected game seconds from 0 to 86400, got " + v};
            o.seconds = n;
        } else if (a == "--from-start") {
            o.fromStart = true;
        } else if (a == "--ending") {
            o.ending = true;
        } else {
            throw ToolError{2, "unknown argument " + a};
        }
    }
    // The level's value is what counts, so an explicit --level 1 is accepted.
    if (o.fromStart && o.headless.level != 1)
        throw ToolError{2, "--from-start begins a new game at level 1; leave out --level"};
    if (o.fromStart && o.ending)
        throw ToolError{2, "--from-start begins a new game; --ending is the load after a win"};
    return o;
}

Json ReadScript(const RunOptions& o, std::istream& in) {
    // Without a script there are no steps, and --seconds alone can set the length of the run.
    if (!o.script) return Json::array();
    std::string text;
    if (*o.script == "-") {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else {
        // Binary mode hands the parser the file's bytes with no newline translation.
        std::ifstream file(*o.script, std::ios::binary);
        if (!file) throw ToolError{2, "--script: cannot read " + *o.script};
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    return ReadScriptText(text, *o.script == "-" ? std::string("stdin") : *o.script);
}

// What ends a run early: the exit code and the one line said about it.
struct Stop {
    // 0 when the game quit, 1 after an error, 3 when an until timed out. The quit leaves the
    // message empty, and then nothing is printed.
    int code;
    std::string message;
};

// One run: the sinks installed for its life, the frames it plays and the script's steps.
class ScriptedRun {
public:
    // The world is held by reference and must outlive the run.
    ScriptedRun(World& world, std::ostream& out) : world_(world), recorder_(world, out) {}
    ScriptedRun(const ScriptedRun&) = delete;
    ScriptedRun& operator=(const ScriptedRun&) = delete;

    // After the first scene has loaded: its flags are where the run starts from.
    void Started() {
        // Recorded and checked without a step, so an error or a quit during loading ends the run
        // before the script begins.
        recorder_.Frame();
        CheckStopped();
    }

    // The two lists run in parallel: sets[i] is filled for a set step and left empty for the
    // others, so they must have the same length.
    void Play(const std::vector<ScriptStep>& steps,
              const std::vector<World::FieldAssignment>& sets) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            step_ = i;
            PlayStep(steps[i], sets[i]);
        }
    }

    // Plays on until `seconds` of game time have passed since the run began.
    void PlayUntil(double seconds) {
        // With 10 seconds asked for and 4 used by the script, 6 more are played; if the script
        // used 12, nothing is added.
        const double left = seconds - (world_.time.time - startTime_);
        if (left > 0) PlayFor(left);
    }

    void End() { engine::trace::Emit("end", EndFields()); }

    bool Quit() const { return world_.app.quitRequested; }

private:
    void PlayStep(const ScriptStep& s, const World::FieldAssignment& set) {
        if (s.kind == ScriptStep::Kind::Until) {
            PlayUntilEvent(s);
        } else if (s.kind == ScriptStep::Kind::Set) {
            // No frame is played here, so game time stands still during a set step.
            for (engine::GameObject* o : world_.AllObjects()) {
                if (o->IsDestroying()) continue;
                // Types are compared by pointer, so a component of a type derived from the named
                // one is passed over.
                for (const auto& c : o->Components())
                    if (c->Type() == set.type) set.set(*c);
            }
            // A flag set by the script changes at this frame, not at the next one's end.
            recorder_.Frame();
        } else {
            PlayInputStep(
                world_, s, [this] { Frame(); }, "step " + std::to_string(step_));
            // Frame makes this check too, but a step that plays no frames would otherwise get past
            // it.
            CheckStopped();
        }
    }

    // The match is tested before the clock, so an event written in the last frame allowed still
    // counts. The recorder is given a pointer into the step, which stays valid because Run's list
    // of steps outlives the run; both ways out of the loop clear it.
    void PlayUntilEvent(const ScriptStep& s) {
        recorder_.Watch(&s.pattern);
        const double start = world_.time.time;
        while (!recorder_.Matched()) {
            // At 50 frames a second the float frame time is a little under 0.02, so 50 frames can
            // add up to about 0.99999998. Without the slack a timeout of 1 second would then play
            // a 51st frame.
            if (world_.time.time - start >= s.seconds - TIME_SLACK) {
                recorder_.Watch(nullptr);
                // A stream prints 30 as "30", where std::to_string would give "30.000000".
                std::ostringstream seconds;
                seconds << s.seconds;
                throw Stop{3, "step " + std::to_string(step_) + ": until " + s.pattern.dump() +
                                  " timed out after " + seconds.str() + " s"};
            }
            Frame();
        }
        recorder_.Watch(nullptr);
    }

    void PlayFor(double seconds) {
        PlayGameSeconds(world_, seconds, [this] { Frame(); });
    }

    // The order matters: the recorder sees the world after the step, and the check comes last so
    // that the frame which stops the run is still recorded and counted.
    void Frame() {
        world_.Step(world_.frameTime);
        ++frames_;
        recorder_.Frame();
        CheckStopped();
    }

    void CheckStopped() {
        // Errors are tested before the quit flag, so a frame with both ends with code 1 and not 0.
        if (recorder_.Failed()) throw Stop{1, "the game stopped: " + recorder_.FirstError()};
        if (world_.app.quitRequested) {
            // As the window would close: nothing more is played.
            engine::trace::Emit("quit");
            // Thrown, not returned, so that it leaves the remaining steps and the --seconds tail
            // in one go.
            throw Stop{0, ""};
        }
    }

    // The run can end where parts of the game do not exist, so each lookup may fail and its fields
    // are then null. Without a GameManager, for example, element, type, level and timeAlive are
    // null while frames still has its count.
    Json EndFields() const {
        GameManager* gm = GameManager::instance;
        auto* board = gm ? gm->gameObject().GetComponent<game::BoardManager>() : nullptr;
        engine::GameObject* mark = world_.FindWithTag("Player");
        game::Player* player = mark ? mark->GetComponent<game::Player>() : nullptr;
        Json at;
        if (mark) {
            // A tagged object without a Player component still gives a position, but no hp.
            const engine::Vec2 p = player ? player->BodyPosition() : mark->Position().XY();
            at = engine::trace::Tile(p.x, p.y);
        }
        return Json{{"player", at},
                    {"element",
                     board ? engine::trace::Tile(board->RoomSeedElement.x, board->RoomSeedElement.y)
                           : Json()},
                    {"type", board ? game::TracedRoomType(*board) : Json()},
                    {"level", gm ? Json(gm->level) : Json()},
                    {"timeAlive", gm ? Json(Round3(gm->timeAlive)) : Json()},
                    {"hp", player ? Json(player->food) : Json()},
                    {"frames", frames_}};
    }

    World& world_;
    TraceRecorder recorder_;
    // Taken when the run is built, before the first scene loads. It reads world_, so it must stay
    // declared after it.
    double startTime_ = world_.time.time;
    std::uint64_t frames_ = 0;
    std::size_t step_ = 0;
};

// The order of the locals matters: steps and the headless game come before the ScriptedRun that
// refers to them, and so are destroyed after it.
int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err, const engine::Assets* loaded) {
    const RunOptions options = ParseArguments(args);
    const std::vector<ScriptStep> steps = ParseScript(ReadScript(options, in));
    HeadlessGame headless(options.headless, loaded);
    World& world = headless.World();
    world.frameTime = 1.0f / static_cast<float>(options.fps);
    // A mid-run "set" is checked against the data now, before anything has been played.
    std::vector<World::FieldAssignment> sets(steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].kind != ScriptStep::Kind::Set) continue;
        std::string why;
        sets[i] = world.ParseFieldAssignment(steps[i].assignment, &why);
        // A missing type marks a failed parse. Thrown outside the try below, it ends the command
        // with code 2 and no end event.
        if (!sets[i].type) throw ToolError{2, "step " + std::to_string(i) + ": set: " + why};
    }
    if (!options.fromStart) {
        headless.PrepareLevel(options.headless.level, options.ending);
        headless.ThrowOnDataFault();
    }

    int code = 0;
    // Built outside the try block so that it is still alive for the end event after a catch.
    ScriptedRun run(world, out);
    try {
        if (options.fromStart) {
            world.LoadSceneNow(FirstScene(headless.Assets()));
        } else {
            headless.LoadFloor();
        }
        run.Started();
        run.Play(steps, sets);
        if (options.seconds) run.PlayUntil(*options.seconds);
    } catch (const Stop& stop) {
        // A Stop skips whatever was left in the try block, the --seconds tail included.
        code = stop.code;
        if (!stop.message.empty()) err << "vesperholt run: " << stop.message << "\n";
    } catch (const ToolError& e) {
        // Something the run needs is missing from the data (no controller, no floor generator).
        engine::LogFailure(e.message);
        code = e.code;
        err << "vesperholt run: " << engine::OneLine(e.message) << "\n";
    } catch (const std::exception& e) {
        engine::LogFailure(std::string("the run stopped: ") + e.what());
        code = 1;
        err << "vesperholt run: " << e.what() << "\n";
    }
    // Reached after a full run and after each of the catches above.
    run.End();
    return code;
}

}  // namespace

// Catches the ToolErrors that Run lets out, those thrown before its try block, and turns them into
// one line and their own exit code.
int RunScriptedRun(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err, const engine::Assets* loaded) {
    try {
        return Run(args, in, out, err, loaded);
    } catch (const ToolError& e) {
        err << "vesperholt run: " << engine::OneLine(e.message) << "\n";
        return e.code;
    }
}

int RunScriptedRun(const std::vector<std::string>& args) {
    return RunScriptedRun(args, std::cin, std::cout, std::cerr);
}

}  // namespace app
