/*
 * Plays the switch sounds through the sound manager and the static loop on the set's own source,
 * which TurnOffTV stops.
 */
#include "furniture/TVInteraction.h"

#include <random>

#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "furniture/FurnitureSound.h"

namespace game {

double TVInteraction::RandomStartPosition(double length) {
    // Written as a negation so that a NaN length gives 0 as well.
    if (!(length > 0)) return 0;
    // Fixed seed: a scripted run still prints the same bytes every time.
    static std::mt19937 staticGenerator(0x7e1e5u);
    std::uniform_real_distribution<double> dist(0.0, length);
    return dist(staticGenerator);
}

void TVInteraction::PlayLoopFromRandomPoint() {
    if (!efxSource || OnLoopSound.Empty()) return;
    auto clip = OnLoopSound.clip;
    const double length = clip ? clip->Length() : 0;
    PlayOnSource(efxSource, OnLoopSound, true, false, RandomStartPosition(length));
}

void TVInteraction::TurnOnTV() {
    PlaySingleFrom(turnOnSound);
    PlayLoopFromRandomPoint();
}

void TVInteraction::TurnOffTV() {
    PlaySingleFrom(turnOffSound);
    if (efxSource) efxSource->Stop();
}

void TVInteraction::TvOn() {
    // A source already playing is left alone, so repeated calls do not make the loop jump.
    if (efxSource && !efxSource->IsPlaying()) PlayLoopFromRandomPoint();
}

}  // namespace game
