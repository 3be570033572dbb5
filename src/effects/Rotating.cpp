/*
 * Turns the object about z on each Step; a 0.02 s frame adds 2.4 degrees.
 */
#include "effects/Rotating.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace game {

void Rotating::Step() {
    gameObject().SetLocalRotationZ(gameObject().LocalRotationZ() +
                                   120.0f * GetWorld().time.deltaTime);
}

}  // namespace game
