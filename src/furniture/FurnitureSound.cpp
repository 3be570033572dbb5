#include "furniture/FurnitureSound.h"

#include "engine/GameObject.h"
#include "engine/Trace.h"
#include "engine/audio/AudioSource.h"
#include "flow/SoundManager.h"

namespace game {

void ReportSound(const engine::GameObject& source, const std::string& clip) {
    if (clip.empty()) return;
    engine::trace::Emit("sound", engine::Json{{"clip", clip}, {"source", source.name}});
}

namespace {

// Runs `play` on the sound manager and reports what it started, if anything.
template <class F>
void ThroughManager(const engine::GameObject& source, F&& play) {
    SoundManager* sound = SoundManager::instance;
    if (!sound || !sound->efxSource) return;
    engine::AudioSource* efx = sound->efxSource;
    const bool wasPlaying = efx->IsPlaying();
    const std::string before = efx->clip.name;
    play(*sound);
    if (efx->IsPlaying() && (!wasPlaying || efx->clip.name != before))
        ReportSound(source, efx->clip.name);
}

}  // namespace

void RandomizeSfxFrom(const engine::GameObject& source,
                      const std::vector<engine::AudioClipRef>& clips) {
    ThroughManager(source, [&](SoundManager& s) { s.RandomizeSfx(clips); });
}

void PlaySingleFrom(const engine::GameObject& source, const engine::AudioClipRef& clip) {
    SoundManager* sound = SoundManager::instance;
    if (clip.Empty() || !sound || !sound->efxSource) return;
    sound->PlaySingle(clip);
    ReportSound(source, clip.name);
}

void PlayOnSource(const engine::GameObject& source, engine::AudioSource* audio,
                  const engine::AudioClipRef& clip, bool loop, bool stopFirst, double startAt) {
    if (!audio || clip.Empty()) return;
    if (stopFirst) audio->Stop();
    audio->SetClip(clip);
    audio->loop = loop;
    if (startAt > 0) audio->SetTime(startAt);
    audio->Play();
    ReportSound(source, clip.name);
}

}  // namespace game
