// What the stalker asks of a room ghost it runs into. The shower ghost, the bedroom ghost and the
// mirror ghost implement it on their components (next to Enemy); the stalker finds it on the
// object it bumped into and does the rest itself (its own move, the torch, the controller's
// flags). A kind that does not implement it is not killed by the stalker.
#pragma once

#include "engine/Math.h"

namespace game {

class StalkerPrey {
public:
    enum class Kind { ShowerGhost, BedroomGhost, MirrorGhost };

    virtual ~StalkerPrey() = default;
    virtual Kind PreyKind() const = 0;
    // Where the stalker stands while it kills this ghost: the shower ghost's GetAdamPosition(),
    // the bedroom ghost's initial position; the stalker lands on the whole tile nearest to it.
    // Not asked of a mirror ghost.
    virtual engine::Vec2 StalkerKillPosition() const = 0;
    // The ghost's own death: Die() for the shower and mirror ghosts, Die(true) for the bedroom
    // ghost (with its sound).
    virtual void DieByStalker() = 0;
    // A bedroom ghost in the middle of its own jump scare is spared.
    virtual bool IsPreyJumpScaring() const { return false; }
};

}  // namespace game
