// The area in the starting hallway that sets the free run's opening going: while Mark stands in
// it, in a free run whose floor has not played its opening yet, it raises the controller's
// `isStartingFreeGameCinematic`, and every actor waiting on that flag moves on.
#pragma once

#include "engine/Component.h"

namespace game {

class FreeCinematicTrigger : public engine::Component {
public:
    void OnTriggerStay2D(engine::Collider2D& other) override;
};

}  // namespace game
