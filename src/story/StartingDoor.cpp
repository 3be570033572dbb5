/*
 * Start either makes the door passable at once or, while it is stuck, leaves a coroutine to open
 * it after the starting cutscene begins.
 */
#include "story/StartingDoor.h"

#include "engine/GameObject.h"
#include "flow/GameManager.h"

namespace game {

void StartingDoor::Start() {
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    // Set here, not through setIsDoorStuck: a developer's shortcut earns no achievement.
    if (gm->isDebugMode) gm->isDoorStuck = false;
    if (gm->isDoorStuck) {
        StartCoroutine(OpenForTheStalker());
    } else {
        MakePassable();
    }
}

engine::Routine StartingDoor::OpenForTheStalker() {
    // A missing GameManager also ends the wait, so the door still opens; hence the null check
    // after it.
    co_await engine::WaitUntil(
        [this] { return !GameManager::instance || GameManager::instance->isStartingCutscene; });
    co_await engine::WaitForSeconds(OPEN_DELAY);
    OpenDoor();
    MakePassable();
    if (GameManager* gm = GameManager::instance) gm->setIsDoorStuck(false);
}

}  // namespace game
