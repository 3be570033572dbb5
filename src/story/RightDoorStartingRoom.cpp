#include "story/RightDoorStartingRoom.h"

#include "engine/GameObject.h"
#include "engine/World.h"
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
    // Nor when the whole level goes (a death, a fall, a reload): Mark goes with it, and a
    // rebuild then would only reseed the shared generator under the next level's start.
    engine::GameObject* mark = GetWorld().FindWithTag("Player");
    if (!mark || mark->IsDestroying()) return;
    gm->ForceStartingRoom();
}

}  // namespace game
