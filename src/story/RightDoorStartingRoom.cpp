#include "story/RightDoorStartingRoom.h"

#include "engine/GameObject.h"
#include "flow/GameManager.h"

namespace game {

void RightDoorStartingRoom::Start() {
    if (GameManager* gm = GameManager::instance) gm->ForceRoomRightDoor(gameObject().Position());
}

void RightDoorStartingRoom::OnDestroy() {
    GameManager* gm = GameManager::instance;
    // A door that never started was never shown as part of a room; and when the controller is
    // itself going (the program ends) there is no floor left to rebuild into.
    if (!gm || gm->gameObject().IsDestroying()) return;
    gm->ForceStartingRoom();
}

}  // namespace game
