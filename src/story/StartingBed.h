// The bed Mark wakes in. Until the first input after his eyes have opened it holds him beside
// it (he cannot walk off), then it plays the wake-up, whose animation events show him, let him
// speak and switch his torch and the music, and the run timer starts. A starting room shown
// again keeps the bed as he left it, and holds nobody.
#pragma once

#include "board/StateLoadable.h"
#include "engine/Component.h"

namespace engine {
class Animator;
}

namespace game {

class StartingBed : public engine::Component, public StateLoadable {
public:
    bool WokeUp = false;

    // The first input that wakes him: a finished tap, a mouse click (not on a phone, where the
    // tap already counts), or a pressed direction; never while his eyes are still opening.
    bool HasInput() const;

    std::string PrefabName() const override { return "StartingBed"; }
    bool LoadState(const States& states) override;
    States SaveState() override;

    void Update() override;

private:
    engine::Animator* BedAnimator() const;
};

}  // namespace game
