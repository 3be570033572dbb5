/*
 * Spreads one distance into four diagonal offsets and registers the fields.
 */
#include "engine/ui/Outline.h"

#include "engine/Registry.h"

namespace engine {

std::array<Vec2, 4> Outline::Offsets() const {
    const Vec2 d = effectDistance;
    // The default (1, -1) gives (1, -1), (1, 1), (-1, -1), (-1, 1); signs change only the order.
    return {Vec2{d.x, d.y}, Vec2{d.x, -d.y}, Vec2{-d.x, d.y}, Vec2{-d.x, -d.y}};
}

void Outline::Register() {
    ComponentRegistry::Get()
        .Register<Outline>("Outline")
        .Field("effectDistance", &Outline::effectDistance)
        .Field("effectColor", &Outline::effectColor)
        .Field("useGraphicAlpha", &Outline::useGraphicAlpha);
}

}  // namespace engine
