/*
 * Starts furniture sounds either through the sound manager or on a piece's own source, and does
 * nothing when the manager, its effects source, the piece's source or a single clip is missing.
 */
#include "furniture/FurnitureSound.h"

#include "engine/audio/AudioSource.h"
#include "flow/SoundManager.h"

namespace game {

void RandomizeSfxFrom(const std::vector<engine::AudioClipRef>& clips) {
    SoundManager* sound = SoundManager::instance;
    if (sound && sound->efxSource) sound->RandomizeSfx(clips);
}

void PlaySingleFrom(const engine::AudioClipRef& clip) {
    SoundManager* sound = SoundManager::instance;
    if (!clip.Empty() && sound && sound->efxSource) sound->PlaySingle(clip);
}

void PlayOnSource(engine::AudioSource* audio, const engine::AudioClipRef& clip, bool loop,
                  bool stopFirst, double startAt) {
    if (!audio || clip.Empty()) return;
    if (stopFirst) audio->Stop();
    audio->SetClip(clip);
    audio->loop = loop;
    // A start of zero or less leaves the source's play position alone.
    if (startAt > 0) audio->SetTime(startAt);
    audio->Play();
}

}  // namespace game
