#include "effects/StaticOverlay.h"

#include "engine/Trace.h"
#include "engine/render/RenderSystem.h"

namespace game {

void StaticOverlay::Start() {
    auto* render = engine::RenderSystem::Of(GetWorld());
    if (!render) return;
    const std::size_t sprites = render->PrepareAll();
    engine::trace::Emit("render_prepared", engine::Json{{"sprites", sprites}});
}

}  // namespace game
