#include "engine/Assets.h"
#include "engine/World.h"

namespace engine {

void RegisterPhysicsModule() {}
void InstallPhysicsSystems(World& /*world*/) {}

}  // namespace engine
