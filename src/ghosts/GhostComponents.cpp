// The ghosts' component types, as data names them. Enemy comes first: every kind extends it.
#include "engine/Registry.h"

namespace game {

void RegisterGhostComponents() {
    [[maybe_unused]] auto& r = engine::ComponentRegistry::Get();
}

}  // namespace game
