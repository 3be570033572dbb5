/*
 * Ties hiding in this wardrobe to the game manager's cut-scene flag and clock; without a manager
 * it only hides and shows the player.
 */
#include "furniture/StartingCupboardInteraction.h"

#include "flow/GameManager.h"

namespace game {

void StartingCupboardInteraction::StartIntracting() {
    if (GameManager* gm = GameManager::instance; gm && gm->isDoorStuck)
        gm->isStartingCutscene = true;
    HidePlayer();
}

bool StartingCupboardInteraction::StopInteracting() {
    GameManager* gm = GameManager::instance;
    // Refused before the clock starts or the player is shown.
    if (gm && gm->isStartingCutscene) return false;
    if (gm) gm->StartCounting();
    ShowPlayer();
    return true;
}

}  // namespace game
