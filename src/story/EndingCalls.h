// The two calls the ending room makes on the game controller's ending screens: the ghost filling
// the view, and the closing text with the story's restart.
#pragma once

namespace engine {
class GameObject;
}

namespace game {

void AskForJumpScare(engine::GameObject& ghost);
void AskForGameWonEnd();

}  // namespace game
