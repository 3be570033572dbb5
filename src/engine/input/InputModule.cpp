#include "engine/World.h"

namespace engine {

void RegisterInputModule(World* /*world*/) {}

}  // namespace engine
