// The heartbeat: a double pulse of a sprite's alpha, then a pause. The stalker's early warning
// and the bedroom ghost drive it on Mark's child "Throb"; nothing else does.
#pragma once

#include "engine/Component.h"

namespace game {

class Throb : public engine::Component {
public:
    float throbSpeed = 1.0f;  // alpha per second
    float maxAlpha = 0.125f;
    float minAlpha = 0.025f;
    float maxSecondsBetweenThrobs = 2.0f;
    float minSecondsBetweenThrobs = 0.25f;
    // Beat continuously; cleared, the running heartbeat finishes and no new one starts.
    bool isGoing = false;
    bool isThrobing = false;
    bool isFadingIn = false;
    bool isFadingOut = false;

    // The pause after each heartbeat; a write is clamped to [min, max]SecondsBetweenThrobs.
    float SecondsBetweenThrobs() const { return secondsBetweenThrobs; }
    void SetSecondsBetweenThrobs(float seconds);

    // Starts one heartbeat unless one is running.
    void BeatOnce();

    float secondsBetweenThrobs = 1.0f;
};

}  // namespace game
