// The starting room's television. Its static plays on a second source (`efxSource_background`)
// so the switch sounds do not cut it; switched off, or rebuilt switched off, it comes back on by
// itself a few seconds later, and Mark may say something about it either way.
#pragma once

#include "engine/Routine.h"
#include "furniture/Television.h"

namespace game {

class TvInteractionStartroom : public Television {
public:
    static constexpr int MIN_BACK_ON_SECONDS = 3;
    static constexpr int MAX_BACK_ON_SECONDS = 9;  // inclusive

    engine::AudioClipRef autoTurnOnSound;
    engine::AudioSource* efxSource_background = nullptr;  // the set's second source
    bool isTurningBackOn = false;

    void InitialState2() override;
    void TurnOnTV() override;
    void TurnOffTV() override;
    void TvOn() override;
    void TvOff();

    void Awake() override;

private:
    engine::Routine TurnTVBackOn();
    void StartTurningBackOn();
    void BackgroundLoop();
};

}  // namespace game
