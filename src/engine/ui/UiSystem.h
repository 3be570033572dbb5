// The UI's part of the frame: taps on UI elements, and the display-alpha fades of texts and
// images.
//
// Taps. A pointer is a touch (each finger on its own) or the left mouse button. At the start of
// every frame, right after input is gathered:
//   - a pointer that goes down picks its target: the topmost element under it (the last one
//     drawn) among shown, enabled texts and images with raycastTarget on that no canvas group
//     lets taps through; then, from that element's object up to its canvas, the first object
//     with a component that is not part of the UI itself (RectTransform, Canvas, CanvasGroup,
//     Outline, Text, Image) - so a tap on a button's label reaches the button. With no such
//     object the element's own object is the target.
//   - when that pointer comes up (or a down and up fall in one frame), OnPointerUp() is called on
//     the target's shown, enabled components, and then, if the pointer came up over the same
//     target, OnPointerClick(). A target hidden or gone in between hears nothing; a cancelled
//     touch hears nothing.
//   Nothing under the pointer when it goes down means no target: releasing over an element later
//   does not click it. A pointer that finds a target, going down or coming up, is taken for the
//   frame (Input::PointerTaken), so the world under the element does not act on it too.
#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/World.h"
#include "engine/input/Input.h"

namespace engine {

class Graphic;

class UiSystem : public System {
public:
    explicit UiSystem(World& world) : world_(world) {}
    static UiSystem* Of(World& world) { return world.GetSystem<UiSystem>(); }

    // The object of the topmost tappable element under a screen point; null when none.
    GameObject* ElementAt(Vec2 screen) const;
    // Where a tap at that point goes, after passing up to the object that handles it.
    GameObject* PointerTargetAt(Vec2 screen) const;
    // Whether a tap at that point lands on the UI (so the world under it should not take it).
    bool IsPointerOverUi(Vec2 screen) const { return ElementAt(screen) != nullptr; }

    // Keeps a fading graphic stepped each frame until its fade arrives.
    void TrackFade(Graphic* graphic);

    void BeginFrame() override;
    void AfterUpdate(float dt) override;

private:
    static constexpr int MOUSE_POINTER = Input::MOUSE_POINTER;
    struct Press {
        int pointer;
        Ref<GameObject> target;
    };

    void PointerDown(int pointer, Vec2 screen);
    void PointerUp(int pointer, Vec2 screen);
    void Deliver(GameObject& target, bool click);

    World& world_;
    std::vector<Press> presses_;
    std::vector<Ref<Graphic>> fading_;
};

}  // namespace engine
