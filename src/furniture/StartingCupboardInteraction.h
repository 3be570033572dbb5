// The wardrobe of the starting room. Hiding in it while the room's door is stuck starts the
// opening cut-scene, and he cannot come out until it is over; coming out starts the run clock.
#pragma once

#include "furniture/ShowerInteraction.h"

namespace game {

class StartingCupboardInteraction : public ShowerInteraction {
public:
    void StartIntracting() override;
    bool StopInteracting() override;
};

}  // namespace game
