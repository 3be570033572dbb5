// An outline around the text or image on the same object: four copies of it in the effect
// colour, moved by +-effectDistance on each axis, drawn under it. Turning the component off
// turns the outline off.
#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Outline : public Component {
public:
    Vec2 effectDistance{1, -1};  // canvas units
    Color effectColor{0, 0, 0, 0.5f};
    // The copies fade with the graphic's own colour alpha (display and group alpha always apply).
    bool useGraphicAlpha = true;

    // The four offsets the copies are drawn at, in canvas units, in drawing order.
    std::array<Vec2, 4> Offsets() const;

    static void Register();
};

}  // namespace engine
