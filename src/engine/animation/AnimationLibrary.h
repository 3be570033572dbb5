// Animator controllers: the state machines that drive an object's looks. They are data, JSON
// under assets/animations/ (every *.json, sorted, recursive), each file a map of controller name
// to definition. A name defined twice, in one file or two, is a load error.
//
//   "Television": {
//     "parameters": {
//       "isOn": "bool",                               // a type alone starts at false / 0
//       "channel": {"type": "int", "default": 3},     // bool, int, float or trigger
//       "flicker": "trigger"                          // a trigger has no default: it starts unset
//     },
//     "entry": "Off",                                 // optional; the first state written
//     "states": {
//       "Off": {"frames": ["tv_off"]},
//       "TurningOn": {
//         "frames": ["tv_on_0", "tv_on_1", "tv_on_2"],  // sprite names, shown evenly over length
//         "length": 0.3,                              // seconds of one pass; above 0; default 1
//         "loop": false,                              // default true
//         "speed": 1,                                 // optional multiplier, 0 or more
//         "events": [{"time": 0.3, "operation": "TurnOnTV"}]  // seconds into the pass
//       },
//       "On": {"frames": ["tv_on_a", "tv_on_b"], "length": 0.5}
//     },
//     "transitions": [                                // checked in the order written
//       {"from": "Off", "to": "TurningOn",
//        "conditions": [{"parameter": "isOn", "mode": "equals", "value": true}]},
//       {"from": "TurningOn", "to": "On", "exitTime": 1},
//       {"from": "Any State", "to": "Off", "conditions": [{"parameter": "isOn", "value": false}]}
//     ]
//   }
//
// States: "frames" may be left out (or empty); such a state leaves the sprite alone. A state that
// does not loop holds its last frame once its length has run out, while its time runs on.
//
// Conditions: {"parameter", "mode", "value"}. Modes by parameter type:
//   bool     "equals" (the default mode) with a true/false value
//   int      "equals" (default), "notEqual", "greater", "less" with a whole number
//   float    "greater" or "less" (no default) with a number
//   trigger  "set" (the default), no value; a transition taken resets the triggers it tested
//
// Transitions: "from" is a state or "Any State" (checked before the current state's own).
//   "exitTime" is normalised: 1 is the end of the first pass. Writing it turns on
//   "hasExitTime"; "hasExitTime": true alone means an exit time of 1. In a looping state the exit
//   point comes again every pass (e, e+1, e+2, ...) and the transition may only be taken in the
//   frame that reaches one; in a state that does not loop it stays open once reached. Without
//   conditions, a transition with an exit time is taken as soon as the time is reached; one with
//   neither is taken at once (a pass-through state), which from "Any State" is a load error.
//   "duration" may only be 0: switches are instant. "canTransitionToSelf" (Any State only,
//   default false) lets the transition re-enter the state it leads to when already in it.
//
// Events: "time" is in seconds from the start of a pass, 0 to the state's length. In a looping
// state an event fires once in every pass; time 0 fires on entering the state and at each
// new pass. An event fires at most once a frame, even if a long frame spans several passes, and
// never for a time the state was left before reaching. Events fire before transitions are
// checked, so the frame that passes an event's time calls it even if it then leaves the state.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Assets.h"

namespace engine {

// The pseudo-state whose transitions are checked whatever the current state is.
inline constexpr std::string_view ANY_STATE = "Any State";

enum class ParameterType { Bool, Int, Float, Trigger };
const char* ParameterTypeName(ParameterType type);

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    bool defaultBool = false;
    int defaultInt = 0;
    float defaultFloat = 0;
};

enum class ConditionMode { Equals, NotEqual, Greater, Less, Set };

struct AnimatorCondition {
    std::size_t parameter = 0;  // index into the controller's parameters
    ConditionMode mode = ConditionMode::Equals;
    bool boolValue = false;
    int intValue = 0;
    float floatValue = 0;
};

struct AnimatorEvent {
    double time = 0;  // seconds into a pass
    std::string operation;
};

struct AnimatorTransition {
    std::optional<std::size_t> from;  // none: from Any State
    std::size_t to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    double exitTime = 1;  // normalised
    bool canTransitionToSelf = false;
};

struct AnimatorState {
    std::string name;
    std::vector<std::string> frames;
    double length = 1;  // seconds of one pass at speed 1
    bool loop = true;
    float speed = 1;
    std::vector<AnimatorEvent> events;     // in time order
    std::vector<std::size_t> transitions;  // indices into the controller's, order written
};

struct AnimatorController {
    std::string name;
    std::string file;  // where it was defined, for messages
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // all, in the order written
    std::vector<std::size_t> anyStateTransitions;
    std::size_t entry = 0;

    std::optional<std::size_t> FindParameter(std::string_view name) const;
    std::optional<std::size_t> FindState(std::string_view name) const;
};

class AnimationLibrary : public AssetLibrary {
public:
    // Reads `<root>/animations`; a project without that folder simply has no controllers.
    void Load(const Assets& assets, LoadContext& ctx) override;

    // A controller by name; null when none has that name.
    const AnimatorController* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    // Reads one file's controllers into the library; throws DataError on the first fault.
    void LoadFile(const std::string& path, LoadContext& ctx);

    std::map<std::string, AnimatorController, std::less<>> controllers_;
};

}  // namespace engine
