// What the audio sources need from a sound device: clips handed over once, voices that play
// one clip each with their own gain, pitch, looping and position. The null backend keeps time
// for tests; an OpenAL backend plugs in here without AudioSource changing.
#pragma once

#include <cstdint>

namespace engine {

class AudioClip;

enum class VoiceState { Stopped, Playing, Paused };

class AudioBackend {
public:
    using ClipId = std::uint32_t;
    using VoiceId = std::uint32_t;
    static constexpr std::uint32_t NONE = 0;

    virtual ~AudioBackend() = default;

    // Takes the clip's samples; called once per clip, which outlives its id.
    virtual ClipId UploadClip(const AudioClip& clip) = 0;
    // False for a device that only keeps time: it never reads a sample, so none need making.
    virtual bool TakesSamples() const { return true; }

    virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;
    // Setting the clip stops the voice and rewinds it.
    virtual void SetClip(VoiceId voice, ClipId clip) = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;  // 0..1
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    // Plays from the current position (the start, after a stop or the end of the clip).
    virtual void Play(VoiceId voice) = 0;
    // Stops and rewinds to the start.
    virtual void Stop(VoiceId voice) = 0;
    // Holds the position; Play goes on from it.
    virtual void Pause(VoiceId voice) = 0;
    virtual void SetOffset(VoiceId voice, double seconds) = 0;
    virtual double Offset(VoiceId voice) const = 0;
    virtual VoiceState State(VoiceId voice) const = 0;
    bool IsPlaying(VoiceId voice) const { return State(voice) == VoiceState::Playing; }

    // Scales every voice (the listener's gain).
    virtual void SetMasterGain(float gain) = 0;
    // Holds every voice where it is, for when the window loses focus; voices keep their state.
    virtual void SetDevicePaused(bool paused) = 0;
    // Called once a frame with the frame's game seconds. A device plays in real time and may
    // ignore it; the null backend moves its voices on by it.
    virtual void Advance(double /*gameSeconds*/) {}
};

}  // namespace engine
