/*
 * Lays out and visits the shown UI depth first. ForEachUiElement gathers the root canvases, sorts
 * them and starts Walk at each, which hands a rectangle and a set of inherited values down to the
 * children. Rectangles stay in canvas units on the way down and become pixels only for the
 * visitor. UiScreenRect repeats the same layout along one object's line of parents.
 */
#include "engine/ui/UiTree.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

Canvas* ShownCanvas(const GameObject& o) {
    for (auto* c : o.GetComponents<Canvas>())
        if (c->IsActiveAndEnabled()) return c;
    return nullptr;
}

// The outermost shown canvas at or above `o`, which is the one it is drawn on.
const GameObject* RootCanvasObject(const GameObject& o) {
    const GameObject* found = nullptr;
    for (const GameObject* at = &o; at; at = at->Parent())
        if (ShownCanvas(*at)) found = at;
    return found;
}

Rect LocalRect(const GameObject& o, const Rect& parent) {
    const auto* rt = o.GetComponent<RectTransform>();
    return rt ? rt->Resolve(parent) : parent;
}

Rect ToScreen(const Rect& r, float scale) {
    return {r.min * scale, r.max * scale};
}

// The frame is passed by value, so a group's effect reaches this object and its descendants but
// not its siblings. Nested groups at alpha 0.5 and 0.5 give 0.25, and once one lets taps through,
// no group below can block them again.
void Walk(GameObject& o, const Rect& rect, UiElement frame,
          const std::function<void(const UiElement&)>& visit) {
    for (auto* g : o.GetComponents<CanvasGroup>()) {
        if (!g->IsActiveAndEnabled()) continue;
        frame.groupAlpha *= Clamp01(g->alpha);
        frame.blocksRaycasts = frame.blocksRaycasts && g->blocksRaycasts;
    }
    frame.object = &o;
    frame.screenRect = ToScreen(rect, frame.scale);
    // A y scale of 1.3 is 10.4 eighths, which rounds to 10 and gives 1.25.
    const auto* rt = o.GetComponent<RectTransform>();
    // In eighths, so a text shaken through many scales opens a handful of font sizes, not one
    // for every frame's value.
    frame.letterScale = rt ? std::round(std::fabs(rt->scale.y) * 8.0f) / 8.0f : 1.0f;
    for (auto* g : o.GetComponents<Graphic>()) {
        if (!g->IsActiveAndEnabled()) continue;
        frame.graphic = g;
        visit(frame);
    }
    // Over a copy: a visit may not change the tree, but a careless one must not crash us.
    auto children = o.Children();
    for (GameObject* child : children)
        if (child->ActiveInHierarchy() && !child->IsDestroying())
            Walk(*child, LocalRect(*child, rect), frame, visit);
}

}  // namespace

void ForEachUiElement(World& world, const std::function<void(const UiElement&)>& visit) {
    struct Root {
        GameObject* object;
        Canvas* canvas;
        std::size_t order;
    };
    std::vector<Root> roots;
    const auto objects = world.AllObjects();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        GameObject* o = objects[i];
        if (o->IsDestroying() || !o->ActiveInHierarchy()) continue;
        Canvas* c = ShownCanvas(*o);
        // A canvas inside another shown canvas is not a root: the outer walk already reaches it,
        // and starting here too would visit its elements twice.
        if (c && RootCanvasObject(*o) == o) roots.push_back({o, c, i});
    }
    // Stability keeps canvases of equal sortingOrder in the order AllObjects gave them.
    std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
        return a.canvas->sortingOrder < b.canvas->sortingOrder;
    });
    for (const Root& r : roots) {
        UiElement frame;
        frame.canvas = r.canvas;
        frame.canvasObject = r.object;
        frame.scale = r.canvas->ScaleFactor();
        Walk(*r.object, r.canvas->CanvasRect(), frame, visit);
    }
}

// The object's own active state is not tested, so a hidden object under a shown canvas still has a
// rectangle.
std::optional<Rect> UiScreenRect(const GameObject& object) {
    const GameObject* root = RootCanvasObject(object);
    if (!root) return std::nullopt;
    std::vector<const GameObject*> chain;
    for (const GameObject* at = &object; at != root; at = at->Parent()) chain.push_back(at);
    const Canvas* canvas = ShownCanvas(*root);
    Rect rect = canvas->CanvasRect();
    // The chain was gathered from the object upwards; layout needs each parent first, so it runs
    // in reverse.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) rect = LocalRect(**it, rect);
    return ToScreen(rect, canvas->ScaleFactor());
}

}  // namespace engine
