// The receiver of the animation events that show and hide Mark and switch his torch: placed on
// any object whose clips need them (the wardrobes and showers he hides in, the televisions he
// reaches for, the bed he wakes in). Every operation works on the object tagged "Player"; none
// there makes it a no-op.
#pragma once

#include "engine/Component.h"

namespace game {

class AnimationEvents : public engine::Component {
public:
    // Shows the player's sprite.
    void ActivatePlayer();
    // Hides the player's sprite.
    void HidePlayer();
    // The player's torch (his child "Torch") on.
    void TurnOnTorch();
};

}  // namespace game
