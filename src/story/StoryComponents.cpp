// The story's set-piece component types, as data names them.
#include "engine/Registry.h"
#include "story/AnimationEvents.h"

namespace game {

void RegisterStoryComponents() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<AnimationEvents>("AnimationEvents")
        .Op("ActivatePlayer", &AnimationEvents::ActivatePlayer)
        .Op("HidePlayer", &AnimationEvents::HidePlayer)
        .Op("TurnOnTorch", &AnimationEvents::TurnOnTorch);
}

}  // namespace game
