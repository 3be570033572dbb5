// The sounds furniture makes, each reported to the run trace as a "sound" event
// {clip, source}: the clip's name and the object it belongs to. Only a clip that really starts
// is reported (the sound manager drops an effect asked for while another one sounds).
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace game {

// Through the sound manager's effects source, one of `clips` at a random pitch.
void RandomizeSfxFrom(const engine::GameObject& source,
                      const std::vector<engine::AudioClipRef>& clips);
// Through the sound manager's effects source, `clip` as it is.
void PlaySingleFrom(const engine::GameObject& source, const engine::AudioClipRef& clip);
// On the piece's own source: set the clip and looping and start it, after stopping what plays
// when `stopFirst`. `startAt` is the play position in seconds.
void PlayOnSource(const engine::GameObject& source, engine::AudioSource* audio,
                  const engine::AudioClipRef& clip, bool loop, bool stopFirst = true,
                  double startAt = 0);
void ReportSound(const engine::GameObject& source, const std::string& clip);

}  // namespace game
