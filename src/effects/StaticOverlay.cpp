#include "effects/StaticOverlay.h"

#include "engine/Trace.h"
#include "engine/World.h"
#include "engine/render/RenderSystem.h"

namespace game {

void StaticOverlay::Start() {
    if (!AfterFirstFrame) {
        Prepare();
        return;
    }
    pending_ = true;
    startFrame_ = GetWorld().time.frameCount;
}

void StaticOverlay::Update() {
    // Start and the first Update come in the same frame, before it is drawn.
    if (pending_ && GetWorld().time.frameCount > startFrame_) Prepare();
}

void StaticOverlay::Prepare() {
    pending_ = false;
    auto* render = engine::RenderSystem::Of(GetWorld());
    if (!render) return;
    const std::size_t sprites = render->PrepareAll();
    engine::trace::Emit("render_prepared", engine::Json{{"sprites", sprites}});
}

}  // namespace game
