// Shows a sprite once it stands on the house's floor: while its trigger area meets a floor or
// door tile, its sprite is drawn white at `maxAlpha`. The stalker carries it, so that after an
// invisible jump through a door it appears again on the far side, and so do its blood spots,
// which are made invisible and appear where they lie on a shown floor.
#pragma once

#include "engine/Component.h"

namespace game {

class VisableOnFloor : public engine::Component {
public:
    float maxAlpha = 1;

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;

private:
    void Reveal(engine::Collider2D& other);
};

}  // namespace game
