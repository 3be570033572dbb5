// The sounds furniture makes. Each clip that starts reaches the run trace as a "sound" event
// from the source that plays it ("sfx" for the sound manager's effects, else the piece's own
// object), so these only spare every piece the same null checks.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {
class AudioSource;
}  // namespace engine

namespace game {

// Through the sound manager's effects source, one of `clips` at a random pitch.
void RandomizeSfxFrom(const std::vector<engine::AudioClipRef>& clips);
// Through the sound manager's effects source, `clip` as it is.
void PlaySingleFrom(const engine::AudioClipRef& clip);
// On the piece's own source: set the clip and looping and start it, after stopping what plays
// when `stopFirst`. `startAt` is the play position in seconds.
void PlayOnSource(engine::AudioSource* audio, const engine::AudioClipRef& clip, bool loop,
                  bool stopFirst = true, double startAt = 0);

}  // namespace game
