// What the player is doing with keys, mouse, touches and gamepads, as of this frame.
// Backends (SDL) and test scripts post events between frames; the input system applies them at
// the start of the next frame, so "went down this frame" means the same thing everywhere.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/World.h"

namespace engine {

enum class KeyCode : std::uint8_t {
    None,
    Escape,  // also the phone's back key
    Return,
    Space,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    W,
    A,
    S,
    D,
    F1,
    F11,
    LeftAlt,
    RightAlt,
    Count
};

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;       // screen pixels, origin at the bottom left as the camera expects
    Vec2 deltaPosition;  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

class Input : public System {
public:
    // The input of a world, or of the current world.
    static Input& Of(World& world);
    static Input& Get() { return Of(World::Current()); }

    // --- this frame ---
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    Touch GetTouch(int index) const;
    const std::vector<Touch>& Touches() const { return touches_; }

    bool GetMouseButtonDown(int button) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vec2 MousePosition() const { return mouse_; }

    // A key something has taken (see TakeHeldKeys) reads as up until it is released.
    bool GetKeyDown(KeyCode key) const { return Bit(down_, key) && !Bit(spent_, key); }
    bool GetKey(KeyCode key) const { return Bit(held_, key) && !Bit(spent_, key); }
    bool GetKeyUp(KeyCode key) const { return Bit(up_, key); }
    bool AnyKey() const;
    bool AnyKeyDown() const;
    // A key (keyboard or gamepad button) went down this frame; mouse buttons and Escape (the way
    // out, the phone's back key) do not count.
    bool AnyKeyboardKeyDown() const;

    // --- taking input ---
    // A screen element that answers a press (a splash passed by any key, a button) takes it, so
    // the game under it does not also act on it: the keys held now (but Escape) read as up until
    // they are released, and a taken pointer reads as taken for the rest of the frame.
    void TakeHeldKeys();
    static constexpr int MOUSE_POINTER = -1000;  // the left mouse button; fingers use their ids
    void TakePointer(int pointer);
    bool PointerTaken(int pointer) const;

    // "Horizontal" (left -1, right +1) and "Vertical" (down -1, up +1) from the arrows, WASD and
    // the gamepad; opposite keys cancel. Unknown axis names read 0.
    float GetAxisRaw(std::string_view axis) const;

    // --- posting events (applied at the start of the next frame) ---
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    void MoveMouse(Vec2 screen);
    void PressMouse(int button, Vec2 screen);
    void ReleaseMouse(int button, Vec2 screen);
    void BeginTouch(int fingerId, Vec2 screen);
    void MoveTouch(int fingerId, Vec2 screen);
    void EndTouch(int fingerId, Vec2 screen);
    void CancelTouch(int fingerId);
    // A gamepad's stick or d-pad, -1..1 on each axis; values inside the dead zone read as 0.
    void SetGamepadAxes(float horizontal, float vertical);
    static constexpr float GAMEPAD_DEAD_ZONE = 0.35f;
    // Drops everything held (the window lost focus): keys read as released next frame.
    void ReleaseAll();

    void BeginFrame() override;

private:
    using KeyBits = std::array<bool, static_cast<std::size_t>(KeyCode::Count)>;
    static bool Bit(const KeyBits& bits, KeyCode k) { return bits[static_cast<std::size_t>(k)]; }

    enum class EventType : std::uint8_t {
        KeyDown,
        KeyUp,
        MouseMove,
        MouseDown,
        MouseUp,
        TouchBegin,
        TouchMove,
        TouchEnd,
        TouchCancel,
        ReleaseAll
    };
    struct Event {
        EventType type;
        KeyCode key = KeyCode::None;
        int id = 0;
        Vec2 position;
    };

    std::vector<Event> queue_;
    KeyBits held_{}, down_{}, up_{}, spent_{};
    std::vector<int> takenPointers_;  // this frame's
    std::array<bool, 3> mouseHeld_{}, mouseDown_{}, mouseUp_{};
    Vec2 mouse_;
    std::vector<Touch> touches_;
    Vec2 gamepad_;
    bool gamepadSpent_ = false;  // the stick held when keys were taken, until it is let go
};

}  // namespace engine
