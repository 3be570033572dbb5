// The haunted bed of the haunted bedroom, which carries the sleeping ghost.
#pragma once

#include "furniture/HauntedFixture.h"
#include "ghosts/FixtureGhosts.h"

namespace game {

class BedHaunted : public HauntedFixture<BedGhostHooks> {
public:
    std::string PrefabName() const override { return "MidBedHauntedFurnature"; }
    void Start() override;
};

}  // namespace game
