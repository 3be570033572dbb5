// The ending room's television: its own source plays the switch sounds, then the static loop
// once the switch sound has died away.
#pragma once

#include "furniture/Television.h"

namespace game {

class TVInteractionEndroom : public Television {
public:
    void TurnOnTV() override;
    void TurnOffTV() override;
    void TvOn() override;
};

}  // namespace game
