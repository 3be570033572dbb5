/*
 * Forwards both ending requests to the current GameManager, and drops them when there is none.
 */
#include "story/EndingCalls.h"

#include "engine/GameObject.h"
#include "flow/GameManager.h"

namespace game {

void AskForJumpScare(engine::GameObject& ghost) {
    if (GameManager* gm = GameManager::instance) gm->JumpScare(&ghost);
}

void AskForGameWonEnd() {
    if (GameManager* gm = GameManager::instance) gm->GameWonEnd();
}

}  // namespace game
