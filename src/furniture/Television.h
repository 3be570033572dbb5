// What the four televisions share: their switch sounds and loop, their own sound source (the
// first AudioSource on the set), and the press that switches them, which turns Mark to face
// the screen. Each kind answers the animation's events (TurnOnTV, TurnOffTV, TvOn) its own way.
#pragma once

#include "engine/audio/AudioClip.h"
#include "furniture/TwoStateObjectInteraction.h"

namespace engine {
class AudioSource;
}

namespace game {

class Television : public TwoStateObjectInteraction {
public:
    engine::AudioClipRef turnOnSound, turnOffSound, OnLoopSound;
    engine::AudioSource* efxSource = nullptr;  // the set's own source; found on creation

    void StartToggling() override;
    void StopToggling() override {}
    void InitialState1() override {}
    void InitialState2() override {}

    // Animation events.
    virtual void TurnOnTV() = 0;
    virtual void TurnOffTV() = 0;
    virtual void TvOn() = 0;

    void Awake() override;

protected:
    // Stop the set's source, then play `clip` on it.
    void PlayOnce(const engine::AudioClipRef& clip);
    void PlayLooped(const engine::AudioClipRef& clip);
    bool SourceHolds(const engine::AudioClipRef& clip) const;
};

}  // namespace game
