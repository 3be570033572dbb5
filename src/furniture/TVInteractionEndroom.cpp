/*
 * Plays the on and off sounds once each; TvOn starts the loop only on an idle source not already
 * holding it.
 */
#include "furniture/TVInteractionEndroom.h"

#include "engine/audio/AudioSource.h"

namespace game {

void TVInteractionEndroom::TurnOnTV() {
    PlayOnce(turnOnSound);
}

void TVInteractionEndroom::TurnOffTV() {
    PlayOnce(turnOffSound);
}

void TVInteractionEndroom::TvOn() {
    if (SourceHolds(OnLoopSound)) return;
    if (efxSource && !efxSource->IsPlaying()) PlayLooped(OnLoopSound);
}

}  // namespace game
