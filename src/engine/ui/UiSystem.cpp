/*
 * Turns pointer input into callbacks on objects, and steps display-alpha fades. BeginFrame feeds
 * mouse and touches to PointerDown, which records a press with its target, and to PointerUp, which
 * ends the press and calls the target's components through Deliver. AfterUpdate steps the graphics
 * given to TrackFade and drops those that are done. Presses and fades last across frames, so both
 * hold Refs that are tested before use.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <exception>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"

namespace engine {
namespace {

// The Graphic test covers Text and Image; a UI component type not listed here would count as a
// pointer handler.
bool IsUiPart(const Component* c) {
    return dynamic_cast<const Graphic*>(c) || dynamic_cast<const RectTransform*>(c) ||
           dynamic_cast<const Canvas*>(c) || dynamic_cast<const CanvasGroup*>(c) ||
           dynamic_cast<const Outline*>(c);
}

// An enabled non-UI component counts even if it overrides no pointer callback.
bool HandlesPointer(const GameObject& o) {
    for (const auto& c : o.Components())
        if (c->IsActiveAndEnabled() && !IsUiPart(c.get())) return true;
    return false;
}

struct Hit {
    GameObject* object = nullptr;
    GameObject* canvasObject = nullptr;
};

Hit TopmostAt(World& world, Vec2 screen) {
    Hit hit;
    ForEachUiElement(world, [&](const UiElement& e) {
        // An element that fails a test leaves the earlier hit in place, so the tap falls through
        // to what lies below.
        if (e.graphic->raycastTarget && e.blocksRaycasts && e.screenRect.Contains(screen))
            hit = {e.object, e.canvasObject};  // later elements are drawn over earlier ones
    });
    return hit;
}

}  // namespace

GameObject* UiSystem::ElementAt(Vec2 screen) const {
    return TopmostAt(world_, screen).object;
}

GameObject* UiSystem::PointerTargetAt(Vec2 screen) const {
    Hit hit = TopmostAt(world_, screen);
    if (!hit.object) return nullptr;
    for (GameObject* at = hit.object; at; at = at->Parent()) {
        if (HandlesPointer(*at)) return at;
        // The canvas object is tested before the walk stops, so a handler on it still gets the
        // tap.
        if (at == hit.canvasObject) break;
    }
    return hit.object;
}

void UiSystem::TrackFade(Graphic* graphic) {
    // A second entry would step the graphic twice a frame, so a 1 s fade would take half a second.
    for (const auto& g : fading_)
        if (g == graphic) return;
    fading_.emplace_back(graphic);
}

void UiSystem::AfterUpdate(float dt) {
    const float unscaled = world_.time.unscaledDeltaTime;
    // Empty Refs leave the list here, as do fades ended early by SetDisplayAlpha, for which
    // StepFade returns false.
    fading_.erase(
        std::remove_if(fading_.begin(), fading_.end(),
                       [&](const Ref<Graphic>& g) { return !g || !g->StepFade(dt, unscaled); }),
        fading_.end());
}

void UiSystem::BeginFrame() {
    Input* in = world_.GetSystem<Input>();
    if (!in) return;
    // Down goes before up, so a click within one frame finds its press.
    if (in->GetMouseButtonDown(0)) PointerDown(MOUSE_POINTER, in->MousePosition());
    if (in->GetMouseButtonUp(0)) PointerUp(MOUSE_POINTER, in->MousePosition());
    for (const Touch& t : in->Touches()) {
        const bool known = std::any_of(presses_.begin(), presses_.end(),
                                       [&](const Press& p) { return p.pointer == t.fingerId; });
        switch (t.phase) {
            case TouchPhase::Began:
                PointerDown(t.fingerId, t.position);
                break;
            case TouchPhase::Ended:
                // A tap shorter than a frame arrives already ended.
                if (!known) PointerDown(t.fingerId, t.position);
                PointerUp(t.fingerId, t.position);
                break;
            case TouchPhase::Canceled:
                presses_.erase(
                    std::remove_if(presses_.begin(), presses_.end(),
                                   [&](const Press& p) { return p.pointer == t.fingerId; }),
                    presses_.end());
                break;
            default:
                break;
        }
    }
}

void UiSystem::PointerDown(int pointer, Vec2 screen) {
    // Dropping an old press of this pointer keeps at most one per pointer, which PointerUp relies
    // on when it takes the first match.
    presses_.erase(std::remove_if(presses_.begin(), presses_.end(),
                                  [&](const Press& p) { return p.pointer == pointer; }),
                   presses_.end());
    if (GameObject* target = PointerTargetAt(screen)) {
        presses_.push_back({pointer, target});
        if (Input* in = world_.GetSystem<Input>()) in->TakePointer(pointer);
    }
}

void UiSystem::PointerUp(int pointer, Vec2 screen) {
    auto it = std::find_if(presses_.begin(), presses_.end(),
                           [&](const Press& p) { return p.pointer == pointer; });
    if (it == presses_.end()) return;
    // The Ref is copied out because erasing the press invalidates the iterator.
    Ref<GameObject> target = it->target;
    presses_.erase(it);
    if (Input* in = world_.GetSystem<Input>()) in->TakePointer(pointer);
    if (!target || target->IsDestroying() || !target->ActiveInHierarchy()) return;
    // Hit-tested before OnPointerUp runs, since a handler may move or hide elements and so change
    // the answer.
    const bool over = PointerTargetAt(screen) == target.Get();
    Deliver(*target, false);
    if (over && target && target->ActiveInHierarchy()) Deliver(*target, true);
}

void UiSystem::Deliver(GameObject& target, bool click) {
    // A handler may hide or destroy things; hold what is to be called as refs.
    std::vector<Ref<Component>> calls;
    for (const auto& c : target.Components())
        if (c->IsActiveAndEnabled()) calls.emplace_back(c.get());
    for (auto& c : calls) {
        // Tested again for each call, as an earlier handler may have destroyed or disabled this
        // component.
        if (!c || !c->IsActiveAndEnabled()) continue;
        // A std::exception from one component is logged and the remaining ones still get their
        // call.
        try {
            click ? c->OnPointerClick() : c->OnPointerUp();
        } catch (const std::exception& e) {
            Log(std::string(click ? "OnPointerClick" : "OnPointerUp") + " of " + target.name +
                " failed: " + e.what());
        }
    }
}

}  // namespace engine
