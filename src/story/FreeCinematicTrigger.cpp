/*
 * Raises a flag on the GameManager at every stay callback from the player during a free game,
 * until hasDoneFreeGameCinematic is set.
 */
#include "story/FreeCinematicTrigger.h"

#include "engine/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "flow/GameManager.h"

namespace game {

void FreeCinematicTrigger::OnTriggerStay2D(engine::Collider2D& other) {
    GameManager* gm = GameManager::instance;
    if (!gm || !gm->isFreeGame || gm->hasDoneFreeGameCinematic) return;
    if (other.gameObject().tag != "Player") return;
    gm->isStartingFreeGameCinematic = true;
}

}  // namespace game
