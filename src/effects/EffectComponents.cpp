// The presentation subsystem's component types, as data names them.
#include "effects/CanvasFollow.h"
#include "effects/RevealText.h"
#include "effects/ScalableCamera.h"
#include "effects/TypeWriterEffect.h"
#include "engine/Registry.h"

namespace game {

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
}

}  // namespace game
