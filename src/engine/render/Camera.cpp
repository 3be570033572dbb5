/*
 * Converts between world units and screen pixels for an orthographic view centred on the object's
 * position. Size settles half the visible height, PixelsPerUnit follows from it, and the point,
 * ray and rectangle conversions share that one scale, so they agree with each other. Nothing is
 * cached: a resized window or a moved camera counts from the next call.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "engine/render/MemberField.h"

namespace engine {
namespace {
// A zero-sized window (minimised) must not divide by zero; it shows nothing anyway.
Vec2 ScreenSize(const World& world) {
    return {static_cast<float>(std::max(world.screen.width, 1)),
            static_cast<float>(std::max(world.screen.height, 1))};
}
}  // namespace

float Camera::Aspect() const {
    Vec2 s = ScreenSize(GetWorld());
    return s.x / s.y;
}

float Camera::Size() const {
    constexpr float SMALLEST = 1e-4f;  // a size of 0 set from code must not divide by zero
    // On a 1000 by 500 screen the aspect is 2, so a fitWidth of 16 gives 16 / 4 = 4, and
    // PixelsPerUnit becomes 500 / 8 = 62.5.
    return std::max(fitWidth > 0 ? fitWidth / (2 * Aspect()) : orthographicSize, SMALLEST);
}

float Camera::PixelsPerUnit() const {
    return ScreenSize(GetWorld()).y / (2 * Size());
}

Rect Camera::VisibleWorldRect() const {
    const float h = Size();
    return Rect::FromCenterSize(gameObject().Position().XY(), {2 * h * Aspect(), 2 * h});
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec2 screen = ScreenSize(GetWorld());
    const Vec3 eye = gameObject().Position();
    const float ppu = PixelsPerUnit();
    return {(world.x - eye.x) * ppu + screen.x / 2, (world.y - eye.y) * ppu + screen.y / 2,
            world.z - eye.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Vec2 size = ScreenSize(GetWorld());
    const Vec3 eye = gameObject().Position();
    const float ppu = PixelsPerUnit();
    // Undoes WorldToScreenPoint term by term, so the two must change together.
    return {eye.x + (screen.x - size.x / 2) / ppu, eye.y + (screen.y - size.y / 2) / ppu,
            eye.z + screen.z};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    return {ScreenToWorldPoint({screen.x, screen.y, 0}), {0, 0, 1}};
}

Rect Camera::WorldToScreenRect(const Rect& world) const {
    // The scale is positive and neither axis flips, so min stays min.
    return {WorldToScreenPoint(world.min).XY(), WorldToScreenPoint(world.max).XY()};
}

Camera* Camera::Main(World& world) {
    // A tagged camera that is switched off is passed over, not returned.
    for (GameObject* o : world.FindGameObjectsWithTag("MainCamera"))
        if (auto* c = o->GetComponent<Camera>(); c && c->IsActiveAndEnabled()) return c;
    return world.FindObjectOfType<Camera>();
}

void Camera::Register() {
    ComponentRegistry::Get()
        .Register<Camera>("Camera")
        .Field(MemberField<Camera>("orthographicSize", &Camera::orthographicSize, AboveZero()))
        .Field(MemberField<Camera>("fitWidth", &Camera::fitWidth,
                                   [](const float& v, const Json& raw, const LoadContext& ctx) {
                                       // Negated so that NaN is refused as well.
                                       if (!(v >= 0)) ctx.Fail(raw, "expected 0 (off) or more");
                                   }))
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field(MemberField<Camera>("darkness", &Camera::darkness, ZeroToOne()));
}

}  // namespace engine
