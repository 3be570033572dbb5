// The presentation subsystem's component types, as data names them.
#include "effects/CanvasFollow.h"
#include "effects/RevealText.h"
#include "effects/ScalableCamera.h"
#include "effects/Throb.h"
#include "effects/TypeWriterEffect.h"
#include "engine/Registry.h"
#include "engine/render/MemberField.h"

namespace game {

namespace {

using engine::AboveZero;
using engine::MemberField;
using engine::ZeroToOne;

engine::FieldCheck<float> NotBelowZero() {
    return [](const float& v, const engine::Json& raw, const engine::LoadContext& ctx) {
        if (!(v >= 0)) ctx.Fail(raw, "expected a number of 0 or more");
    };
}

}  // namespace

void RegisterEffectComponents() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<ScalableCamera>("ScalableCamera")
        .Field("TargetWidth", &ScalableCamera::TargetWidth)
        .Field("TargetHeight", &ScalableCamera::TargetHeight)
        .Field("PixelsToUnits", &ScalableCamera::PixelsToUnits);
    r.Register<CBoundary>("CBoundary").Field("DrawBox", &CBoundary::DrawBox);
    r.Register<TypeWriterEffect>("TypeWriterEffect")
        .Field("FadeInDelay", &TypeWriterEffect::FadeInDelay)
        .Field("FadeOutDelay", &TypeWriterEffect::FadeOutDelay)
        .Field("typeSound", &TypeWriterEffect::typeSound)
        .Op("BeQuiet", &TypeWriterEffect::BeQuiet)
        .Op("OkToTalk", &TypeWriterEffect::OkToTalk);
    r.Register<RevealText>("RevealText");
    r.Register<CanvasFollow>("CanvasFollow").Field("offset", &CanvasFollow::offset);
    r.Register<Throb>("Throb")
        // A speed of 0 would hold a fade, and whoever waits on it, for ever.
        .Field(MemberField<Throb>("throbSpeed", &Throb::throbSpeed, AboveZero()))
        .Field(MemberField<Throb>("maxAlpha", &Throb::maxAlpha, ZeroToOne()))
        .Field(MemberField<Throb>("minAlpha", &Throb::minAlpha, ZeroToOne()))
        .Field(MemberField<Throb>("secondsBetweenThrobs", &Throb::secondsBetweenThrobs,
                                  NotBelowZero()))
        .Field(MemberField<Throb>("maxSecondsBetweenThrobs", &Throb::maxSecondsBetweenThrobs,
                                  NotBelowZero()))
        .Field(MemberField<Throb>("minSecondsBetweenThrobs", &Throb::minSecondsBetweenThrobs,
                                  NotBelowZero()))
        .Field("isGoing", &Throb::isGoing)
        .Op("BeatOnce", &Throb::BeatOnce);
}

}  // namespace game
