// A component that plays sounds from its object: one clip it plays, stops, pauses and loops,
// plus any number of overlapping one-shots. It talks to the sound device only through the
// world's AudioSystem, so the device can change without this changing. Hiding or destroying its
// object stops everything it plays.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/BoundedFloat.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
public:
    static constexpr float MIN_PITCH = 0.05f;
    static constexpr float MAX_PITCH = 3.0f;
    // One-shots one source may have sounding at once; the oldest makes room for a new one.
    static constexpr std::size_t MAX_ONE_SHOTS = 8;

    ~AudioSource() override;

    // The backend voice of the main clip (NONE before the first play), for tools and tests.
    AudioBackend::VoiceId Voice() const { return voice_; }

    AudioClipRef clip;
    struct PitchBounds {
        static constexpr float LO = MIN_PITCH;
        static constexpr float HI = MAX_PITCH;
    };
    BoundedFloat<UnitBounds> volume = 1.0f;
    BoundedFloat<PitchBounds> pitch = 1.0f;  // 2 plays twice as fast, an octave up
    bool loop = false;
    bool music = false;        // follows the player's music volume instead of the effects volume
    bool playOnAwake = false;  // plays `clip` each time the source is enabled
    bool mute = false;         // silent, but time runs on
    // What the run trace calls this source in its "sound" events; its object's name when empty.
    // Not data: the code that owns a source names it ("music", "sfx", "background").
    std::string traceName;

    // Plays `clip` from the start (or from where SetTime put it while stopped).
    void Play();
    // Stops `clip` and the one-shots, and rewinds.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `shot` once at volume * volumeScale over whatever is playing; `clip` is untouched.
    // The same clip asked for twice in one frame on one source plays once, at the louder volume.
    void PlayOneShot(const AudioClipRef& shot, float volumeScale = 1);
    // True while `clip` or a one-shot plays (also when the whole game's sound is paused).
    bool IsPlaying() const;
    // Seconds into `clip`.
    double Time() const;
    void SetTime(double seconds);
    // Changing the clip stops the old one.
    void SetClip(AudioClipRef newClip);
    std::size_t OneShotCount() const { return oneShots_.size(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    struct OneShot {
        AudioBackend::VoiceId voice;
        std::shared_ptr<const AudioClip> clip;
        float scale;
        std::uint64_t frame;
    };

    // Pushes volume, pitch, loop and mute to the device; stops `clip` if it was swapped.
    void Sync();
    // Lets go of one-shots that have finished.
    void Reap();
    bool CanPlay(const char* operation) const;
    bool Resolve(AudioClipRef& ref, const char* operation) const;
    float Gain(float scale = 1) const;
    float EffectivePitch() const;
    bool MainActive() const;
    // Tells the run trace that `clipName` started on this source.
    void TraceStart(const std::string& clipName) const;

    AudioSystem* system_ = nullptr;
    AudioBackend::VoiceId voice_ = AudioBackend::NONE;
    std::shared_ptr<const AudioClip> bound_;  // the clip the main voice holds
    double pendingStart_ = 0;
    std::vector<OneShot> oneShots_;
    mutable float warnedVolume_ = 1, warnedPitch_ = 1;
};

}  // namespace engine
