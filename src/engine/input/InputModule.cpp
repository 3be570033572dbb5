/*
 * Gives a world its Input system; a null world is ignored.
 */
#include "engine/World.h"
#include "engine/input/Input.h"

namespace engine {

void RegisterInputModule(World* world) {
    if (world) world->AddSystem<Input>();
}

}  // namespace engine
