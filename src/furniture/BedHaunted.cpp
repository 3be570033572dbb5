/*
 * Looks up the bed's ghost at start and marks it dead if childGhostIsDead is set.
 */
#include "furniture/BedHaunted.h"

namespace game {

void BedHaunted::Start() {
    FindGhost();
    if (childGhost && childGhostIsDead) childGhost->SetIsDead(true);
}

}  // namespace game
