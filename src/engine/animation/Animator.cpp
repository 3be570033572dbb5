/*
 * Plays an animator controller on one object: time moves through the current state, the state
 * picks a sprite frame, events call operations on the object's components, and transitions lead on
 * to other states. Each Advance adds time and hands Process the window just covered, and the same
 * window decides which events are due and which exit times of looping states are reached. Enter is
 * the one way into a state, whether from Bind, Play or a transition, and the counter it raises
 * lets Process and FireEvents notice that an operation has moved the animator under them.
 * Parameters live in values_, index for index with the controller's list, and Bind resets them.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

// States entered in one frame, at most: a cycle of instant transitions cannot hang the frame.
constexpr int MAX_STATES_PER_FRAME = 8;
// Frame times rarely add up to a state's length exactly (they come as floats: 20 frames of
// 0.03 s fall a hair short of 0.6 s); a point this close counts as reached, so it does not slip a
// whole frame late.
constexpr double TIME_EPSILON = 1e-6;

// The first of the points first + k * period (k = 0, 1, ...; only k = 0 when period is 0) that
// lies in the window (from, to], or [from, to] when `fromIncluded`. Every point is computed the
// same way each frame, so windows that follow each other see each point exactly once.
std::optional<double> FirstPointIn(double first, double period, double from, bool fromIncluded,
                                   double to) {
    // Clamped at 0 because the epsilon would put a point at time 0 just below the window [0, to]
    // of a newly entered state, and it would never be met.
    auto point = [&](double k) { return std::max(0.0, first + k * period - TIME_EPSILON); };
    auto before = [&](double p) { return fromIncluded ? p < from : p <= from; };
    double k = 0;
    if (before(point(0))) {
        if (period <= 0) return std::nullopt;
        // The division jumps close to the right pass without walking through all earlier ones, and
        // the two loops correct it by a step where rounding or the epsilon put it off. With first
        // 0.1, period 0.5 and window (0.55, 0.65], the guess is 0, the point near 0.1 is already
        // past, so k becomes 1 and the result is just under 0.6.
        k = std::max(0.0, std::floor((from - first) / period));
        while (before(point(k))) k += 1;
        while (k > 0 && !before(point(k - 1))) k -= 1;
    }
    // Only the first point is looked at, so a window spanning several passes still yields one.
    if (point(k) > to) return std::nullopt;
    return point(k);
}

}  // namespace

// The name is checked in a deferred step, as the controllers may not be loaded while the field is
// read. An empty name is accepted and means no controller. The lambda holds its own copy of ref,
// since it runs after this function has returned.
AnimatorControllerRef FieldCodec<AnimatorControllerRef>::Parse(const Json& v,
                                                               const LoadContext& ctx) {
    if (!v.is_string()) ctx.Fail(v, "expected the name of an animator controller");
    AnimatorControllerRef ref{v.get<std::string>()};
    if (!ref.Empty()) {
        ctx.Later([ref](const LoadContext& c) {
            if (!c.assets) return;
            const auto* library = c.assets->Library<AnimationLibrary>();
            if (!library || !library->Find(ref.name))
                c.Fail(ref.name, "no animator controller by that name under animations/");
        });
    }
    return ref;
}

// ---------------------------------------------------------------- lifecycle

void Animator::Awake() {
    Bind();
}

// Does nothing until Start has set begun_, so an object enabled earlier is not stepped before it
// has started. registered_ keeps the system from getting the same pointer twice; it stays false
// when there is no system, so a later enable tries again.
void Animator::OnEnable() {
    if (!begun_ || registered_) return;
    if (auto* system = GetWorld().GetSystem<AnimatorSystem>()) {
        system->Add(this);
        registered_ = true;
    } else {
        WarnOnce("system",
                 Who() + ": this world has no AnimatorSystem; the animation stands still");
    }
}

void Animator::Start() {
    begun_ = true;
    OnEnable();
}

// Undoes OnEnable and may be called repeatedly: after the first call registered_ is false and the
// rest return at once. OnDestroy relies on this, so that the system is not left with a pointer to
// a destroyed component.
void Animator::OnDisable() {
    if (!registered_) return;
    registered_ = false;
    if (auto* system = GetWorld().GetSystem<AnimatorSystem>()) system->Remove(this);
}

void Animator::OnDestroy() {
    OnDisable();
}

// ---------------------------------------------------------------- controller and state

void Animator::SetController(std::string name) {
    // Binds even if the name is unchanged, which restarts the controller at its entry state with
    // default parameters.
    controller.name = std::move(name);
    Bind();
}

bool Animator::Bind() {
    // Remembered even when the lookup below fails. Advance, Play and the setters compare it with
    // controller.name to notice a changed field, so a wrong name is looked up and logged once, not
    // every frame.
    boundName_ = controller.name;
    bound_ = nullptr;
    values_.clear();
    state_ = 0;
    time_ = 0;
    atStart_ = false;
    shownFrame_ = -1;
    if (controller.name.empty()) return false;
    const auto* library = GetWorld().GetAssets().Library<AnimationLibrary>();
    bound_ = library ? library->Find(controller.name) : nullptr;
    if (!bound_) {
        Log(Who() + ": no animator controller \"" + controller.name +
            "\"; name one defined under animations/");
        return false;
    }
    // One value per parameter, at the same index, which conditions rely on. All three members are
    // filled; the parameter's type decides which one is read, and triggers share b with bools.
    values_.resize(bound_->parameters.size());
    for (std::size_t i = 0; i < values_.size(); ++i) {
        const AnimatorParameter& p = bound_->parameters[i];
        values_[i].b = p.defaultBool;
        values_[i].i = p.defaultInt;
        values_[i].f = p.defaultFloat;
    }
    // Shows the entry state's first frame at once, while its events at time 0 wait for the next
    // Process.
    Enter(bound_->entry);
    return true;
}

// Needs a bound controller and a valid index. The counter rises even when the state is the one
// already playing, so a restart is seen as a change too. No events fire here; atStart_ makes the
// next window include time 0 instead.
void Animator::Enter(std::size_t state) {
    state_ = state;
    time_ = 0;
    atStart_ = true;
    // No frame has this index, so ShowFrame writes the sprite even if the old state was also on
    // frame 0.
    shownFrame_ = -1;
    ++entered_;
    ShowFrame();
}

const std::string& Animator::CurrentStateName() const {
    static const std::string none;
    return bound_ ? bound_->states[state_].name : none;
}

bool Animator::IsInState(std::string_view stateName) const {
    return bound_ && bound_->states[state_].name == stateName;
}

// Counts passes and does not wrap: 0.75 s into a state of length 0.5 gives 1.5.
float Animator::NormalizedTime() const {
    if (!bound_) return 0;
    return static_cast<float>(time_ / bound_->states[state_].length);
}

// Playing the current state starts it over. When called from an event, Process sees the raised
// counter and carries on with the new state in the same frame, up to its limit.
void Animator::Play(std::string_view stateName) {
    if (boundName_ != controller.name) Bind();
    if (!bound_) {
        WarnOnce("controller", Who() + ": Play(\"" + std::string(stateName) +
                                   ") with no controller; give the Animator a controller");
        return;
    }
    auto state = bound_->FindState(stateName);
    if (!state) {
        WarnOnce("state:" + std::string(stateName),
                 Who() + ": controller " + bound_->name + " has no state \"" +
                     std::string(stateName) + "\"; Play did nothing");
        return;
    }
    Enter(*state);
}

// ---------------------------------------------------------------- stepping

void Animator::Advance(float dt) {
    // The controller field can be written without SetController, so a change is picked up here.
    if (boundName_ != controller.name) Bind();
    if (!bound_) return;
    float rate = speed;
    if (rate < 0) {
        WarnOnce("speed", Who() + ": speed " + std::to_string(speed) +
                              " is below 0; animations do not run backwards, so it stands still");
        rate = 0;
    }
    // The window's start has to be taken before time_ moves. Its start point is excluded, having
    // belonged to the previous window, unless atStart_ says the state has not been processed yet.
    const double from = time_;
    time_ += static_cast<double>(dt) * rate * bound_->states[state_].speed;
    Process(from, atStart_);
}

// Each turn of the loop handles one state: show it, fire its events, then look for a way out. It
// ends when no transition is open, an event unbinds or disables the animator, or the limit is
// reached.
void Animator::Process(double from, bool fromIncluded) {
    std::vector<std::size_t> taken;  // transitions taken this frame
    for (int entered = 0;; ++entered) {
        ShowFrame();
        const std::uint64_t stamp = entered_;
        FireEvents(from, fromIncluded, time_);
        // If an event entered a state, the flag Enter set must survive: should the loop stop
        // before that state is processed, the next Advance still has to include its time 0.
        if (entered_ == stamp) atStart_ = false;
        if (!bound_ || !IsActiveAndEnabled()) return;
        if (entered_ == stamp) {
            auto chosen = ChooseTransition(from, fromIncluded);
            if (!chosen) return;
            // Taking a transition twice in one frame means instant transitions lead in a circle;
            // the circle goes on next frame rather than hanging this one. An Any State
            // transition allowed to re-enter its own state does that once a frame, by design.
            const AnimatorTransition& t = bound_->transitions[*chosen];
            const bool again = std::find(taken.begin(), taken.end(), *chosen) != taken.end();
            // Checked before the cycle warning, so a transition that re-enters its own state by
            // design ends the frame quietly.
            if (again && t.canTransitionToSelf && t.to == state_) return;
            if (again || entered >= MAX_STATES_PER_FRAME) {
                WarnOnce("cycle", Who() + ": controller " + bound_->name +
                                      "'s instant transitions lead in a circle through state " +
                                      bound_->states[state_].name +
                                      "; give one of them a condition or an exit time");
                return;
            }
            taken.push_back(*chosen);
            // Triggers are reset only here, once the transition is certain. One that was tested by
            // a transition whose other conditions failed stays set.
            for (const AnimatorCondition& c : t.conditions)
                if (bound_->parameters[c.parameter].type == ParameterType::Trigger)
                    values_[c.parameter].b = false;
            Enter(t.to);
        } else if (entered >= MAX_STATES_PER_FRAME) {
            return;  // an event keeps calling Play; its new state waits for the next frame
        }
        // Enter has put time_ back to 0, so the new state's window is [0, 0]: events at time 0
        // fire and an exit time of 0 is reached. Time left over is dropped; a 0.3 s state left at
        // 0.31 starts the next one at 0, not 0.01.
        from = 0;
        fromIncluded = true;
    }
}

void Animator::FireEvents(double from, bool fromIncluded, double to) {
    const AnimatorState& s = bound_->states[state_];
    if (s.events.empty()) return;
    // A period of 0 gives each event a single point, so a state that does not loop fires it once
    // however long it is held.
    const double period = s.loop ? s.length : 0;
    // In the order they were reached: a window over the end of a pass reaches the late events of
    // one pass before the early ones of the next.
    std::vector<std::pair<double, std::size_t>> due;
    // With length 0.5, events at 0.1 and 0.45 and window (0.4, 0.65], the points are about 0.6 and
    // 0.45, so the second event fires first.
    for (std::size_t i = 0; i < s.events.size(); ++i)
        if (auto at = FirstPointIn(s.events[i].time, period, from, fromIncluded, to))
            due.emplace_back(*at, i);
    std::stable_sort(due.begin(), due.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::uint64_t stamp = entered_;
    // Kept besides the counter because switching to an unknown or empty controller name clears
    // bound_ without entering a state.
    const AnimatorController* controllerNow = bound_;
    for (const auto& [at, i] : due) {
        CallEventOperation(s.events[i].operation);
        // An operation that changed the state, hid the object or swapped the controller ends
        // this state's events: what follows belongs to a pass that is no longer playing.
        if (entered_ != stamp || bound_ != controllerNow || !IsActiveAndEnabled()) return;
    }
}

// Returns an index into the controller's transitions and changes nothing; Process resets the
// triggers. The first open transition in written order wins, and an Any State one with an exit
// time measures it against the current state's length.
std::optional<std::size_t> Animator::ChooseTransition(double from, bool fromIncluded) const {
    auto first = [&](const std::vector<std::size_t>& list) -> std::optional<std::size_t> {
        for (std::size_t index : list) {
            const AnimatorTransition& t = bound_->transitions[index];
            if (!t.from && t.to == state_ && !t.canTransitionToSelf) continue;
            if (t.hasExitTime && !ExitTimeReached(t, from, fromIncluded)) continue;
            if (!ConditionsHold(t)) continue;
            return index;
        }
        return std::nullopt;
    };
    if (auto any = first(bound_->anyStateTransitions)) return any;
    return first(bound_->states[state_].transitions);
}

// All conditions must hold, so an empty list is true. The parameter's type picks the test: a
// trigger ignores the mode, and a float takes any mode but Greater as Less.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const Value& v = values_[c.parameter];
        bool holds = false;
        switch (bound_->parameters[c.parameter].type) {
            case ParameterType::Bool:
                holds = v.b == c.boolValue;
                break;
            case ParameterType::Trigger:
                holds = v.b;
                break;
            case ParameterType::Int:
                switch (c.mode) {
                    case ConditionMode::Equals:
                        holds = v.i == c.intValue;
                        break;
                    case ConditionMode::NotEqual:
                        holds = v.i != c.intValue;
                        break;
                    case ConditionMode::Greater:
                        holds = v.i > c.intValue;
                        break;
                    case ConditionMode::Less:
                        holds = v.i < c.intValue;
                        break;
                    case ConditionMode::Set:
                        break;
                }
                break;
            case ParameterType::Float:
                holds = c.mode == ConditionMode::Greater ? v.f > c.floatValue : v.f < c.floatValue;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

// For length 0.5 and exit time 0.8 the point is 0.4. A looping state offers it again at 0.9 and
// 1.4, and if the conditions fail in that frame the transition waits for the next pass.
bool Animator::ExitTimeReached(const AnimatorTransition& t, double from, bool fromIncluded) const {
    const AnimatorState& s = bound_->states[state_];
    const double point = t.exitTime * s.length;
    // A state that does not loop has one end and waits there, so its exit stays open.
    if (!s.loop) return time_ >= point - TIME_EPSILON;
    return FirstPointIn(point, s.length, from, fromIncluded, time_).has_value();
}

void Animator::ShowFrame() {
    const AnimatorState& s = bound_->states[state_];
    if (s.frames.empty()) return;
    const double length = s.length;
    // The epsilon matches the one in FirstPointIn, so a pass that ends a hair short shows the
    // first frame of the next pass in the same step that fires its events. A state that does not
    // loop stops at its length.
    const double pos = s.loop ? std::fmod(time_ + TIME_EPSILON, length) : std::min(time_, length);
    const long count = static_cast<long>(s.frames.size());
    // Three frames over 0.3 s at 0.15 s give 1.5, so frame 1. At 0.3 s the result is 3, and the
    // clamp holds the last frame, 2.
    const long frame =
        std::clamp(static_cast<long>(pos / length * static_cast<double>(count)), 0L, count - 1);
    // Written when the frame changes, not every step, so game code may set a sprite of its own
    // over a state that holds one frame.
    if (frame == shownFrame_) return;
    auto* renderer = gameObject().GetComponent<SpriteRenderer>();
    // shownFrame_ stays unset here, so a renderer added later gets the sprite on the next step.
    if (!renderer) return;
    renderer->sprite = s.frames[static_cast<std::size_t>(frame)];
    shownFrame_ = frame;
}

void Animator::CallEventOperation(const std::string& operation) {
    // Copied before the calls, since an operation may change the state.
    const std::string stateName = bound_->states[state_].name;
    auto components = gameObject().GetComponents<Component>();
    // Held by Ref: an operation may take a component away while the others wait their turn.
    std::vector<Ref<Component>> targets(components.begin(), components.end());
    bool found = false;
    for (auto& target : targets) {
        Component* c = target.Get();
        if (!c) continue;
        try {
            // Every component is asked, even after one has answered, so several may react to one
            // event.
            found |= c->CallOperation(operation);
        } catch (const std::exception& e) {
            // An operation that threw was still reached, so the warning below would be wrong. The
            // remaining components get their turn.
            found = true;
            Log(Who() + ": event " + operation + " failed: " + e.what());
        }
    }
    if (!found)
        WarnOnce("event:" + operation, Who() + ": event " + operation + " of state " + stateName +
                                           " in controller " + bound_->name +
                                           " reached no component with that operation");
}

// ---------------------------------------------------------------- parameters

const Animator::Value* Animator::Param(std::string_view name, ParameterType type,
                                       const char* call) const {
    // Null means no controller, no such parameter or the wrong type, each warned about once. This
    // const form cannot rebind, so after a direct write to the controller field the getters read
    // the old controller until Advance, Play or a setter binds the new one.
    const std::string n(name);
    if (!bound_) {
        WarnOnce("controller", Who() + ": " + call + "(\"" + n +
                                   "\") with no controller; give the Animator a controller");
        return nullptr;
    }
    auto index = bound_->FindParameter(name);
    if (!index) {
        WarnOnce("param:" + n, Who() + ": controller " + bound_->name + " has no parameter \"" + n +
                                   "\"; " + call + " did nothing");
        return nullptr;
    }
    const ParameterType actual = bound_->parameters[*index].type;
    if (actual != type) {
        WarnOnce(std::string("type:") + call + ":" + n,
                 Who() + ": parameter \"" + n + "\" of " + bound_->name + " is of type " +
                     ParameterTypeName(actual) + ", not " + ParameterTypeName(type) + "; " + call +
                     " did nothing");
        return nullptr;
    }
    return &values_[*index];
}

Animator::Value* Animator::Param(std::string_view name, ParameterType type, const char* call) {
    // Without this a setter called right after the field changed would write to the old values,
    // which the next Advance would throw away. The pointer returned is good only until the next
    // Bind, so the setters use it at once.
    if (boundName_ != controller.name) Bind();
    return const_cast<Value*>(std::as_const(*this).Param(name, type, call));
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Param(name, ParameterType::Bool, "SetBool")) v->b = value;
}

// Reads false when Param finds nothing, just as the number getters read 0.
bool Animator::GetBool(std::string_view name) const {
    const Value* v = Param(name, ParameterType::Bool, "GetBool");
    return v && v->b;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (Value* v = Param(name, ParameterType::Int, "SetInteger")) v->i = value;
}

int Animator::GetInteger(std::string_view name) const {
    const Value* v = Param(name, ParameterType::Int, "GetInteger");
    return v ? v->i : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Value* v = Param(name, ParameterType::Float, "SetFloat")) v->f = value;
}

float Animator::GetFloat(std::string_view name) const {
    const Value* v = Param(name, ParameterType::Float, "GetFloat");
    return v ? v->f : 0.0f;
}

// Stays set across frames until a transition that tests it is taken, ResetTrigger is called or the
// controller is bound again.
void Animator::SetTrigger(std::string_view name) {
    if (Value* v = Param(name, ParameterType::Trigger, "SetTrigger")) v->b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = Param(name, ParameterType::Trigger, "ResetTrigger")) v->b = false;
}

// Looking at a trigger does not reset it.
bool Animator::GetTrigger(std::string_view name) const {
    const Value* v = Param(name, ParameterType::Trigger, "GetTrigger");
    return v && v->b;
}

// ---------------------------------------------------------------- messages

void Animator::WarnOnce(const std::string& key, const std::string& line) const {
    // Matched by key, not by text: Play and the parameter calls share "controller", so only the
    // first of them logs. Bind does not clear the list, so a key stays silent after a change of
    // controller.
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    Log(line);
}

std::string Animator::Who() const {
    return "Animator of " + gameObject().name;
}

}  // namespace engine
