#include "story/TopDoorBurnedroomHaunted.h"

#include "engine/GameObject.h"
#include "engine/Trace.h"
#include "story/Adam_Ending.h"
#include "story/EndingCalls.h"

namespace game {

void TopDoorBurnedroomHaunted::Start() {
    // The ghost waits, hidden, among the door's own children; the last one found is the one.
    for (engine::GameObject* child : gameObject().Children())
        if (auto* ghost = child->GetComponent<Adam_Ending>()) childGhost = ghost;
    StartCoroutine(OpenByItself());
}

engine::Routine TopDoorBurnedroomHaunted::OpenByItself() {
    co_await engine::WaitForSeconds(OPEN_BY_ITSELF_AFTER);
    OpenDoor();
}

void TopDoorBurnedroomHaunted::OpenDoor() {
    if (IsOpen()) return;
    StoryDoor::OpenDoor();
    // An animator without its controller leaves the door shut: no end without an open door.
    if (IsOpen()) StartCoroutine(GhostAppears());
}

engine::Routine TopDoorBurnedroomHaunted::GhostAppears() {
    co_await engine::WaitForSeconds(GHOST_AFTER);
    if (childGhost) {
        childGhost->gameObject().SetActive(true);
        engine::trace::Emit("story", engine::Json{{"what", "ending_ghost_shown"}});
    }
    StartCoroutine(TheEnd());
}

engine::Routine TopDoorBurnedroomHaunted::TheEnd() {
    co_await engine::WaitForSeconds(END_AFTER);
    AskForGameWonEnd();
}

}  // namespace game
