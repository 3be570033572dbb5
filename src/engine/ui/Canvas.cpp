/*
 * Derives a canvas's scale from the world's screen size and the reference resolution, then divides
 * the screen by that scale to get the canvas rectangle. Both are computed afresh on each call, so
 * a resized screen needs no notification.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/Registry.h"
#include "engine/World.h"
#include "engine/render/MemberField.h"

namespace engine {

float Canvas::ScaleFactor() const {
    const World& w = GetWorld();
    // The floors of 1 avoid a division by zero and keep the logarithm below finite when the screen
    // has no size.
    const float sx =
        static_cast<float>(std::max(w.screen.width, 1)) / std::max(referenceResolution.x, 1.0f);
    const float sy =
        static_cast<float>(std::max(w.screen.height, 1)) / std::max(referenceResolution.y, 1.0f);
    const float match = Clamp01(matchWidthOrHeight);
    // Blending in log space keeps a 2x-wide and a 2x-tall screen equally far from 1.
    return std::exp(Lerp(std::log(sx), std::log(sy), match));
}

Rect Canvas::CanvasRect() const {
    const World& w = GetWorld();
    const float scale = ScaleFactor();
    return {
        {0, 0},
        {static_cast<float>(w.screen.width) / scale, static_cast<float>(w.screen.height) / scale}};
}

void Canvas::Register() {
    FieldCheck<Vec2> positive = [](const Vec2& v, const Json& raw, const LoadContext& ctx) {
        // Written as a negated test so that NaN is rejected too.
        if (!(v.x > 0 && v.y > 0)) ctx.Fail(raw, "expected [width, height] above 0");
    };
    ComponentRegistry::Get()
        .Register<Canvas>("Canvas")
        .Field(MemberField<Canvas>("referenceResolution", &Canvas::referenceResolution, positive))
        .Field(MemberField<Canvas>("matchWidthOrHeight", &Canvas::matchWidthOrHeight, ZeroToOne()))
        .Field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace engine
