// A piece of furniture that, in the story game, haunts once (its animator's trigger "Haunt",
// with one of its sounds) after a random wait. Each showing of its room starts a new wait.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"

namespace engine {
class Animator;
}

namespace game {

class HauntedStateChange : public engine::Component {
public:
    float minWaitTime = 5;     // seconds
    float maxWaitTime = 6000;  // seconds
    std::vector<engine::AudioClipRef> hauntSound;

    void Awake() override;
    void Start() override;

private:
    engine::Routine HauntAfterWait();
    engine::Ref<engine::Animator> animator_;
};

}  // namespace game
