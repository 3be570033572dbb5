/*
 * Answers per frame whether and where a light shines, and registers its fields so that a value out
 * of range fails while the scene loads.
 */
#include "engine/render/Light2D.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/render/MemberField.h"

namespace engine {

bool Light2D::IsLit() const {
    return IsActiveAndEnabled() && radius > 0 && intensity > 0;
}

float Light2D::WorldDirection() const {
    return direction + gameObject().RotationZ();
}

void Light2D::Register() {
    FieldCheck<float> cone = [](const float& v, const Json& raw, const LoadContext& ctx) {
        // The range is negated so that NaN, which fails both comparisons, is refused too; the
        // exact ends 0 and 360 pass.
        if (!(v >= 0 && v <= 360)) ctx.Fail(raw, "expected 0 (a round light) to 360 degrees");
    };
    FieldCheck<float> notNegative = [](const float& v, const Json& raw, const LoadContext& ctx) {
        if (!(v >= 0)) ctx.Fail(raw, "expected 0 or more world units");
    };
    ComponentRegistry::Get()
        .Register<Light2D>("Light2D")
        .Field(MemberField<Light2D>("radius", &Light2D::radius, notNegative))
        .Field(MemberField<Light2D>("intensity", &Light2D::intensity, ZeroToOne()))
        .Field("color", &Light2D::color)
        .Field(MemberField<Light2D>("coneAngle", &Light2D::coneAngle, cone))
        .Field("direction", &Light2D::direction);
}

}  // namespace engine
