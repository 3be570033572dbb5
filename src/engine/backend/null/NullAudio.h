// A sound device that makes no sound but keeps time: a playing voice moves on by game time
// times its pitch, a clip that is not looping stops (and rewinds) at its end, a paused voice
// holds. Headless runs and tests use it to ask what is playing and where.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
    ClipId UploadClip(const AudioClip& clip) override;
    bool TakesSamples() const override { return false; }
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void SetClip(VoiceId voice, ClipId clip) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void Play(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void SetOffset(VoiceId voice, double seconds) override;
    double Offset(VoiceId voice) const override;
    VoiceState State(VoiceId voice) const override;
    void SetMasterGain(float gain) override { masterGain_ = gain; }
    void SetDevicePaused(bool paused) override { devicePaused_ = paused; }
    void Advance(double gameSeconds) override;

    // For tests: what the device was told.
    float MasterGain() const { return masterGain_; }
    bool DevicePaused() const { return devicePaused_; }
    float Gain(VoiceId voice) const;
    float Pitch(VoiceId voice) const;
    std::size_t ClipCount() const { return clips_.size(); }
    std::size_t VoiceCount() const { return voices_.size(); }

private:
    struct Clip {
        std::string name;
        double length = 0;
    };
    struct Voice {
        ClipId clip = NONE;
        float gain = 1;
        float pitch = 1;
        bool loop = false;
        VoiceState state = VoiceState::Stopped;
        double offset = 0;
    };
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    double LengthOf(const Voice& v) const;

    std::vector<Clip> clips_;  // id - 1
    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId nextVoice_ = 1;
    float masterGain_ = 1;
    bool devicePaused_ = false;
};

}  // namespace engine
