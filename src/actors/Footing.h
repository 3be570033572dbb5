// What a floor sounds like underfoot: a floor tile's templates name the steps Mark's feet make
// on it (boards, tiles, carpet, burned wood). One of them plays for each step onto the tile; a
// tile without a Footing, or with no steps named, gets his own (`moveSound1`, `moveSound2`).
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

namespace game {

class Footing : public engine::Component {
public:
    std::vector<engine::AudioClipRef> steps;
};

}  // namespace game
