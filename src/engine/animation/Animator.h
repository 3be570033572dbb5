// Plays an animator controller (see AnimationLibrary.h) on its object: keeps the parameter
// values the game sets, the current state and its time, shows the state's frames on the
// object's SpriteRenderer and calls the operations its events name.
//
// Timing: the AnimatorSystem advances every shown animator once a frame, after every component's
// Update, so a parameter set in this frame's Update is seen by this frame's evaluation. Each
// advance moves the state's time by the frame's game time (times the animator's and the state's
// speed), fires the events passed over, then takes transitions. An animator steps from the frame
// after it was made, like every other component; it enters its entry state on creation.
//
// A hidden object's animator stands still and, when shown again, carries on where it was. (Unity
// would start it over from the entry state; nothing in this game wants that.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/FieldCodec.h"
#include "engine/animation/AnimationLibrary.h"

namespace engine {

// The name of an animator controller, checked against the animation library once all data has
// loaded. Empty means "none": the animator then does nothing.
struct AnimatorControllerRef {
    std::string name;
    bool Empty() const { return name.empty(); }
    bool operator==(const AnimatorControllerRef&) const = default;
};

template <>
struct FieldCodec<AnimatorControllerRef> {
    static const char* Name() { return "animator controller"; }
    static AnimatorControllerRef Parse(const Json& v, const LoadContext& ctx);
    static Json Write(const AnimatorControllerRef& v) { return v.name; }
};

class Animator : public Component {
public:
    // Data sets this; from code, call SetController so the new controller starts at once.
    AnimatorControllerRef controller;
    float speed = 1;  // multiplies game time; 0 holds the animation still

    // Switches to another controller (empty for none): parameters to their defaults, the entry
    // state entered. An unknown name logs a line and leaves the animator without a controller.
    void SetController(std::string name);
    const AnimatorController* Controller() const { return bound_; }

    // --- parameters; an unknown name or a type that does not match logs once and is ignored ---
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    // A trigger stays set until a transition that tests it is taken, or it is reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;

    // --- state ---
    // The current state's name; empty without a controller.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view stateName) const;
    // Time in the current state over its length: 0 on entry, 1 at the end of the first pass,
    // counting on past 1 (whole passes of a loop; a state that does not loop holds its last frame).
    float NormalizedTime() const;
    // Enters `stateName` now, at time 0, whatever the transitions say.
    void Play(std::string_view stateName);

    // Moves the animation on by `dt` game seconds; the AnimatorSystem calls this once a frame.
    void Advance(float dt);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Value {
        bool b = false;
        int i = 0;
        float f = 0;
    };

    bool Bind();
    void Enter(std::size_t state);
    // Fires the current state's events and takes its transitions over the time window
    // [from, to] (from excluded unless `fromIncluded`), repeating for states entered on the way.
    void Process(double from, bool fromIncluded);
    void FireEvents(double from, bool fromIncluded, double to);
    // The index of the transition to take now: Any State's first, then the state's own.
    std::optional<std::size_t> ChooseTransition(double from, bool fromIncluded) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool ExitTimeReached(const AnimatorTransition& t, double from, bool fromIncluded) const;
    void ShowFrame();
    void CallEventOperation(const std::string& operation);

    // The parameter `name` of `type`, or null after logging what is wrong with the call.
    Value* Param(std::string_view name, ParameterType type, const char* call);
    const Value* Param(std::string_view name, ParameterType type, const char* call) const;
    void WarnOnce(const std::string& key, const std::string& line) const;
    std::string Who() const;

    const AnimatorController* bound_ = nullptr;
    std::string boundName_;  // the controller name bound_ was looked up by
    std::vector<Value> values_;
    std::size_t state_ = 0;
    double time_ = 0;            // seconds into the current state, at its own speed
    bool atStart_ = false;       // time 0 of the state is still to be processed
    long shownFrame_ = -1;       // the frame last put on the SpriteRenderer; -1: none yet
    std::uint64_t entered_ = 0;  // states entered so far; an event calling Play shows up here
    bool begun_ = false;         // Start has run: the animator steps from then on
    bool registered_ = false;    // listed by the world's AnimatorSystem
    mutable std::vector<std::string> warned_;  // what has been logged once already
};

}  // namespace engine
