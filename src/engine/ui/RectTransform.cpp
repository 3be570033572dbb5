/*
 * Lays out an element's rectangle from its parent's, and offers two shorthands that set the fields
 * it reads.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/Registry.h"

namespace engine {

Rect RectTransform::Resolve(const Rect& parent) const {
    const Vec2 ps = parent.Size();
    const Vec2 a0{parent.min.x + ps.x * anchorMin.x, parent.min.y + ps.y * anchorMin.y};
    const Vec2 a1{parent.min.x + ps.x * anchorMax.x, parent.min.y + ps.y * anchorMax.y};
    const Vec2 span = a1 - a0;
    const Vec2 unscaled = span + sizeDelta;
    const Vec2 size{unscaled.x * std::fabs(scale.x), unscaled.y * std::fabs(scale.y)};
    const Vec2 at{a0.x + span.x * pivot.x + anchoredPosition.x,
                  a0.y + span.y * pivot.y + anchoredPosition.y};
    // With parent (0, 0)-(200, 100), anchors 0.5, pivot 0, sizeDelta (100, 50) and scale 2, the
    // pivot point is (100, 50) and the size 200 x 100, so min is (100, 50).
    return Rect::FromMinSize({at.x - size.x * pivot.x, at.y - size.y * pivot.y}, size);
}

// Pivot and scale keep their values; at scale 1 the pivot cancels out.
void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
}

void RectTransform::Place(Vec2 anchor, Vec2 size, Vec2 offset) {
    // Sharing the point aligns matching corners: anchor (1, 1) puts top right on top right.
    anchorMin = anchorMax = pivot = anchor;
    sizeDelta = size;
    anchoredPosition = offset;
}

void RectTransform::Register() {
    ComponentRegistry::Get()
        .Register<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("scale", &RectTransform::scale);
}

}  // namespace engine
