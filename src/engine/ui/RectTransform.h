// Where a UI element sits inside its parent's rectangle. Units are canvas units (pixels of the
// canvas's reference resolution), y up. The rule, for a parent rectangle P:
//   anchor corners   A0 = P.min + P.size * anchorMin,  A1 = P.min + P.size * anchorMax
//   size             (A1 - A0) + sizeDelta
//   pivot point      A0 + (A1 - A0) * pivot + anchoredPosition
//   then the size is multiplied by |scale| about the pivot point
// so with both anchors at one point sizeDelta is simply the size, and with anchors [0,0]-[1,1]
// and sizeDelta 0 the element fills its parent. An element without a RectTransform fills its
// parent. The object's own transform (position, scale) takes no part in UI layout.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Rect.h"

namespace engine {

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};  // 0..1 of the parent rectangle
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};    // 0..1 of this rectangle; the point anchoredPosition places
    Vec2 anchoredPosition;     // canvas units from the anchors' reference point to the pivot
    Vec2 sizeDelta{100, 100};  // canvas units added to the anchors' span
    // Grows or shrinks this element about its pivot: its rectangle, and a text's letters (by
    // |y|). Only the size of each part counts (nothing is drawn mirrored) and z is ignored;
    // children lay out in the scaled rectangle. Glitching texts shake it.
    Vec3 scale{1, 1, 1};

    // This element's rectangle inside `parent`, both in canvas units.
    Rect Resolve(const Rect& parent) const;

    // Shorthands for the common layouts.
    void Stretch();                                        // fill the parent
    void Place(Vec2 anchor, Vec2 size, Vec2 offset = {});  // pivot and anchors at one point

    static void Register();
};

}  // namespace engine
