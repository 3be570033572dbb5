// The presentation subsystem's component types, as data names them.
#include "effects/ScalableCamera.h"
#include "engine/Registry.h"

namespace game {

void RegisterEffectComponents() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<ScalableCamera>("ScalableCamera")
        .Field("TargetWidth", &ScalableCamera::TargetWidth)
        .Field("TargetHeight", &ScalableCamera::TargetHeight)
        .Field("PixelsToUnits", &ScalableCamera::PixelsToUnits);
    r.Register<CBoundary>("CBoundary").Field("DrawBox", &CBoundary::DrawBox);
}

}  // namespace game
