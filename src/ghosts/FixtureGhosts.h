// What the haunted bed and the haunted shower need of the ghost each carries as a child. The
// room ghosts implement these next to Enemy; the fixtures find them among their children's
// components and save the ghost's death with the room.
#pragma once

#include "engine/Math.h"

namespace game {

// The sleeping ghost of the haunted bedroom.
class BedGhostHooks {
public:
    virtual ~BedGhostHooks() = default;
    virtual bool IsDead() const = 0;
    // Marks it dead (or alive) without the death's show: a rebuilt room's ghost is already gone.
    virtual void SetIsDead(bool dead) = 0;
};

// The ghost of the haunted shower, whose water spreads across the floor.
class ShowerGhostHooks {
public:
    virtual ~ShowerGhostHooks() = default;
    virtual bool IsDead() const = 0;
    virtual void AddWaterPool(engine::Vec3 position) = 0;
    virtual void Die() = 0;
};

}  // namespace game
