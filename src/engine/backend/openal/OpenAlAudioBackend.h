// The sound device through OpenAL Soft: each clip becomes one buffer (16-bit mono, made once),
// each voice one source with its own gain, pitch, looping and play position. Pausing the device
// holds every source where it is (ALC_SOFT_pause_device where the library has it, else each
// playing source is paused and resumed), and voices keep reporting the state they had.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class OpenAlAudioBackend : public AudioBackend {
public:
    // Opens the default output device; null with a reason when there is none (the game then
    // plays silent on the null backend).
    static std::unique_ptr<OpenAlAudioBackend> Open(std::string* error);
    ~OpenAlAudioBackend() override;
    OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
    OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

    ClipId UploadClip(const AudioClip& clip) override;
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
    void SetMasterGain(float gain) override;
    void SetDevicePaused(bool paused) override;

    const std::string& DeviceName() const { return deviceName_; }
    bool DevicePaused() const { return devicePaused_; }

private:
    OpenAlAudioBackend() = default;
    // The OpenAL source of a voice, or 0 (with a log line once) for an unknown voice.
    unsigned Source(VoiceId voice) const;

    void* device_ = nullptr;   // ALCdevice
    void* context_ = nullptr;  // ALCcontext
    std::string deviceName_;
    void* pauseDevice_ = nullptr;    // alcDevicePauseSOFT, when the library has it
    void* resumeDevice_ = nullptr;   // alcDeviceResumeSOFT
    std::vector<unsigned> buffers_;  // clip id - 1
    std::unordered_map<VoiceId, unsigned> sources_;
    VoiceId nextVoice_ = 1;
    bool devicePaused_ = false;
    // Without the pause extension: the voices the device pause holds, and the ones told to play
    // while it held them.
    std::unordered_set<VoiceId> held_;
    mutable bool warned_ = false;
};

}  // namespace engine
