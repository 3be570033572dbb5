// The ordinary hiding place (showers and wardrobes): inside, his torch is off and the player
// is hidden (his companion hides too and his speech is silenced).
#pragma once

#include "furniture/ObjectInteraction.h"

namespace game {

class ShowerInteraction : public ObjectInteraction {
public:
    void StartIntracting() override;
    bool StopInteracting() override;

protected:
    void HidePlayer();
    void ShowPlayer();
};

}  // namespace game
