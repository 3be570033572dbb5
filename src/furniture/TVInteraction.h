// An ordinary television. Its static loop starts at a random point so that two sets in earshot
// do not hiss in step; that draw comes from a generator of the television's own, because a
// cosmetic draw from the game's generator would move every later floor of the seed.
#pragma once

#include "furniture/Television.h"

namespace game {

class TVInteraction : public Television {
public:
    void TurnOnTV() override;
    void TurnOffTV() override;
    void TvOn() override;

    // Seconds into a clip of `length` seconds to start the loop at, from the sets' own
    // generator; 0 for a clip of no length.
    static double RandomStartPosition(double length);

private:
    void PlayLoopFromRandomPoint();
};

}  // namespace game
