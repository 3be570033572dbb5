// The story's set-piece component types, as data names them.
#include "engine/Registry.h"

namespace game {

void RegisterStoryComponents() {
    [[maybe_unused]] auto& r = engine::ComponentRegistry::Get();
}

}  // namespace game
