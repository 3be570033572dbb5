/*
 * Turns a world's events, log lines and controller flag changes into one stream of JSON lines.
 * Everything takes the same road: log lines, scene loads without a controller and flag changes are
 * emitted as trace events, and the sink in State hands them to TraceWriter, which stamps and
 * writes them. The writer also remembers the first error and whether a watched pattern has
 * appeared. Frame has to be called after each frame, since flags are found by comparing them with
 * the values it last noted.
 */
#include "app/TraceRecorder.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string_view>

#include "app/RunScript.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "flow/GameManager.h"

namespace app {

using engine::Json;
using engine::World;
using game::GameManager;

// Halves go away from zero: 1.2345 is scaled to about 1234.5 before rounding, and 2.0004 gives 2.
double Round3(double v) {
    return std::round(v * 1000) / 1000;
}

namespace {

// The sink: each event as one line, stamped with the run's game time and frame.
class TraceWriter {
public:
    TraceWriter(World& world, std::ostream& out)
        : world_(world),
          out_(out),
          startTime_(world.time.time),
          startFrame_(world.time.frameCount) {}

    void Write(std::string_view event, const Json& fields) {
        const double t = world_.time.time - startTime_;
        const unsigned long long frame = world_.time.frameCount - startFrame_;
        char stamp[96];
        std::snprintf(stamp, sizeof stamp, "{\"t\":%.3f,\"frame\":%llu,\"event\":", t, frame);
        std::string line = stamp;
        // Dumped as a JSON string so that quotes or control characters in the name are escaped.
        line += Dump(Json(std::string(event)));
        if (fields.is_object() && !fields.empty()) {
            const std::string rest = Dump(fields);
            line += ',';
            // Skips the opening brace of the dumped fields and keeps the closing one, joining them
            // to the object the stamp began: {"level":2} is appended as "level":2} after the
            // comma.
            line.append(rest, 1, std::string::npos);
        } else {
            line += '}';
        }
        line += '\n';
        out_ << line;
        if (event == "error" && firstError_.empty())
            firstError_ =
                fields.is_object() && fields.contains("message") && fields.at("message").is_string()
                    ? fields.at("message").get<std::string>()
                    : std::string("an error");
        if (pattern_ && !matched_) {
            // Matching sees the event as it is written, with t rounded to the same three decimals,
            // so a pattern can name the time, the frame or the event as well as its fields. Once
            // matched, later events are not compared.
            Json whole = Json{{"t", Round3(t)}, {"frame", frame}, {"event", std::string(event)}};
            if (fields.is_object())
                for (const auto& [key, value] : fields.items()) whole[key] = value;
            matched_ = EventMatches(*pattern_, whole);
        }
    }

    // Looks out for an event with the pattern's fields from now on (null: stops looking).
    void Watch(const Json* pattern) {
        // The pointer is kept, not a copy, so the pattern must outlive the watch. Setting it also
        // forgets an earlier match.
        pattern_ = pattern;
        matched_ = false;
    }
    bool Matched() const { return matched_; }
    bool Failed() const { return !firstError_.empty(); }
    const std::string& FirstError() const { return firstError_; }

private:
    // Text the game did not make valid UTF-8 is written with replacement characters, never lost.
    static std::string Dump(const Json& j) {
        return j.dump(-1, ' ', false, Json::error_handler_t::replace);
    }

    World& world_;
    std::ostream& out_;
    double startTime_;
    std::uint64_t startFrame_;
    const Json* pattern_ = nullptr;
    bool matched_ = false;
    std::string firstError_;
};

// The controller's flags the trace follows, in the order their changes are written.
struct Flag {
    const char* name;
    bool GameManager::*member;
};
// A flag's position here is also its slot in State::flags.
constexpr Flag FLAGS[] = {
    {"doingSetup", &GameManager::doingSetup},
    {"isDoorStuck", &GameManager::isDoorStuck},
    {"isStartingCutscene", &GameManager::isStartingCutscene},
    {"isStartingFreeGameCinematic", &GameManager::isStartingFreeGameCinematic},
    {"hasDoneFreeGameCinematic", &GameManager::hasDoneFreeGameCinematic},
    {"playerIsKillable", &GameManager::playerIsKillable},
    {"isCounting", &GameManager::isCounting},
    {"isGameOver", &GameManager::isGameOver},
    {"isGameWon", &GameManager::isGameWon},
    {"isBedroomGhostDead", &GameManager::isBedroomGhostDead},
    {"isBathroomGhostDead", &GameManager::isBathroomGhostDead},
    {"worldIsGlitching", &GameManager::worldIsGlitching},
    {"fell", &GameManager::fell},
    {"died", &GameManager::died},
};
constexpr std::size_t FLAG_COUNT = std::size(FLAGS);

}  // namespace

struct TraceRecorder::State {
    State(World& world, std::ostream& out)
        : world(world),
          writer(world, out),
          sink([this](std::string_view event, const Json& fields) {
              writer.Write(event, fields);
          }) {}

    World& world;
    TraceWriter writer;
    // Declared after the writer it calls, so it is destroyed first and no event can reach a writer
    // that is gone.
    engine::trace::ScopedSink sink;
    int sceneSubscription = 0;
    std::function<void(std::string_view)> previousLog;
    GameManager* flagsOf = nullptr;
    bool flags[FLAG_COUNT] = {};
};

TraceRecorder::TraceRecorder(World& world, std::ostream& out)
    : state_(std::make_unique<State>(world, out)) {
    // Log lines go into the trace and on to wherever they went before (the window's log file).
    engine::WrapLogSink([this](std::function<void(std::string_view)> previous) {
        // One copy is kept for the destructor to put back; the other moves into the new sink,
        // which passes lines on through it.
        state_->previousLog = previous;
        return [previous = std::move(previous)](std::string_view line) {
            engine::trace::Emit("log", Json{{"line", std::string(line)}});
            if (previous) previous(line);
        };
    });
    // A scene without a controller (the start screen) is announced here; the controller
    // announces every load it hears, with its level count.
    state_->sceneSubscription = world.SubscribeSceneLoaded([&world](const std::string& scene) {
        if (!world.FindObjectOfType<GameManager>())
            engine::trace::Emit("scene", Json{{"name", scene}, {"level", 0}});
    });
}

TraceRecorder::~TraceRecorder() {
    // Done while state_ still exists, as both the subscription number and the earlier log sink
    // live there. The trace sink goes afterwards, with state_ itself.
    state_->world.UnsubscribeSceneLoaded(state_->sceneSubscription);
    engine::SetLogSink(std::move(state_->previousLog));
}

void TraceRecorder::Frame() {
    GameManager* gm = GameManager::instance;
    State& s = *state_;
    // Losing the controller also lands here and stores null, so the next one is noted afresh even
    // if it sits at the same address, provided a frame passed between them.
    if (gm != s.flagsOf) {
        // A new controller: its flags are where it starts, not changes.
        s.flagsOf = gm;
        if (gm)
            for (std::size_t i = 0; i < FLAG_COUNT; ++i) s.flags[i] = gm->*FLAGS[i].member;
        return;
    }
    if (!gm) return;
    for (std::size_t i = 0; i < FLAG_COUNT; ++i) {
        const bool value = gm->*FLAGS[i].member;
        // Compared once a frame, so a flag that flips and flips back within one frame leaves no
        // event.
        if (value == s.flags[i]) continue;
        s.flags[i] = value;
        engine::trace::Emit("flag", Json{{"name", FLAGS[i].name}, {"value", value}});
    }
}

void TraceRecorder::Watch(const Json* pattern) {
    state_->writer.Watch(pattern);
}
bool TraceRecorder::Matched() const {
    return state_->writer.Matched();
}
bool TraceRecorder::Failed() const {
    return state_->writer.Failed();
}
const std::string& TraceRecorder::FirstError() const {
    return state_->writer.FirstError();
}

}  // namespace app
