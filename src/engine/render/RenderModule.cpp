// Drawing's part of the engine: sprite renderers, lights and the camera as components, the sprite
// library as assets, and the render system that draws each frame last.
#include "engine/Assets.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

// Called three times: with neither argument to register component types, with `assets` to add
// asset libraries, with `world` to add the world's systems.
void RegisterRenderModule(Assets* assets, World* world) {
    if (!assets && !world) {
        SpriteRenderer::Register();
        Camera::Register();
        Light2D::Register();
    }
    if (assets) assets->AddLibrary<SpriteLibrary>();
    if (world) world->AddSystem<RenderSystem>(*world);
}

}  // namespace engine
