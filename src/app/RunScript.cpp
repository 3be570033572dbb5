/*
 * Turns the text of a run script into a checked list of steps, and decides whether a trace event
 * fits an until pattern. ReadScriptText parses the text to JSON, ParseScript hands the array's
 * elements one by one to a StepReader, and the resulting ScriptStep values are what the runner
 * plays. A bad step throws ToolError with code 2 at once, so the caller gets a complete list or
 * none. EventMatches stands apart: it reads no script and keeps no state between calls.
 */
#include "app/RunScript.h"

#include <cmath>

#include "app/HeadlessGame.h"

namespace app {

using engine::Json;
using engine::KeyCode;
using Kind = ScriptStep::Kind;

namespace {

// The longest a step may ask to play: a day of game time is far past any test's need, and a
// larger number is more likely a slip than a wish.
constexpr double LONGEST_STEP = 24 * 60 * 60;
// A day at 1000 frames a second, 86,400,000, which fits the int that ScriptStep keeps the count
// in.
constexpr long long MOST_FRAMES = 24LL * 60 * 60 * 1000;

struct KeyName {
    const char* name;
    KeyCode key;
};
// Names match exactly, case included. The message in Key spells them out by hand, so a key added
// here must be added there too.
constexpr KeyName KEYS[] = {{"Up", KeyCode::UpArrow},
                            {"Down", KeyCode::DownArrow},
                            {"Left", KeyCode::LeftArrow},
                            {"Right", KeyCode::RightArrow},
                            {"Escape", KeyCode::Escape}};

struct StepName {
    const char* name;
    Kind kind;
};
// The message for an unknown step lists the names in this order.
constexpr StepName STEPS[] = {{"wait", Kind::Wait},           {"frames", Kind::Frames},
                              {"press", Kind::Press},         {"release", Kind::Release},
                              {"hold", Kind::Hold},           {"tap", Kind::Tap},
                              {"tapScreen", Kind::TapScreen}, {"click", Kind::Click},
                              {"until", Kind::Until},         {"set", Kind::Set}};

// The one step being read, for messages that name it.
class StepReader {
public:
    // Keeps a reference to the step, so the script must outlive the reader; ParseScript finishes
    // with each reader within one expression.
    StepReader(std::size_t index, const Json& step) : index_(index), step_(step) {}

    // Marked noreturn because Key ends on this call without returning a value.
    [[noreturn]] void Fail(const std::string& why) const {
        throw ToolError{2, "step " + std::to_string(index_) + ": " + why};
    }

    // Works in three passes: find the one key that names a step, refuse keys that do not belong to
    // it, then check the value by kind.
    ScriptStep Read() const {
        // An empty object is refused here, since the unknown-step message below reads the first
        // key.
        if (!step_.is_object() || step_.empty())
            Fail("expected an object such as {\"wait\": 1}, got " + engine::Describe(step_));
        ScriptStep out;
        std::string kindName;
        // The whole object is scanned because the naming key need not come first: in {"for": 2,
        // "hold": "Up"} the key "for" matches no step and is left to the second pass.
        for (const auto& [key, value] : step_.items()) {
            for (const StepName& s : STEPS) {
                if (key != s.name) continue;
                if (!kindName.empty()) Fail("one step at a time: both " + kindName + " and " + key);
                kindName = key;
                out.kind = s.kind;
            }
        }
        if (kindName.empty()) {
            std::string names;
            for (const StepName& s : STEPS)
                names += std::string(names.empty() ? "" : ", ") + s.name;
            Fail("unknown step " + Json(step_.begin().key()).dump() + " (the steps are " + names +
                 ")");
        }
        // Besides its own key a step takes only its companion: hold's "for", until's "timeout".
        const char* companion = out.kind == Kind::Hold    ? "for"
                                : out.kind == Kind::Until ? "timeout"
                                                          : nullptr;
        // {"wait": 1, "for": 2} stops here: wait has no companion, so "for" is unknown although
        // hold would take it.
        for (const auto& [key, value] : step_.items())
            if (key != kindName && !(companion && key == companion))
                Fail("unknown key " + Json(key).dump() + " in a " + kindName + " step");

        const Json& v = step_.at(kindName);
        switch (out.kind) {
            case Kind::Wait:
                out.seconds = Seconds(kindName, v);
                break;
            case Kind::Frames:
                out.frames = Frames(v);
                break;
            case Kind::Press:
            case Kind::Release:
                out.key = Key(kindName, v);
                break;
            case Kind::Hold:
                out.key = Key(kindName, v);
                if (!step_.contains("for")) Fail("hold needs \"for\": the seconds to hold it");
                out.seconds = Seconds("for", step_.at("for"));
                break;
            case Kind::Tap:
            case Kind::Click:
                out.point = Point(kindName, v);
                break;
            case Kind::TapScreen:
                out.point = Point(kindName, v);
                // The far edges are outside: x 1279.5 passes and 1280 does not. The stored floats
                // are tested, so a value that rounds up to 1280 is refused too.
                if (out.point.x < 0 || out.point.x >= SCRIPT_SCREEN_WIDTH || out.point.y < 0 ||
                    out.point.y >= SCRIPT_SCREEN_HEIGHT)
                    Fail("tapScreen: " + v.dump() + " is off the " +
                         std::to_string(SCRIPT_SCREEN_WIDTH) + " x " +
                         std::to_string(SCRIPT_SCREEN_HEIGHT) + " screen");
                break;
            case Kind::Until:
                // Of the fields, just the event name is checked; a field that the events lack
                // shows up later as a timeout.
                if (!v.is_object() || !v.contains("event") || !v.at("event").is_string())
                    Fail("until expects {\"event\": NAME, FIELD: VALUE...}, got " + v.dump());
                out.pattern = v;
                out.seconds = step_.contains("timeout") ? Seconds("timeout", step_.at("timeout"))
                                                        : DEFAULT_UNTIL_TIMEOUT;
                // Seconds lets 0 through, which suits a wait but would leave until no time to play
                // a frame.
                if (out.seconds <= 0) Fail("timeout: expected more than 0 seconds");
                break;
            case Kind::Set:
                // Looks just for the equals sign, as no game data is at hand here; Run has the
                // world parse the assignment before play starts.
                if (!v.is_string() || v.get<std::string>().find('=') == std::string::npos)
                    Fail("set expects \"Component.field=value\", got " + v.dump());
                out.assignment = v.get<std::string>();
                break;
        }
        return out;
    }

private:
    // The type test comes first because get<double> throws its own exception on a non-number. Both
    // ends are allowed, 0 and 86400.
    double Seconds(const std::string& what, const Json& v) const {
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 ||
            v.get<double>() > LONGEST_STEP)
            Fail(what + ": expected seconds from 0 to " + std::to_string(int(LONGEST_STEP)) +
                 ", got " + v.dump());
        return v.get<double>();
    }
    // 2.0 is refused, since a JSON number with a decimal point is read as floating point. The
    // upper bound keeps the narrowing to int lossless.
    int Frames(const Json& v) const {
        if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > MOST_FRAMES)
            Fail("frames: expected a whole number of frames from 0, got " + v.dump());
        return static_cast<int>(v.get<long long>());
    }
    KeyCode Key(const std::string& what, const Json& v) const {
        if (v.is_string())
            for (const KeyName& k : KEYS)
                if (v.get<std::string>() == k.name) return k.key;
        Fail(what + ": unknown key " + v.dump() + " (the keys are Up, Down, Left, Right, Escape)");
    }
    // The size is tested before the elements are read, because indexing past the end of a const
    // array is undefined.
    engine::Vec2 Point(const std::string& what, const Json& v) const {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number() ||
            !std::isfinite(v[0].get<double>()) || !std::isfinite(v[1].get<double>()))
            Fail(what + ": expected [X, Y], got " + v.dump());
        return {v[0].get<float>(), v[1].get<float>()};
    }

    std::size_t index_;
    const Json& step_;
};

}  // namespace

Json ReadScriptText(const std::string& text, const std::string& source) {
    bool tooDeep = false;
    Json script = engine::ParseBoundedJson(text, tooDeep);
    // Depth is tested before validity, so a script nested too deeply is reported as that and not
    // as broken JSON.
    if (tooDeep)
        throw ToolError{2, "script: " + source + " nests deeper than " +
                               std::to_string(engine::MAX_JSON_DEPTH) + " levels"};
    if (script.is_discarded()) throw ToolError{2, "script: " + source + " is not valid JSON"};
    return script;
}

// An empty array is a valid script with no steps.
std::vector<ScriptStep> ParseScript(const Json& script) {
    if (!script.is_array())
        throw ToolError{2,
                        "script: expected a JSON array of steps, got " + engine::Describe(script)};
    std::vector<ScriptStep> steps;
    steps.reserve(script.size());
    for (std::size_t i = 0; i < script.size(); ++i)
        steps.push_back(StepReader(i, script[i]).Read());
    return steps;
}

// Recursive, with the pattern deciding how each level is compared. {"event": "door", "hp": 3} fits
// an event with hp 3.0 and further fields, but not one with hp 4 or without hp.
bool EventMatches(const Json& pattern, const Json& event) {
    if (pattern.is_number() && event.is_number())
        return pattern.get<double>() == event.get<double>();
    if (pattern.is_array()) {
        // Unlike objects, lists allow no extra elements: [1, 2] does not fit [1, 2, 3].
        if (!event.is_array() || event.size() != pattern.size()) return false;
        for (std::size_t i = 0; i < pattern.size(); ++i)
            if (!EventMatches(pattern[i], event[i])) return false;
        return true;
    }
    if (pattern.is_object()) {
        if (!event.is_object()) return false;
        for (const auto& [key, value] : pattern.items())
            if (!event.contains(key) || !EventMatches(value, event.at(key))) return false;
        return true;
    }
    // Strings, booleans and null end here, as does a number against a non-number, so 1 does not
    // fit "1".
    return pattern == event;
}

}  // namespace app
