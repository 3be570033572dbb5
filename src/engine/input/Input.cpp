/*
 * Turns posted key, mouse and touch events into the state that gameplay reads during a frame. The
 * post methods only append to queue_; BeginFrame clears the one-frame flags, then replays the
 * queue in posting order into the held, down and up arrays and the touch list. Gamepad axes skip
 * the queue and are written directly. On top of this, spent_, gamepadSpent_ and takenPointers_
 * mark input that a screen element has already answered, without altering what is recorded as
 * held.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine {

namespace {
// Leaving (and the phone's back key) is a command of its own, never "any key".
constexpr std::size_t ESCAPE = static_cast<std::size_t>(KeyCode::Escape);
}  // namespace

Input& Input::Of(World& world) {
    Input* in = world.GetSystem<Input>();
    if (!in) in = &world.AddSystem<Input>();
    return *in;
}

Touch Input::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) {
        Log("Input.GetTouch: no touch " + std::to_string(index) + "; check TouchCount first");
        return {};
    }
    return touches_[static_cast<std::size_t>(index)];
}

bool Input::GetMouseButtonDown(int b) const {
    return b >= 0 && b < 3 && mouseDown_[static_cast<std::size_t>(b)];
}
bool Input::GetMouseButton(int b) const {
    return b >= 0 && b < 3 && mouseHeld_[static_cast<std::size_t>(b)];
}
bool Input::GetMouseButtonUp(int b) const {
    return b >= 0 && b < 3 && mouseUp_[static_cast<std::size_t>(b)];
}

bool Input::AnyKeyboardKeyDown() const {
    for (std::size_t i = 0; i < down_.size(); ++i)
        if (down_[i] && !spent_[i] && i != ESCAPE) return true;
    return false;
}

void Input::TakeHeldKeys() {
    // down_ is tested too because a key pressed and released within one frame is no longer held,
    // yet would still read as going down.
    for (std::size_t i = 0; i < held_.size(); ++i)
        if ((held_[i] || down_[i]) && i != ESCAPE) spent_[i] = true;
    // Only a deflected stick is marked; a centred one has nothing to let go of, so its next push
    // counts.
    gamepadSpent_ = gamepad_ != Vec2{};
}

void Input::TakePointer(int pointer) {
    if (!PointerTaken(pointer)) takenPointers_.push_back(pointer);
}

bool Input::PointerTaken(int pointer) const {
    return std::find(takenPointers_.begin(), takenPointers_.end(), pointer) != takenPointers_.end();
}

bool Input::AnyKey() const {
    for (std::size_t i = 0; i < held_.size(); ++i)
        if (held_[i] && !spent_[i]) return true;
    return std::any_of(mouseHeld_.begin(), mouseHeld_.end(), [](bool b) { return b; });
}

bool Input::AnyKeyDown() const {
    return AnyKeyboardKeyDown() ||
           std::any_of(mouseDown_.begin(), mouseDown_.end(), [](bool b) { return b; });
}

float Input::GetAxisRaw(std::string_view axis) const {
    auto pad = [](float v) {
        // The stick is reduced to -1, 0 or 1: 0.2 lies inside the dead zone and gives 0, while
        // -0.6 gives -1.
        return std::fabs(v) < GAMEPAD_DEAD_ZONE ? 0.0f : (v > 0 ? 1.0f : -1.0f);
    };
    float keys = 0, stick = 0;
    if (axis == "Horizontal") {
        keys = static_cast<float>((GetKey(KeyCode::RightArrow) || GetKey(KeyCode::D)) -
                                  (GetKey(KeyCode::LeftArrow) || GetKey(KeyCode::A)));
        stick = gamepadSpent_ ? 0 : pad(gamepad_.x);
    } else if (axis == "Vertical") {
        keys = static_cast<float>((GetKey(KeyCode::UpArrow) || GetKey(KeyCode::W)) -
                                  (GetKey(KeyCode::DownArrow) || GetKey(KeyCode::S)));
        stick = gamepadSpent_ ? 0 : pad(gamepad_.y);
    } else {
        return 0;
    }
    // Keys win whenever they give a direction; otherwise the stick decides. Left and D held
    // together give 1 - 1 = 0, so a stick at 0.5 then yields 1.
    return keys != 0 ? keys : stick;
}

void Input::PressKey(KeyCode key) {
    queue_.push_back({EventType::KeyDown, key, 0, {}});
}
void Input::ReleaseKey(KeyCode key) {
    queue_.push_back({EventType::KeyUp, key, 0, {}});
}
void Input::MoveMouse(Vec2 p) {
    queue_.push_back({EventType::MouseMove, KeyCode::None, 0, p});
}
void Input::PressMouse(int b, Vec2 p) {
    queue_.push_back({EventType::MouseDown, KeyCode::None, b, p});
}
void Input::ReleaseMouse(int b, Vec2 p) {
    queue_.push_back({EventType::MouseUp, KeyCode::None, b, p});
}
void Input::BeginTouch(int id, Vec2 p) {
    queue_.push_back({EventType::TouchBegin, KeyCode::None, id, p});
}
void Input::MoveTouch(int id, Vec2 p) {
    queue_.push_back({EventType::TouchMove, KeyCode::None, id, p});
}
void Input::EndTouch(int id, Vec2 p) {
    queue_.push_back({EventType::TouchEnd, KeyCode::None, id, p});
}
void Input::CancelTouch(int id) {
    queue_.push_back({EventType::TouchCancel, KeyCode::None, id, {}});
}
// Takes effect at once rather than at the next BeginFrame. A taken stick becomes readable again
// when both axes are posted as exactly 0.
void Input::SetGamepadAxes(float h, float v) {
    gamepad_ = {h, v};
    if (gamepad_ == Vec2{}) gamepadSpent_ = false;
}
// Queued like the other events, so presses posted before it are dropped and those posted after it
// stay held.
void Input::ReleaseAll() {
    queue_.push_back({EventType::ReleaseAll, KeyCode::None, 0, {}});
}

void Input::BeginFrame() {
    takenPointers_.clear();
    // A taken key is free again once it is up (it may have come up within the last frame).
    for (std::size_t i = 0; i < spent_.size(); ++i) spent_[i] = spent_[i] && held_[i];
    down_ = {};
    up_ = {};
    mouseDown_ = {};
    mouseUp_ = {};
    // Touches that ended last frame are gone; the rest stand still unless an event moves them.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended ||
                                             t.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    auto findTouch = [&](int id) -> Touch* {
        for (auto& t : touches_)
            if (t.fingerId == id) return &t;
        return nullptr;
    };
    auto events = std::move(queue_);
    queue_.clear();
    for (const Event& e : events) {
        auto k = static_cast<std::size_t>(e.key);
        // Keeps mouse indices inside the three-button arrays, so button 5 lands in slot 2. The
        // touch cases use e.id unclamped.
        auto b = static_cast<std::size_t>(std::clamp(e.id, 0, 2));
        switch (e.type) {
            case EventType::KeyDown:
                // Repeats of a held key raise no new down. A press and release in one batch leave
                // down_ and up_ set but held_ clear, so GetKeyDown still sees a quick tap that
                // GetKey misses.
                if (!held_[k]) down_[k] = true;
                held_[k] = true;
                break;
            case EventType::KeyUp:
                if (held_[k] || down_[k]) up_[k] = true;
                held_[k] = false;
                // Cleared here as well as at the frame's start, so a taken key released and
                // pressed again in one batch counts as a new press.
                spent_[k] = false;
                break;
            case EventType::MouseMove:
                mouse_ = e.position;
                break;
            case EventType::MouseDown:
                mouse_ = e.position;
                if (!mouseHeld_[b]) mouseDown_[b] = true;
                mouseHeld_[b] = true;
                break;
            case EventType::MouseUp:
                mouse_ = e.position;
                if (mouseHeld_[b] || mouseDown_[b]) mouseUp_[b] = true;
                mouseHeld_[b] = false;
                break;
            case EventType::TouchBegin:
                if (Touch* t = findTouch(e.id)) {
                    t->position = e.position;
                } else {
                    touches_.push_back({e.id, e.position, {}, TouchPhase::Began});
                }
                break;
            case EventType::TouchMove:
                if (Touch* t = findTouch(e.id)) {
                    // Must run before position is overwritten. Several moves in one frame add up:
                    // x going 10, 12, 15 gives 2 + 3 = 5.
                    t->deltaPosition += e.position - t->position;
                    t->position = e.position;
                    // Began survives a move, so a new touch is still reported as new in its first
                    // frame.
                    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                }
                break;
            case EventType::TouchEnd:
                if (Touch* t = findTouch(e.id)) {
                    t->position = e.position;
                    t->phase = TouchPhase::Ended;
                }
                break;
            case EventType::TouchCancel:
                if (Touch* t = findTouch(e.id)) t->phase = TouchPhase::Canceled;
                break;
            case EventType::ReleaseAll:
                // up_ has to be filled while held_ still tells which keys were down.
                for (std::size_t i = 0; i < held_.size(); ++i)
                    if (held_[i]) up_[i] = true;
                held_ = {};
                spent_ = {};
                gamepadSpent_ = false;
                // Cleared without setting mouseUp_, so dropping a held button does not read as the
                // player releasing it.
                mouseHeld_ = {};
                gamepad_ = {};
                for (auto& t : touches_) t.phase = TouchPhase::Canceled;
                break;
        }
    }
}

}  // namespace engine
