#include "story/EndingCalls.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace game {

// TEMPORARY until the controller's ending screens are on this branch.
void AskForJumpScare(engine::GameObject& ghost) {
    engine::Log("JumpScare " + ghost.name);
}

void AskForGameWonEnd() {
    engine::Log("GameWonEnd");
}

}  // namespace game
