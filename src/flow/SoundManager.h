// The one sound player of the game. Three sources on its object: short effects, the music, and a
// background (ambient) sound. It keeps music going by picking a new piece whenever one ends (never
// the piece just heard), plays effects with a small random change of pitch, and swaps backgrounds
// with a short fade-out. It survives scene loads; the first one made wins.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"

namespace engine {
class AudioSource;
}

namespace game {

class SoundManager : public engine::Component {
public:
    static SoundManager* instance;

    // The three sources, taken from the object's AudioSources in the order written: effects,
    // music, background. Other parts stop the music and background sources directly.
    engine::AudioSource* efxSource = nullptr;
    engine::AudioSource* musicSource = nullptr;
    engine::AudioSource* backgroundSource = nullptr;

    float lowPitchRange = 0.95f;
    float highPitchRange = 1.05f;
    // Defaults, which the template may override; other parts may change them in play.
    float backgroundVolume = 0.5f;  // what a new background starts at
    float efxVolume = 0.5f;         // kept for other parts to read; no source uses it
    float musicVolume = 0.05f;      // each new music piece starts at this
    std::vector<engine::AudioClipRef> MusicClips;
    engine::AudioClipRef LastPlayedClip;
    bool isMusicStopped = false;         // StopMusic was called; music is not restarted
    bool isFadingOutBackground = false;  // a background swap is under way

    // Puts the clip on the effect source and plays it at once, cutting off what played.
    void PlaySingle(const engine::AudioClipRef& clip);
    // One of the clips at a random pitch, unless an effect is still sounding (then nothing).
    void RandomizeSfx(const std::vector<engine::AudioClipRef>& clips);
    void PlayMusic();
    void StopMusic();
    // Swaps the background to one of the clips, after fading the current one out. A request
    // made while a swap is under way is dropped.
    void RandomizeBackground(const std::vector<engine::AudioClipRef>& clips);
    void RandomizeLoopingBackground(const std::vector<engine::AudioClipRef>& clips);
    void stopBackground();
    void setBackgroundVolume(float volume);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StartBackgroundSwap(const std::vector<engine::AudioClipRef>& clips, bool loop);
    engine::Routine SwapBackground(engine::AudioClipRef clip, bool loop);
    float RandomPitch() const;
    void FindSources();
};

}  // namespace game
