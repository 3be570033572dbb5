// The presentation subsystem's component types, as data names them.
#include "effects/BlinkOutline.h"
#include "effects/CanvasFollow.h"
#include "effects/Float.h"
#include "effects/Floating.h"
#include "effects/GlitchingText.h"
#include "effects/GlitchingTextMeshProUGUI.h"
#include "effects/Glowing.h"
#include "effects/RevealText.h"
#include "effects/Rotating.h"
#include "effects/ScalableCamera.h"
#include "effects/StaticOverlay.h"
#include "effects/Throb.h"
#include "effects/TypeWriterEffect.h"
#include "engine/Registry.h"
#include "engine/render/MemberField.h"

namespace game {

namespace {

using engine::AboveZero;
using engine::MemberField;
using engine::ZeroToOne;

// Accepts 0 itself. The test is written as a negated comparison so that NaN, which fails every
// comparison, is rejected too.
engine::FieldCheck<float> NotBelowZero() {
    return [](const float& v, const engine::Json& raw, const engine::LoadContext& ctx) {
        if (!(v >= 0)) ctx.Fail(raw, "expected a number of 0 or more");
    };
}

// Both ends are allowed, matching the glitch rolls from 0 to 100: a chance of 0 never hits and 100
// hits on each roll. NaN is rejected here as well.
engine::FieldCheck<float> Percent() {
    return [](const float& v, const engine::Json& raw, const engine::LoadContext& ctx) {
        if (!(v >= 0 && v <= 100)) ctx.Fail(raw, "expected a percent from 0 to 100");
    };
}

// The interval clock's fields, on each type that runs on it.
template <class T>
void IntervalFields(engine::TypeBuilder<T>& type) {
    // The members belong to IntervalEffect, but the fields are made for T so that they fit the
    // builder of the registered type. Only IntervalTime is range-checked.
    type.Field(MemberField<T>("IntervalTime", &IntervalEffect::IntervalTime, NotBelowZero()))
        .Field(MemberField<T>("nextTime", &IntervalEffect::nextTime));
}

// The member pointers are GlitchingText's, so T must be that class or one derived from it. Sharing
// the list keeps names and limits alike for both glitching types.
template <class T>
void GlitchFields(engine::TypeBuilder<T>& type) {
    using G = GlitchingText;
    type.Field(MemberField<T>("ChanceOfBlinkingText", &G::ChanceOfBlinkingText, Percent()))
        .Field(MemberField<T>("ChanceOfScalingText", &G::ChanceOfScalingText, Percent()))
        .Field(MemberField<T>("ChanceOfOffsettingText", &G::ChanceOfOffsettingText, Percent()))
        .Field(MemberField<T>("ChanceOfChangingText", &G::ChanceOfChangingText, Percent()))
        .Field(MemberField<T>("ChanceOfChangingColor", &G::ChanceOfChangingColor, Percent()));
}

}  // namespace

// Ties type and field names used in data to classes and members. The strings are the contract: a
// member can be renamed freely, but changing its string breaks data that uses the old one. Members
// left out, such as Floating's currentDirection, are not offered to data here.
void RegisterEffectComponents() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<ScalableCamera>("ScalableCamera")
        .Field("TargetWidth", &ScalableCamera::TargetWidth)
        .Field("TargetHeight", &ScalableCamera::TargetHeight)
        .Field("PixelsToUnits", &ScalableCamera::PixelsToUnits);
    r.Register<CBoundary>("CBoundary").Field("DrawBox", &CBoundary::DrawBox);
    // BeQuiet and OkToTalk are methods, so they are registered as operations instead of fields.
    r.Register<TypeWriterEffect>("TypeWriterEffect")
        .Field("FadeInDelay", &TypeWriterEffect::FadeInDelay)
        .Field("FadeOutDelay", &TypeWriterEffect::FadeOutDelay)
        .Field("typeSound", &TypeWriterEffect::typeSound)
        .Op("BeQuiet", &TypeWriterEffect::BeQuiet)
        .Op("OkToTalk", &TypeWriterEffect::OkToTalk);
    r.Register<RevealText>("RevealText");
    r.Register<CanvasFollow>("CanvasFollow").Field("offset", &CanvasFollow::offset);
    // Each check sees one value alone, so nothing here compares minAlpha with maxAlpha or the
    // shortest wait with the longest.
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

    // The builder is kept in a variable because IntervalFields takes it by reference and adds to
    // it after the type's own fields.
    auto glowing = r.Register<Glowing>("Glowing");
    glowing.Field("isIncreasing", &Glowing::isIncreasing)
        .Field(MemberField<Glowing>("MaxDistance", &Glowing::MaxDistance, NotBelowZero()));
    IntervalFields(glowing);
    auto floating = r.Register<Floating>("Floating");
    // The increment must be above 0, since Floating::Step adds it to the distance walked: 0 would
    // never move or turn the object, and a negative one would never reach the limit. A
    // FloatDistance of 0 is allowed and turns on every step.
    floating.Field(MemberField<Floating>("FloatDistance", &Floating::FloatDistance, NotBelowZero()))
        .Field(MemberField<Floating>("FloatIncrement", &Floating::FloatIncrement, AboveZero()));
    IntervalFields(floating);
    // FloatingUI lists Floating's fields again under its own type, so a field added to one has to
    // be added to the other by hand.
    auto floatingUi = r.Register<FloatingUI>("FloatingUI");
    floatingUi
        .Field(MemberField<FloatingUI>("FloatDistance", &Floating::FloatDistance, NotBelowZero()))
        .Field(MemberField<FloatingUI>("FloatIncrement", &Floating::FloatIncrement, AboveZero()));
    IntervalFields(floatingUi);
    auto rotating = r.Register<Rotating>("Rotating");
    rotating.Field("RotateSpeed", &Rotating::RotateSpeed);
    IntervalFields(rotating);
    // This chance is counted in 1000 per frame, not in percent like the glitch chances: 10 here
    // means 1 percent.
    r.Register<BlinkOutline>("BlinkOutline").Field("ChanceOfBlink", &BlinkOutline::ChanceOfBlink);
    r.Register<StaticOverlay>("StaticOverlay")
        .Field("AfterFirstFrame", &StaticOverlay::AfterFirstFrame);
    // Registered without fields, so that data can name the marker.
    r.Register<Float>("Float");

    auto glitching = r.Register<GlitchingText>("GlitchingText");
    GlitchFields(glitching);
    // Uses the same five chances as the plain version, through the shared helper.
    auto rich = r.Register<GlitchingTextMeshProUGUI>("GlitchingTextMeshProUGUI");
    GlitchFields(rich);
}

}  // namespace game
