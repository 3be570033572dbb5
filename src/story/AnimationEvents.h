// The receiver of the animation events that show and hide Mark and switch his torch: placed on
// any object whose clips need them (the wardrobes and showers he hides in, the televisions he
// reaches for, the bed he wakes in). Every operation works on the object tagged "Player"; none
// there makes it a no-op. The bed's wake-up also wakes him (his first words) and stops the
// music for the moment he gets up.
#pragma once

#include "engine/Component.h"

namespace game {

class AnimationEvents : public engine::Component {
public:
    // Shows the player's sprite and lets him say his waking words.
    void WakeUpPlayer();
    // Shows the player's sprite.
    void ActivatePlayer();
    // Hides the player's sprite.
    void HidePlayer();
    // The player's torch (his child "Torch") on.
    void TurnOnTorch();
    // The sound manager's music off, and on again.
    void TurnOffMusic();
    void TurnOnMusic();
};

}  // namespace game
