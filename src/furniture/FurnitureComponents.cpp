// The furniture subsystem's component types, as data names them.
#include "engine/Registry.h"

namespace game {

void RegisterFurnitureComponents() {
    [[maybe_unused]] auto& r = engine::ComponentRegistry::Get();
}

}  // namespace game
