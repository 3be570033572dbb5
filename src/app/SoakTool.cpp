/*
 * Plays the game without a window for a series of seeds, one after another, and reports what
 * happened and what broke. Soak reads the arguments, loads the data unless the caller passed it
 * in, and builds a fresh SoakedSeed per seed. There the bot's decisions become input steps that
 * run frames; after a frame the checks look at the world, while trace events pass through Heard to
 * the checks and the counts. The resulting SeedFigures are printed, added to the total and, on
 * request, written as JSON. Bad arguments and unreadable data travel as ToolError up to RunSoak,
 * which turns them into an exit code.
 */
#include "app/SoakTool.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "app/GameRegistry.h"
#include "app/HeadlessGame.h"
#include "app/RunScript.h"
#include "app/SoakBot.h"
#include "app/SoakChecks.h"
#include "app/StartScene.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "flow/GameManager.h"

namespace app {

using engine::Json;

namespace {

struct SoakOptions {
    bool freeGame = false;
    int seeds = 10;
    std::string firstSeed = "1";
    double minutes = 10;
    int fps = 60;
    std::optional<std::string> report;
};

SoakOptions ParseArguments(const std::vector<std::string>& args) {
    SoakOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto whole = [&](const char* what, double lo, double hi) {
            const std::string& v = OptionValue(args, i);
            const std::optional<double> n = ReadNumber(v);
            // The floor comparison refuses 2.5 and also NaN, which equals nothing, and the range
            // test refuses infinity. Both come before the cast to int, which is undefined for
            // values an int cannot hold.
            if (!n || *n != std::floor(*n) || *n < lo || *n > hi)
                throw ToolError{2, std::string(what) + ": expected a whole number from " +
                                       std::to_string(static_cast<long long>(lo)) + " to " +
                                       std::to_string(static_cast<long long>(hi)) + ", got " + v};
            return static_cast<int>(*n);
        };
        if (a == "--free") {
            o.freeGame = true;
        } else if (a == "--seeds") {
            o.seeds = whole("--seeds", 1, 1000000);
        } else if (a == "--first-seed") {
            o.firstSeed = OptionValue(args, i);
            if (o.firstSeed.empty()) throw ToolError{2, "--first-seed needs a value"};
        } else if (a == "--minutes") {
            const std::string& v = OptionValue(args, i);
            const std::optional<double> n = ReadNumber(v);
            // Written as !(n > 0) so that NaN is refused too; n <= 0 would let it through.
            // Fractions are allowed: 0.5 plays 30 game seconds.
            if (!n || !(*n > 0) || *n > 24 * 60)
                throw ToolError{2,
                                "--minutes: expected game minutes above 0, up to 1440, got " + v};
            o.minutes = *n;
        } else if (a == "--fps") {
            o.fps = whole("--fps", 1, 1000);
        } else if (a == "--report") {
            o.report = OptionValue(args, i);
            if (o.report->empty()) throw ToolError{2, "--report needs a file"};
        } else {
            throw ToolError{2, "unknown argument " + a};
        }
    }
    return o;
}

// Peak resident memory since the last reset, in bytes (Linux; 0 elsewhere).
std::uint64_t PeakResident() {
    std::ifstream status("/proc/self/status");
    std::string line;
    // The line holds a label, padding, a number and the unit kB. stoull skips the padding and
    // stops at the unit, and 1024 turns the figure into bytes. Where the file is absent the loop
    // never runs and the answer is 0.
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
    return 0;
}
// Starts the peak afresh, so each seed's figure is its own.
void ResetPeakResident() {
    // On Linux, writing 5 here lowers the recorded peak to what is resident now, so data already
    // loaded still counts in the next figure. Where the file cannot be opened the write does
    // nothing.
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct SeedFigures {
    std::string seed;
    int rooms = 0;
    int floors = 0;
    std::map<std::string, int> deaths;  // by attacker
    int hides = 0;
    int televisions = 0;
    int exits = 0;
    int wins = 0;
    std::uint64_t frames = 0;
    std::uint64_t peakBytes = 0;
    int faults = 0;

    // Summed from the map when asked, so the number cannot drift from the list by attacker printed
    // beside it.
    int Deaths() const {
        int n = 0;
        for (const auto& [who, count] : deaths) n += count;
        return n;
    }
    void Add(const SeedFigures& o) {
        rooms += o.rooms;
        floors += o.floors;
        for (const auto& [who, count] : o.deaths) deaths[who] += count;
        hides += o.hides;
        televisions += o.televisions;
        exits += o.exits;
        wins += o.wins;
        frames += o.frames;
        // Seeds run one after another, so their peaks do not add up: 150 MiB and 170 MiB make 170.
        // The name is left out of the sum, which keeps the total's own label.
        peakBytes = std::max(peakBytes, o.peakBytes);
        faults += o.faults;
    }
    std::string Line() const {
        std::ostringstream s;
        s << "rooms " << rooms << ", floors " << floors << ", deaths " << Deaths();
        if (!deaths.empty()) {
            s << " (";
            bool first = true;
            for (const auto& [who, count] : deaths) {
                s << (first ? "" : ", ") << who << " " << count;
                first = false;
            }
            s << ")";
        }
        char peak[32];
        // Shown in MiB with one decimal, so 157286400 bytes print as 150.0; the JSON keeps the
        // exact bytes.
        std::snprintf(peak, sizeof peak, "%.1f", static_cast<double>(peakBytes) / (1024 * 1024));
        s << ", hides " << hides << ", televisions " << televisions << ", exits " << exits
          << ", wins " << wins << ", frames " << frames << ", peak " << peak << " MiB, faults "
          << faults;
        return s.str();
    }
    Json ToJson() const {
        Json d = Json::object();
        for (const auto& [who, count] : deaths) d[who] = count;
        return Json{{"seed", seed},     {"rooms", rooms},
                    {"floors", floors}, {"deaths", d},
                    {"hides", hides},   {"televisions", televisions},
                    {"exits", exits},   {"wins", wins},
                    {"frames", frames}, {"peakBytes", peakBytes},
                    {"faults", faults}};
    }
};

// One seed played: the sinks that feed the checks and the figures, the bot and the frames.
class SoakedSeed {
public:
    SoakedSeed(const SoakOptions& options, const std::string& seed, const engine::Assets& assets)
        : options_(options),
          headless_(Headless(options, seed), &assets),
          world_(headless_.World()),
          checks_(world_, seed),
          sink_([this](std::string_view event, const Json& fields) { Heard(event, fields); }) {
        figures_.seed = seed;
        // The fixed length of a frame: 60 fps gives about 0.0167 s of game time, however long the
        // frame takes to compute.
        world_.frameTime = 1.0f / static_cast<float>(options.fps);
        engine::SetLogSink([this](std::string_view line) { checks_.OnLog(line); });
    }
    // The log sink holds this object's address. The destructor's body runs before the members are
    // destroyed, so lines logged while the game is torn down no longer reach the checks.
    ~SoakedSeed() { engine::SetLogSink(nullptr); }
    SoakedSeed(const SoakedSeed&) = delete;
    SoakedSeed& operator=(const SoakedSeed&) = delete;

    SeedFigures Play() {
        try {
            world_.LoadSceneNow(FirstScene(headless_.Assets()));
            SoakBot bot(world_, figures_.seed);
            // Ten minutes are 600 s, or 36000 frames at 60 fps; the limit below is then four times
            // that plus 100, 144100 frames.
            const double seconds = options_.minutes * 60;
            const double start = world_.time.time;
            // A clock paused for good must not hold the soak: frames run out too.
            const std::uint64_t mostFrames =
                static_cast<std::uint64_t>(seconds * options_.fps) * 4 + 100;
            auto frame = [&] { Frame(); };
            // The 1e-6 absorbs rounding in the summed frame times, which could otherwise leave the
            // clock a hair short and cost an extra frame. The limits are tested between the bot's
            // decisions, so the steps of the last decision may run past them.
            while (world_.time.time - start < seconds - 1e-6 && figures_.frames < mostFrames &&
                   !quit_) {
                for (const ScriptStep& step : bot.Decide())
                    PlayInputStep(world_, step, frame, "the bot");
            }
            // The bot lives inside the try block, so its counts are taken here; a seed cut short
            // by an exception reports 0 for both.
            figures_.hides = bot.Hides();
            figures_.televisions = bot.TelevisionsSwitched();
        } catch (const ToolError& e) {
            checks_.Fault(e.message);
        } catch (const std::exception& e) {
            checks_.Fault(std::string("the soak stopped: ") + e.what());
        }
        // Read after the handlers, so that a fault they have just recorded is counted.
        figures_.faults = checks_.FaultCount();
        figures_.peakBytes = PeakResident();
        return figures_;
    }

    const std::vector<std::string>& Faults() const { return checks_.Printed(); }

private:
    static HeadlessOptions Headless(const SoakOptions& options, const std::string& seed) {
        HeadlessOptions h;
        h.seed = seed;
        h.freeGame = options.freeGame;
        return h;
    }

    void Frame() {
        // Steps the bot had already decided on may still ask for frames after the game has quit;
        // they must not move the world or repeat the fault.
        if (quit_) return;
        world_.Step(world_.frameTime);
        // Counted before the checks run, because they expect the first frame to be number 1.
        ++figures_.frames;
        checks_.AfterFrame(figures_.frames);
        // A fall through the story's exit (the free run's shows as a game over).
        const bool fell = game::GameManager::instance && game::GameManager::instance->fell;
        // Counts the change from false to true: a flag that stays up for 200 frames is one exit.
        // When it drops, or the controller is gone, the next fall counts again.
        if (fell && !fell_) ++figures_.exits;
        fell_ = fell;
        // The lines are checked as they come; the capture would only grow.
        if (figures_.frames % 600 == 0) headless_.ClearLog();
        if (world_.app.quitRequested) {
            checks_.Fault("the game quit by itself");
            quit_ = true;
        }
    }

    void Heard(std::string_view event, const Json& fields) {
        checks_.OnEvent(event, fields);
        if (event == "scene") {
            if (fields.value("name", "") == "floor") {
                ++figures_.floors;
                // Rooms are told apart within one floor, so the same element on the next floor is
                // a new room.
                roomsOfFloor_.clear();
            }
        } else if (event == "room") {
            // The insert succeeds the first time an element is seen, so walking back into a room
            // adds nothing. The dumped text serves as the key whatever JSON type the element has.
            if (fields.contains("element") &&
                roomsOfFloor_.insert(fields.at("element").dump()).second)
                ++figures_.rooms;
        } else if (event == "game_over") {
            // One branch is a temporary, so the conditional yields a value of its own, and binding
            // it to the reference keeps it alive to the end of this block. A missing attacker
            // becomes null and falls to the exit count.
            const Json& by = fields.contains("attacker") ? fields.at("attacker") : Json();
            if (by.is_string())
                ++figures_.deaths[by.get<std::string>()];
            else
                ++figures_.exits;  // the free run left through the exit
        } else if (event == "game_won") {
            ++figures_.wins;
        }
    }

    const SoakOptions& options_;
    // Must stay declared before world_ and checks_: members are built in this order, and both of
    // those refer to the world it holds.
    HeadlessGame headless_;
    engine::World& world_;
    SoakChecks checks_;
    engine::trace::ScopedSink sink_;
    SeedFigures figures_;
    std::set<std::string> roomsOfFloor_;
    bool quit_ = false;
    bool fell_ = false;
};

int Soak(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
         const engine::Assets* loaded) {
    // Parsed before loading, so a mistyped option is refused without waiting for the data.
    const SoakOptions options = ParseArguments(args);
    // Declared outside the block that fills it because the seeds below use the data through a
    // plain pointer.
    std::unique_ptr<engine::Assets> own;
    if (!loaded) {
        engine::SetLogEcho(false);
        game::RegisterGameComponents();
        own = std::make_unique<engine::Assets>();
        try {
            own->Load(engine::Assets::DefaultRoot());
            RequireGameScene(*own);
        } catch (const engine::DataError& e) {
            throw ToolError{1, e.what()};
        }
        loaded = own.get();
    }
    SeedFigures total;
    total.seed = "total";
    Json seeds = Json::array();
    Json faults = Json::array();
    for (int i = 0; i < options.seeds; ++i) {
        const std::string seed = SoakSeedName(options.firstSeed, i);
        ResetPeakResident();
        SeedFigures figures;
        {
            // The inner block destroys this seed's game before the next one is built, so two never
            // hold memory or the log sink at once; the figures are copied out first.
            SoakedSeed soaked(options, seed, *loaded);
            figures = soaked.Play();
            // These are the printed lines, which stop at MOST_PRINTED, so the list can be shorter
            // than the fault count in the figures.
            for (const std::string& f : soaked.Faults()) {
                err << f << "\n";
                faults.push_back(f);
            }
        }
        out << "seed " << seed << ": " << figures.Line() << "\n" << std::flush;
        total.Add(figures);
        seeds.push_back(figures.ToJson());
    }
    out << "total of " << options.seeds << " seeds: " << total.Line() << "\n";
    if (options.report) {
        Json report{{"mode", options.freeGame ? "free" : "story"},
                    {"minutes", options.minutes},
                    {"fps", options.fps},
                    {"seeds", seeds},
                    {"total", total.ToJson()},
                    {"faults", faults}};
        std::ofstream file(*options.report, std::ios::binary);
        // Invalid UTF-8 in a fault or seed name is replaced; the default handler would throw and
        // lose the report.
        file << report.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
        // A file that did not open leaves the stream failed, so this one test covers that as well.
        // The exit code is then 1 even if no fault was found.
        if (!file) {
            err << "vesperholt soak: cannot write " << *options.report << "\n";
            return 1;
        }
    }
    return total.faults > 0 ? 1 : 0;
}

}  // namespace

std::string SoakSeedName(const std::string& first, int index) {
    // A number counts up; any other text gets "-1", "-2", ... after the first.
    bool number = !first.empty() && first.size() < 18;
    for (std::size_t i = 0; i < first.size() && number; ++i)
        number =
            (first[i] >= '0' && first[i] <= '9') || (i == 0 && first[i] == '-' && first.size() > 1);
    // "7" with index 2 gives "9" and "-3" with index 1 gives "-2". Going through a number drops
    // leading zeros: "007" at index 0 is "7". A lone "-" is text and becomes "--1" at index 1.
    if (number) return std::to_string(std::stoll(first) + index);
    return index == 0 ? first : first + "-" + std::to_string(index);
}

int RunSoak(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            const engine::Assets* loaded) {
    try {
        // Other exceptions pass through; those thrown during play have already become faults in
        // Play.
        return Soak(args, out, err, loaded);
    } catch (const ToolError& e) {
        err << "vesperholt soak: " << e.message << "\n";
        return e.code;
    }
}

int RunSoak(const std::vector<std::string>& args) {
    return RunSoak(args, std::cout, std::cerr);
}

}  // namespace app
