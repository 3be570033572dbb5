// Reads and checks animator controllers, so a running Animator never meets a name that points
// nowhere or a condition that cannot be tested.
#include "engine/animation/AnimationLibrary.h"

#include "engine/Assets.h"
#include "engine/render/SpriteLibrary.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>

namespace engine {

// Gives the same words that ReadParameters accepts, so messages name a type as the author of the
// data has to write it.
const char* ParameterTypeName(ParameterType type) {
    switch (type) {
        case ParameterType::Bool:
            return "bool";
        case ParameterType::Int:
            return "int";
        case ParameterType::Float:
            return "float";
        case ParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// Gives a position and not a pointer, because conditions store it and it stays right when the
// controller is moved. Two parameters cannot share a name, as the file reader refuses repeated
// keys.
std::optional<std::size_t> AnimatorController::FindParameter(std::string_view n) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return i;
    return std::nullopt;
}

std::optional<std::size_t> AnimatorController::FindState(std::string_view n) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return i;
    return std::nullopt;
}

namespace {

// Walks one controller definition, keeping the key path of what it reads for messages.
class ControllerReader {
public:
    // Works on its own copy of the context, whose key starts as the controller's name. The paths
    // handed to Fail and Missing are added to it, so a message points to a place such as
    // hero.states.run.length.
    ControllerReader(const LoadContext& ctx, const std::string& name) : ctx_(ctx) {
        ctx_.key = name;
    }

    // The order matters: conditions look up parameters by name, and the entry and the transitions
    // look up states, so those have to be in `out` already.
    AnimatorController Read(const Json& def) {
        AnimatorController out;
        out.name = ctx_.key;
        out.file = ctx_.file;
        if (!def.is_object()) Fail("", def, "expected a controller definition (an object)");
        // Runs after the object check, since it walks the keys. The later reads by key are guarded
        // by contains, because indexing a const JSON object with an absent key is undefined.
        OnlyKeys("", def, {"parameters", "states", "entry", "transitions"});
        if (def.contains("parameters")) ReadParameters(def["parameters"], out);
        if (!def.contains("states")) Missing(".states", "a controller needs its states");
        ReadStates(def["states"], out);
        // Without an entry the controller keeps the default of its entry field.
        if (def.contains("entry")) {
            const Json& e = def["entry"];
            if (!e.is_string()) Fail(".entry", e, "expected the name of a state");
            auto s = out.FindState(e.get<std::string>());
            if (!s) Fail(".entry", e, "no state by that name");
            out.entry = *s;
        }
        if (def.contains("transitions")) ReadTransitions(def["transitions"], out);
        return out;
    }

private:
    // Lengthens a copy of the context's key, so ctx_ stays at the controller's name for the next
    // message. Since it does not return, the checks that call it need no else branch.
    [[noreturn]] void Fail(const std::string& path, const Json& value,
                           const std::string& reason) const {
        LoadContext c = ctx_;
        c.key += path;
        c.Fail(value, reason);
    }
    // There is no value to quote when a key is absent, so the error is thrown directly and not
    // through the context.
    [[noreturn]] void Missing(const std::string& path, const std::string& reason) const {
        throw DataError(ctx_.file, ctx_.key + path, "(missing)", reason);
    }

    // Refuses a misspelt key, such as "lenght", which would otherwise be ignored and leave the
    // default in force without a word.
    void OnlyKeys(const std::string& path, const Json& obj,
                  std::initializer_list<std::string_view> allowed) const {
        for (auto& [k, v] : obj.items())
            if (std::find(allowed.begin(), allowed.end(), k) == allowed.end())
                Fail(path + "." + k, v, "unknown key");
    }

    static std::string Index(std::size_t i) {
        // Built piece by piece: g++ 12 at -O3 warns falsely about "[" + to_string(i).
        std::string out(1, '[');
        out += std::to_string(i);
        out += ']';
        return out;
    }

    void ReadParameters(const Json& params, AnimatorController& out) const {
        if (!params.is_object())
            Fail(".parameters", params, "expected an object of parameter name to type");
        for (auto& [name, def] : params.items()) {
            const std::string at = ".parameters." + name;
            if (name.empty()) Fail(at, def, "a parameter needs a name");
            AnimatorParameter p;
            p.name = name;
            // A parameter comes in two forms, "speed": "float" or "speed": {"type": "float",
            // "default": 1.5}. The pointer is set to whichever value holds the type, so the code
            // below serves both.
            const Json* typeValue = &def;
            const Json* defaultValue = nullptr;
            if (def.is_object()) {
                OnlyKeys(at, def, {"type", "default"});
                if (!def.contains("type")) Missing(at + ".type", "a parameter needs a type");
                typeValue = &def["type"];
                if (def.contains("default")) defaultValue = &def["default"];
            }
            // In the short form the value is itself the type, so the message must not point to a
            // ".type" that is not in the file.
            const std::string typeAt = def.is_object() ? at + ".type" : at;
            std::string type = typeValue->is_string() ? typeValue->get<std::string>() : "";
            if (type == "bool") {
                p.type = ParameterType::Bool;
            } else if (type == "int") {
                p.type = ParameterType::Int;
            } else if (type == "float") {
                p.type = ParameterType::Float;
            } else if (type == "trigger") {
                p.type = ParameterType::Trigger;
            } else {
                Fail(typeAt, *typeValue, "expected \"bool\", \"int\", \"float\" or \"trigger\"");
            }
            // Read after the type, which decides how the value is parsed. Without a default the
            // parameter keeps the initial values of its struct.
            if (defaultValue) {
                LoadContext c = ctx_;
                c.key += at + ".default";
                const Json& v = *defaultValue;
                switch (p.type) {
                    case ParameterType::Bool:
                        p.defaultBool = FieldCodec<bool>::Parse(v, c);
                        break;
                    case ParameterType::Int:
                        p.defaultInt = FieldCodec<int>::Parse(v, c);
                        break;
                    case ParameterType::Float:
                        p.defaultFloat = FieldCodec<float>::Parse(v, c);
                        break;
                    case ParameterType::Trigger:
                        c.Fail(v, "a trigger has no default: it starts unset");
                }
            }
            out.parameters.push_back(std::move(p));
        }
    }

    void ReadStates(const Json& states, AnimatorController& out) const {
        if (!states.is_object() || states.empty())
            Fail(".states", states, "expected an object of state name to state, at least one");
        for (auto& [name, def] : states.items()) {
            const std::string at = ".states." + name;
            if (name.empty()) Fail(at, def, "a state needs a name");
            // ReadTransitions takes this name in "from" to mean no particular state, so a state
            // called that could not be told apart from it.
            if (name == ANY_STATE) Fail(at, def, "\"Any State\" is not a state one can define");
            if (!def.is_object()) Fail(at, def, "expected a state definition (an object)");
            OnlyKeys(at, def, {"frames", "length", "loop", "speed", "events"});
            AnimatorState s;
            s.name = name;
            if (def.contains("frames")) {
                const Json& frames = def["frames"];
                if (!frames.is_array()) Fail(at + ".frames", frames, "expected a list of sprites");
                for (std::size_t i = 0; i < frames.size(); ++i) {
                    if (!frames[i].is_string() || frames[i].get<std::string>().empty())
                        Fail(at + ".frames" + Index(i), frames[i], "expected a sprite name");
                    s.frames.push_back(frames[i].get<std::string>());
                    // Sprites may load after the controllers, so the name is checked once
                    // everything is in.
                    LoadContext c = ctx_;
                    c.key += at + ".frames" + Index(i);
                    // The sprite name is captured by value, because the check runs after this
                    // reader and the state it filled are gone. The copied context carries the full
                    // key path, so a late message still names the exact frame.
                    c.Later([sprite = s.frames.back()](const LoadContext& lc) {
                        // When there is no sprite library to ask, the check is skipped and the
                        // name is let through.
                        const SpriteLibrary* lib =
                            lc.assets ? lc.assets->Library<SpriteLibrary>() : nullptr;
                        if (lib && !lib->Has(sprite)) lc.Fail(sprite, "no sprite by that name");
                    });
                }
            }
            if (def.contains("length")) {
                const Json& v = def["length"];
                // A length of 0 is refused along with negative ones. It is read before the events,
                // whose times are checked against it.
                if (!v.is_number() || !(v.get<double>() > 0))
                    Fail(at + ".length", v, "expected a length in seconds, above 0");
                s.length = v.get<double>();
            }
            if (def.contains("loop")) {
                if (!def["loop"].is_boolean())
                    Fail(at + ".loop", def["loop"], "expected true or false");
                s.loop = def["loop"].get<bool>();
            }
            if (def.contains("speed")) {
                const Json& v = def["speed"];
                // Zero is allowed here, unlike for the length; a negative speed is not.
                if (!v.is_number() || v.get<double>() < 0)
                    Fail(at + ".speed", v, "expected a speed of 0 or more");
                s.speed = v.get<float>();
            }
            // Must stay below the reading of "length": ReadEvents compares with s.length, which
            // would otherwise still be the default.
            if (def.contains("events")) ReadEvents(def["events"], at + ".events", s);
            out.states.push_back(std::move(s));
        }
    }

    void ReadEvents(const Json& events, const std::string& at, AnimatorState& s) const {
        if (!events.is_array()) Fail(at, events, "expected a list of events");
        for (std::size_t i = 0; i < events.size(); ++i) {
            const Json& e = events[i];
            const std::string eat = at + Index(i);
            if (!e.is_object()) Fail(eat, e, "expected {\"time\": seconds, \"operation\": name}");
            OnlyKeys(eat, e, {"time", "operation"});
            AnimatorEvent ev;
            if (!e.contains("time")) Missing(eat + ".time", "an event needs a time");
            const Json& t = e["time"];
            // Both ends are allowed: in a state 0.5 seconds long, events at 0 and 0.5 pass and one
            // at 0.6 is refused. A state without a "length" is measured against its default.
            if (!t.is_number() || t.get<double>() < 0 || t.get<double>() > s.length)
                Fail(eat + ".time", t,
                     "expected seconds from 0 to the state's length (" + Json(s.length).dump() +
                         ")");
            ev.time = t.get<double>();
            if (!e.contains("operation"))
                Missing(eat + ".operation", "an event needs an operation");
            const Json& op = e["operation"];
            if (!op.is_string() || op.get<std::string>().empty())
                Fail(eat + ".operation", op, "expected the name of an operation");
            ev.operation = op.get<std::string>();
            s.events.push_back(std::move(ev));
        }
        // The file may list events in any order. The sort is stable, so events with equal times
        // stay as written: 0.4, 0.1, 0.4 becomes 0.1 and then the two at 0.4 in their first order.
        std::stable_sort(
            s.events.begin(), s.events.end(),
            [](const AnimatorEvent& a, const AnimatorEvent& b) { return a.time < b.time; });
    }

    // Turns a state's name into its position in out.states. The states have all been read by now,
    // so a transition may name one written later in the file, or its own source.
    std::size_t StateIndex(const AnimatorController& out, const std::string& at,
                           const Json& v) const {
        if (!v.is_string()) Fail(at, v, "expected the name of a state");
        auto s = out.FindState(v.get<std::string>());
        if (!s) Fail(at, v, "no state by that name");
        return *s;
    }

    void ReadTransitions(const Json& list, AnimatorController& out) const {
        if (!list.is_array()) Fail(".transitions", list, "expected a list of transitions");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Json& def = list[i];
            const std::string at = ".transitions" + Index(i);
            if (!def.is_object()) Fail(at, def, "expected a transition definition (an object)");
            OnlyKeys(at, def,
                     {"from", "to", "conditions", "hasExitTime", "exitTime", "duration",
                      "canTransitionToSelf"});
            AnimatorTransition t;
            if (!def.contains("from")) Missing(at + ".from", "a transition needs a from");
            const Json& from = def["from"];
            // For "Any State" t.from is left empty, and the checks below read an empty `from` in
            // that sense. Other names must belong to a state.
            if (!(from.is_string() && from.get<std::string>() == ANY_STATE))
                t.from = StateIndex(out, at + ".from", from);
            if (!def.contains("to")) Missing(at + ".to", "a transition needs a to");
            t.to = StateIndex(out, at + ".to", def["to"]);
            if (def.contains("conditions")) ReadConditions(def["conditions"], at, out, t);
            // Called without a test for a key, because either of two keys can bring an exit time
            // and the function looks for both.
            ReadExitTime(def, at, t);
            // The key is accepted so that data may spell out an instant switch, but the value is
            // not stored.
            if (def.contains("duration")) {
                const Json& d = def["duration"];
                if (!d.is_number() || d.get<double>() != 0)
                    Fail(at + ".duration", d, "switches are instant: only 0 is allowed");
            }
            if (def.contains("canTransitionToSelf")) {
                const Json& v = def["canTransitionToSelf"];
                if (!v.is_boolean()) Fail(at + ".canTransitionToSelf", v, "expected true or false");
                // Relies on "from" having been read above; a transition that leaves a named state
                // is refused even when the value is false.
                if (t.from)
                    Fail(at + ".canTransitionToSelf", v,
                         "only a transition from \"Any State\" takes this");
                t.canTransitionToSelf = v.get<bool>();
            }
            // Stands after the conditions and the exit time have been read, as it tests both. A
            // transition from a named state may go without either.
            if (!t.from && t.conditions.empty() && !t.hasExitTime)
                Fail(at, def,
                     "a transition from \"Any State\" needs a condition or an exit time, or it "
                     "is taken every frame");
            // The size before the push is the index this transition is about to get, so the third
            // one listed gets 2. The transitions live in one list, while the states and the
            // any-state list hold indices into it, in file order.
            std::size_t index = out.transitions.size();
            if (t.from)
                out.states[*t.from].transitions.push_back(index);
            else
                out.anyStateTransitions.push_back(index);
            out.transitions.push_back(std::move(t));
        }
    }

    // An "exitTime" on its own switches the exit time on, so {"exitTime": 0.9} is enough. With
    // "hasExitTime": true alone, the time keeps its default.
    void ReadExitTime(const Json& def, const std::string& at, AnimatorTransition& t) const {
        if (def.contains("hasExitTime")) {
            const Json& v = def["hasExitTime"];
            if (!v.is_boolean()) Fail(at + ".hasExitTime", v, "expected true or false");
            t.hasExitTime = v.get<bool>();
        }
        if (def.contains("exitTime")) {
            const Json& v = def["exitTime"];
            // An explicit false next to a time contradicts itself and is refused. The contains
            // test is needed because hasExitTime may also be false for want of the key.
            if (def.contains("hasExitTime") && !t.hasExitTime)
                Fail(at + ".exitTime", v, "an exit time needs \"hasExitTime\": true");
            if (!v.is_number() || v.get<double>() < 0)
                Fail(at + ".exitTime", v, "expected a normalised time of 0 or more");
            t.hasExitTime = true;
            t.exitTime = v.get<double>();
        }
    }

    // Resolves the parameter first, because its type decides which modes are allowed and how the
    // value is parsed. The condition keeps the parameter's index, so the name need not be looked
    // up again.
    void ReadConditions(const Json& list, const std::string& transitionAt,
                        const AnimatorController& out, AnimatorTransition& t) const {
        const std::string listAt = transitionAt + ".conditions";
        if (!list.is_array()) Fail(listAt, list, "expected a list of conditions");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Json& def = list[i];
            const std::string at = listAt + Index(i);
            if (!def.is_object()) Fail(at, def, "expected {\"parameter\", \"mode\", \"value\"}");
            OnlyKeys(at, def, {"parameter", "mode", "value"});
            if (!def.contains("parameter"))
                Missing(at + ".parameter", "a condition needs a parameter");
            const Json& p = def["parameter"];
            if (!p.is_string()) Fail(at + ".parameter", p, "expected the name of a parameter");
            auto index = out.FindParameter(p.get<std::string>());
            if (!index) Fail(at + ".parameter", p, "no parameter by that name");
            AnimatorCondition c;
            c.parameter = *index;
            const ParameterType type = out.parameters[*index].type;
            c.mode = ReadMode(def, at, type);
            ReadValue(def, at, type, c);
            t.conditions.push_back(c);
        }
    }

    ConditionMode ReadMode(const Json& def, const std::string& at, ParameterType type) const {
        struct Allowed {
            const char* name;
            ConditionMode mode;
        };
        // The first entry for a type is also its default mode, so the order in these lists
        // matters: putting "notEqual" first would change the meaning of int conditions written
        // without a mode.
        std::vector<Allowed> allowed;
        switch (type) {
            case ParameterType::Bool:
                allowed = {{"equals", ConditionMode::Equals}};
                break;
            case ParameterType::Int:
                allowed = {{"equals", ConditionMode::Equals},
                           {"notEqual", ConditionMode::NotEqual},
                           {"greater", ConditionMode::Greater},
                           {"less", ConditionMode::Less}};
                break;
            case ParameterType::Float:
                allowed = {{"greater", ConditionMode::Greater}, {"less", ConditionMode::Less}};
                break;
            case ParameterType::Trigger:
                allowed = {{"set", ConditionMode::Set}};
                break;
        }
        // Built from the same list the check uses, so the message cannot drift from the rule. For
        // a float it reads "greater", "less".
        std::string names;
        for (auto& a : allowed)
            names += (names.empty() ? "\"" : ", \"") + std::string(a.name) + "\"";
        const std::string reason =
            std::string("a ") + ParameterTypeName(type) + " parameter is tested with " + names;
        // A float has no default mode: its two choices are opposites, so the data has to say which
        // is meant. The other types fall back to their first entry.
        if (!def.contains("mode")) {
            if (type == ParameterType::Float) Missing(at + ".mode", reason);
            return allowed.front().mode;
        }
        // A mode that is not a string, and one that belongs to another type, such as "less" on a
        // bool, both end at the Fail below.
        const Json& m = def["mode"];
        if (m.is_string())
            for (auto& a : allowed)
                if (m.get<std::string>() == a.name) return a.mode;
        Fail(at + ".mode", m, reason);
    }

    void ReadValue(const Json& def, const std::string& at, ParameterType type,
                   AnimatorCondition& c) const {
        LoadContext vc = ctx_;
        vc.key += at + ".value";
        // A trigger is settled here: a value is refused, and without one there is nothing to read.
        // For the other types the value is required.
        if (type == ParameterType::Trigger) {
            if (def.contains("value"))
                vc.Fail(def["value"], "a trigger condition takes no value: it tests the trigger");
            return;
        }
        if (!def.contains("value"))
            Missing(at + ".value", std::string("a ") + ParameterTypeName(type) +
                                       " condition needs a value to compare with");
        const Json& v = def["value"];
        switch (type) {
            case ParameterType::Bool:
                c.boolValue = FieldCodec<bool>::Parse(v, vc);
                break;
            case ParameterType::Int:
                c.intValue = FieldCodec<int>::Parse(v, vc);
                break;
            case ParameterType::Float:
                c.floatValue = FieldCodec<float>::Parse(v, vc);
                break;
            // Not reached, since triggers have returned above; it is there so the switch names
            // every type.
            case ParameterType::Trigger:
                break;
        }
    }

    LoadContext ctx_;
};

// The JSON reader keeps only the last of two equal keys; a controller or state written twice
// must be an error instead, so keys are watched as the file is parsed.
Json ReadWithoutDuplicateKeys(const std::string& path) {
    // One object or array that is still open. `path` leads to the level itself, lastKey is the key
    // whose value is being read, and `keys` holds the names seen so far, which is how a repeat is
    // noticed.
    struct Level {
        bool isArray = false;
        std::string path;
        std::string lastKey;
        std::vector<std::string> keys;
    };
    std::vector<Level> levels;
    // Names the spot the parser has reached. Inside the states of a controller "hero", after the
    // key "run", it gives hero.states.run. List elements are not counted, so a key in a transition
    // reads hero.transitions[].from.
    auto where = [&] {
        if (levels.empty()) return std::string("(file)");
        const Level& l = levels.back();
        std::string key =
            l.isArray ? l.path + "[]" : (l.path.empty() ? "" : l.path + ".") + l.lastKey;
        return key.empty() ? std::string("(file)") : key;
    };
    auto watch = [&](int depth, Json::parse_event_t event, Json& parsed) {
        using E = Json::parse_event_t;
        // The parser reports the outermost value at depth 0, so a test for depth at or above the
        // limit lets exactly that many levels through. It comes when a level opens, so parsing
        // stops before the nested content is read.
        if (event == E::object_start || event == E::array_start) {
            if (depth >= MAX_JSON_DEPTH)
                throw DataError(path, where(), "",
                                "nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels");
            Level l;
            l.isArray = event == E::array_start;
            // The new level's path is made from its parent before the push, while levels.back() is
            // still the parent.
            if (!levels.empty()) {
                const Level& up = levels.back();
                l.path = up.isArray ? up.path + "[]"
                                    : (up.path.empty() ? "" : up.path + ".") + up.lastKey;
            }
            levels.push_back(std::move(l));
        } else if (event == E::object_end || event == E::array_end) {
            if (!levels.empty()) levels.pop_back();
        } else if (event == E::key && !levels.empty()) {
            Level& l = levels.back();
            std::string key = parsed.get<std::string>();
            // At the outermost level the keys are controller names, hence the separate message.
            // The test looks at this one object, so two states may both have a "length".
            if (std::find(l.keys.begin(), l.keys.end(), key) != l.keys.end())
                throw DataError(path, (l.path.empty() ? "" : l.path + ".") + key, "",
                                levels.size() == 1 ? "controller defined twice"
                                                   : "written twice in one object");
            l.keys.push_back(key);
            l.lastKey = std::move(key);
        }
        // The parser keeps a value when this is true and drops it when false. The callback is here
        // to watch, so it lets everything through.
        return true;
    };
    std::string text = ReadTextFile(path);
    try {
        // The first handler takes the more special of the two exceptions; in the other order the
        // general one would catch syntax errors as well.
        return Json::parse(text, watch);
    } catch (const nlohmann::json::parse_error& e) {
        throw DataError(path, "(file)", "", std::string("not valid JSON: ") + e.what());
    } catch (const nlohmann::json::exception& e) {
        throw DataError(path, where(), "", std::string("cannot be read: ") + e.what());
    }
}

}  // namespace

void AnimationLibrary::Load(const Assets& assets, LoadContext& ctx) {
    namespace fs = std::filesystem;
    // Loading replaces what was there, so pointers from an earlier Find are dead from here on. A
    // missing folder is no error and leaves the library empty.
    controllers_.clear();
    const std::string dir = assets.PathOf("animations");
    std::error_code ec;
    if (!fs::exists(dir, ec)) return;
    if (!fs::is_directory(dir, ec))
        throw DataError(dir, "(directory)", "", "expected a folder of animation controllers");
    std::vector<std::string> files;
    // Errors are collected in ec and not thrown, so they can be reported after the loop as a
    // DataError. If the folder cannot be opened, the loop does not run and the test below still
    // sees ec.
    for (auto it = fs::recursive_directory_iterator(dir, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (it->is_regular_file() && it->path().extension() == ".json")
            files.push_back(it->path().string());
    }
    if (ec) throw DataError(dir, "(directory)", "", "cannot be listed: " + ec.message());
    // A directory lists its files in no fixed order. Sorting makes the load order repeatable, so
    // when two files define the same controller, the message blames the same one each time.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) LoadFile(file, ctx);
}

void AnimationLibrary::LoadFile(const std::string& path, LoadContext& ctx) {
    Json j = ReadWithoutDuplicateKeys(path);
    if (!j.is_object())
        throw DataError(path, "(file)", Describe(j),
                        "expected an object of controller name to "
                        "controller");
    // A copy, so that the file name set here does not stay in the caller's context.
    LoadContext c = ctx;
    c.file = path;
    // Read the whole file before adding any of it, so a failed load leaves nothing half-made.
    std::vector<AnimatorController> read;
    for (auto& [name, def] : j.items()) {
        if (name.empty())
            throw DataError(path, "(file)", Describe(def), "a controller needs a name");
        // Looks for clashes with files loaded earlier; repeats within this file were refused while
        // it was parsed. The emplace below would drop a second controller of the same name in
        // silence, so the clash has to be caught here.
        if (auto it = controllers_.find(name); it != controllers_.end())
            throw DataError(path, name, "",
                            "controller defined twice (also in " + it->second.file + ")");
        read.push_back(ControllerReader(c, name).Read(def));
    }
    for (auto& controller : read) {
        // Copied out first, because the controller is moved into the map in the same call and its
        // own name goes with it.
        std::string name = controller.name;
        controllers_.emplace(std::move(name), std::move(controller));
    }
}

// Gives null for an unknown name. The pointer leads into controllers_ and holds until the next
// Load clears it.
const AnimatorController* AnimationLibrary::Find(std::string_view name) const {
    auto it = controllers_.find(name);
    return it == controllers_.end() ? nullptr : &it->second;
}

std::vector<std::string> AnimationLibrary::Names() const {
    // The names are copied, so the list stays good after a reload.
    std::vector<std::string> out;
    for (auto& [n, c] : controllers_) out.push_back(n);
    return out;
}

}  // namespace engine
