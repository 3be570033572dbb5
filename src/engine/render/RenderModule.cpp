#include "engine/Assets.h"
#include "engine/World.h"

namespace engine {

// Called three times: with neither argument to register component types, with `assets` to add
// asset libraries, with `world` to add the world's systems.
void RegisterRenderModule(Assets* /*assets*/, World* /*world*/) {}

}  // namespace engine
