/*
 * Runs a set that switches itself back on, with its static on a source of its own. TurnOffTV and
 * InitialState2 both call StartTurningBackOn, whose routine waits and then fires Switch2to1;
 * `isTurningBackOn` keeps a second routine from starting meanwhile. BackgroundLoop does nothing
 * while the static is playing, so several callers can ask for it.
 */
#include "furniture/TvInteractionStartroom.h"

#include "actors/Player.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/audio/AudioSource.h"
#include "furniture/FurnitureSound.h"

namespace game {

void TvInteractionStartroom::Awake() {
    auto sources = gameObject().GetComponents<engine::AudioSource>();
    efxSource_background = sources.size() > 1 ? sources[1] : nullptr;
    Television::Awake();
}

void TvInteractionStartroom::BackgroundLoop() {
    if (!efxSource_background || efxSource_background->IsPlaying()) return;
    PlayOnSource(efxSource_background, OnLoopSound, true);
}

void TvInteractionStartroom::StartTurningBackOn() {
    if (isTurningBackOn) return;
    StartCoroutine(TurnTVBackOn());
}

engine::Routine TvInteractionStartroom::TurnTVBackOn() {
    isTurningBackOn = true;
    // The upper end of Range is exclusive, so the added 1 makes 9 a possible result.
    const int seconds = engine::Random::Range(MIN_BACK_ON_SECONDS, MAX_BACK_ON_SECONDS + 1);
    co_await engine::WaitForSeconds(static_cast<float>(seconds));
    // If the set no longer rests in "Idle2" after the wait, the switch is refused and no sound is
    // started.
    if (Switch2to1()) {
        PlayOnce(autoTurnOnSound);
        BackgroundLoop();
    }
    isTurningBackOn = false;
}

void TvInteractionStartroom::InitialState2() {
    StartTurningBackOn();
}

void TvInteractionStartroom::TurnOnTV() {
    PlayOnce(turnOnSound);
    BackgroundLoop();
    if (Player* player = MarksPlayer()) player->SaySomthingAboutTheStartingTVOn();
}

void TvInteractionStartroom::TurnOffTV() {
    PlayOnce(turnOffSound);
    if (efxSource_background) efxSource_background->Stop();
    if (Player* player = MarksPlayer()) player->SaySomthingAboutTheStartingTVOff();
    StartTurningBackOn();
}

void TvInteractionStartroom::TvOn() {
    if (!SourceHolds(OnLoopSound)) BackgroundLoop();
}

void TvInteractionStartroom::TvOff() {
    if (efxSource_background) efxSource_background->Stop();
}

}  // namespace game
