// The animation service: the Animator component, the controllers it plays and the system that
// steps it once a frame.
#include "engine/Assets.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorSystem.h"

namespace engine {

// Called three times: with neither argument to register component types, with `assets` to add
// asset libraries, with `world` to add the world's systems.
void RegisterAnimationModule(Assets* assets, World* world) {
    if (!assets && !world) {
        ComponentRegistry::Get()
            .Register<Animator>("Animator")
            .Field("controller", &Animator::controller)
            .Field("speed", &Animator::speed);
    }
    if (assets) assets->AddLibrary<AnimationLibrary>();
    if (world) world->AddSystem<AnimatorSystem>();
}

}  // namespace engine
