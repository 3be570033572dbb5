#include "flow/SoundManager.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"

namespace game {

using engine::AudioClipRef;
using engine::Random;

SoundManager* SoundManager::instance = nullptr;

namespace {
// A fade step that lands this close to silence counts as silence, so a fade from full volume
// takes exactly 100 frames in spite of float rounding.
constexpr float SILENCE = 1e-4f;
constexpr float FADE_STEP = 0.01f;

const AudioClipRef* Pick(const std::vector<AudioClipRef>& clips) {
    if (clips.empty()) return nullptr;
    return &clips[static_cast<std::size_t>(Random::Range(0, static_cast<int>(clips.size())))];
}
}  // namespace

void SoundManager::Awake() {
    FindSources();
    if (!instance) {
        instance = this;
    } else if (instance != this) {
        // A later copy (every load of the floor scene brings one) goes quietly: it must not
        // start a second piece of music for the frame it still exists.
        GetWorld().Destroy(&gameObject());
        return;
    }
    GetWorld().DontDestroyOnLoad(&gameObject());
    // The volumes start at their defaults (see the header) unless the template sets them: the
    // game's music is made quiet and wants a louder music volume than the default's 0.05.
    PlayMusic();
}

void SoundManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SoundManager::FindSources() {
    auto sources = gameObject().GetComponents<engine::AudioSource>();
    if (sources.size() < 3) {
        engine::Log("SoundManager on " + gameObject().name + " has " +
                    std::to_string(sources.size()) +
                    " AudioSources; give it three: effects, music, background");
    }
    efxSource = sources.size() > 0 ? sources[0] : nullptr;
    musicSource = sources.size() > 1 ? sources[1] : nullptr;
    backgroundSource = sources.size() > 2 ? sources[2] : nullptr;
    if (efxSource) efxSource->traceName = "sfx";
    if (musicSource) musicSource->traceName = "music";
    if (backgroundSource) backgroundSource->traceName = "background";
}

void SoundManager::Update() {
    if (instance && !isMusicStopped && musicSource && !musicSource->IsPlaying()) PlayMusic();
}

float SoundManager::RandomPitch() const {
    return Random::Range(lowPitchRange, highPitchRange);
}

void SoundManager::PlaySingle(const AudioClipRef& clip) {
    if (!efxSource) return;
    efxSource->SetClip(clip);
    efxSource->Play();
}

void SoundManager::RandomizeSfx(const std::vector<AudioClipRef>& clips) {
    if (!efxSource || efxSource->IsPlaying()) return;
    const AudioClipRef* clip = Pick(clips);
    if (!clip) return;
    efxSource->pitch = RandomPitch();
    efxSource->SetClip(*clip);
    efxSource->Play();
}

void SoundManager::PlayMusic() {
    if (!musicSource || musicSource->IsPlaying()) return;
    std::vector<AudioClipRef> candidates;
    for (const AudioClipRef& c : MusicClips)
        if (LastPlayedClip.Empty() || c.name != LastPlayedClip.name) candidates.push_back(c);
    if (const AudioClipRef* clip = Pick(candidates)) {
        musicSource->SetClip(*clip);
        musicSource->volume = musicVolume;
        musicSource->Play();
    }
    LastPlayedClip = musicSource->clip;
    isMusicStopped = false;
}

void SoundManager::StopMusic() {
    isMusicStopped = true;
    if (musicSource) musicSource->Pause();
}

void SoundManager::RandomizeBackground(const std::vector<AudioClipRef>& clips) {
    StartBackgroundSwap(clips, false);
}

void SoundManager::RandomizeLoopingBackground(const std::vector<AudioClipRef>& clips) {
    StartBackgroundSwap(clips, true);
}

void SoundManager::StartBackgroundSwap(const std::vector<AudioClipRef>& clips, bool loop) {
    if (isFadingOutBackground || !backgroundSource) return;
    if (const AudioClipRef* clip = Pick(clips)) StartCoroutine(SwapBackground(*clip, loop));
}

engine::Routine SoundManager::SwapBackground(AudioClipRef clip, bool loop) {
    isFadingOutBackground = true;
    while (backgroundSource && backgroundSource->volume > 0) {
        float next = backgroundSource->volume - FADE_STEP;
        backgroundSource->volume = next < SILENCE ? 0.0f : next;
        co_await engine::NextFrame();
    }
    if (backgroundSource) {
        backgroundSource->Stop();
        backgroundSource->pitch = RandomPitch();
        backgroundSource->SetClip(clip);
        backgroundSource->volume = backgroundVolume;
        backgroundSource->loop = loop;
        backgroundSource->Play();
    }
    isFadingOutBackground = false;
}

void SoundManager::stopBackground() {
    if (backgroundSource) backgroundSource->Stop();
}

void SoundManager::setBackgroundVolume(float volume) {
    if (backgroundSource) backgroundSource->volume = volume;
}

}  // namespace game
