/*
 * Turns voice and clip ids into OpenAL sources and buffers and passes each request on to them.
 * Open makes the device and context that the other calls rely on, and the destructor takes
 * everything down in reverse. Device pauses go through the extension when both of its functions
 * were found. Otherwise held_ lists the voices to start on resume, so calls that stop, pause,
 * destroy or re-clip a voice must also take it off that list.
 */
#include "engine/backend/openal/OpenAlAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

ALCdevice* Device(void* p) {
    return static_cast<ALCdevice*>(p);
}

}  // namespace

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Open(std::string* error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        if (error) *error = "no audio device could be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // The al calls act on the current context, so it must be current before any buffer or source
    // is made. A failure here undoes the earlier steps, the context before its device.
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        if (error) *error = "the audio device gave no context";
        return nullptr;
    }
    std::unique_ptr<OpenAlAudioBackend> b(new OpenAlAudioBackend());
    b->device_ = device;
    b->context_ = context;
    if (const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER)) b->deviceName_ = name;
    if (alcIsExtensionPresent(device, "ALC_SOFT_pause_device") == ALC_TRUE) {
        b->pauseDevice_ = alcGetProcAddress(device, "alcDevicePauseSOFT");
        b->resumeDevice_ = alcGetProcAddress(device, "alcDeviceResumeSOFT");
        // Both functions or neither: SetDevicePaused tests only pauseDevice_, so a lone pause
        // function would lead to a null call on resume.
        if (!b->pauseDevice_ || !b->resumeDevice_) b->pauseDevice_ = b->resumeDevice_ = nullptr;
    }
    return b;
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
    // Sources go before buffers, because OpenAL refuses to delete a buffer that is still attached
    // to a source. The context is then released before it is destroyed, and the device closes
    // last.
    for (auto& [id, source] : sources_) {
        alSourceStop(source);
        alDeleteSources(1, &source);
    }
    if (!buffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
    alcMakeContextCurrent(nullptr);
    if (context_) alcDestroyContext(static_cast<ALCcontext*>(context_));
    if (device_) alcCloseDevice(Device(device_));
}

AudioBackend::ClipId OpenAlAudioBackend::UploadClip(const AudioClip& clip) {
    // OpenAL keeps its own copy of a buffer's samples: the clip's are handed over, not kept
    // twice.
    AudioClip::Pcm16 pcm = clip.TakePcm16();
    // An empty buffer is refused by some drivers; one silent sample plays as nothing.
    if (pcm.empty()) pcm.push_back(0);
    ALuint buffer = 0;
    // OpenAL keeps an error until it is read. Reading here clears an older one, so the check below
    // speaks only for this clip.
    alGetError();
    alGenBuffers(1, &buffer);
    // The size is given in bytes: 100 samples are 200 bytes.
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(ALshort)), clip.SampleRate());
    if (alGetError() != AL_NO_ERROR) {
        Log("Audio: the device refused clip " + clip.Name() + "; it plays as silence");
        if (buffer) alDeleteBuffers(1, &buffer);
        return NONE;
    }
    // Only accepted buffers are stored, so a refused clip uses up no id.
    buffers_.push_back(buffer);
    return static_cast<ClipId>(buffers_.size());
}

AudioBackend::VoiceId OpenAlAudioBackend::CreateVoice() {
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        Log("Audio: the device has no more voices; a sound will be silent");
        return NONE;
    }
    // The game's sounds are not placed in space.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    // Relative to the listener, the origin is the listener's own place, so distance does not
    // change the loudness.
    alSource3f(source, AL_POSITION, 0, 0, 0);
    VoiceId id = nextVoice_++;
    sources_[id] = source;
    return id;
}

// Callers take 0 as a sign to do nothing. NONE gives 0 without a log line, since CreateVoice hands
// it out when the device has run out of voices.
unsigned OpenAlAudioBackend::Source(VoiceId voice) const {
    auto it = sources_.find(voice);
    if (it != sources_.end()) return it->second;
    if (voice != NONE && !warned_) {
        warned_ = true;
        Log("Audio: a voice that does not exist was used; make voices with CreateVoice");
    }
    return 0;
}

void OpenAlAudioBackend::DestroyVoice(VoiceId voice) {
    auto it = sources_.find(voice);
    if (it == sources_.end()) return;
    alSourceStop(it->second);
    alDeleteSources(1, &it->second);
    sources_.erase(it);
    held_.erase(voice);
}

void OpenAlAudioBackend::SetClip(VoiceId voice, ClipId clip) {
    ALuint s = Source(voice);
    if (!s) return;
    // OpenAL does not let a playing source change its buffer, so it is stopped first.
    alSourceStop(s);
    held_.erase(voice);
    // An unset or unknown clip gives buffer 0, which detaches whatever the source had.
    const ALuint buffer = clip != NONE && clip <= buffers_.size() ? buffers_[clip - 1] : 0;
    alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
    alSourceRewind(s);
}

void OpenAlAudioBackend::SetGain(VoiceId voice, float gain) {
    if (ALuint s = Source(voice)) alSourcef(s, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
}

void OpenAlAudioBackend::SetPitch(VoiceId voice, float pitch) {
    // OpenAL refuses a pitch of 0 or less.
    if (ALuint s = Source(voice)) alSourcef(s, AL_PITCH, std::max(pitch, 0.01f));
}

void OpenAlAudioBackend::SetLoop(VoiceId voice, bool loop) {
    if (ALuint s = Source(voice)) alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlAudioBackend::Play(VoiceId voice) {
    ALuint s = Source(voice);
    if (!s) return;
    // With the extension the paused device itself keeps a started source quiet, so only the
    // fallback has to put the start off.
    if (devicePaused_ && !pauseDevice_) {
        held_.insert(voice);  // starts when the device goes on
        return;
    }
    alSourcePlay(s);
}

void OpenAlAudioBackend::Stop(VoiceId voice) {
    ALuint s = Source(voice);
    if (!s) return;
    // A voice left in held_ would start again when the device resumes.
    held_.erase(voice);
    alSourceStop(s);
    alSourceRewind(s);
}

void OpenAlAudioBackend::Pause(VoiceId voice) {
    ALuint s = Source(voice);
    if (!s) return;
    held_.erase(voice);
    alSourcePause(s);
}

void OpenAlAudioBackend::SetOffset(VoiceId voice, double seconds) {
    if (ALuint s = Source(voice))
        alSourcef(s, AL_SEC_OFFSET, static_cast<ALfloat>(std::max(seconds, 0.0)));
}

double OpenAlAudioBackend::Offset(VoiceId voice) const {
    ALuint s = Source(voice);
    if (!s) return 0;
    ALfloat at = 0;
    alGetSourcef(s, AL_SEC_OFFSET, &at);
    return at;
}

VoiceState OpenAlAudioBackend::State(VoiceId voice) const {
    ALuint s = Source(voice);
    if (!s) return VoiceState::Stopped;
    // The source behind a held voice is paused or not yet started. Reporting that would make the
    // game see a sound as paused or over when only the device is waiting.
    if (held_.count(voice)) return VoiceState::Playing;
    ALint state = AL_STOPPED;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    switch (state) {
        case AL_PLAYING:
            return VoiceState::Playing;
        case AL_PAUSED:
            return VoiceState::Paused;
        // A source that was never played or was rewound is in the initial state, which counts as
        // stopped too.
        default:
            return VoiceState::Stopped;
    }
}

void OpenAlAudioBackend::SetMasterGain(float gain) {
    alListenerf(AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
}

void OpenAlAudioBackend::SetDevicePaused(bool paused) {
    if (paused == devicePaused_) return;
    devicePaused_ = paused;
    if (pauseDevice_) {
        auto call = reinterpret_cast<LPALCDEVICEPAUSESOFT>(paused ? pauseDevice_ : resumeDevice_);
        call(Device(device_));
        return;
    }
    if (paused) {
        for (auto& [id, source] : sources_) {
            ALint state = AL_STOPPED;
            alGetSourcei(source, AL_SOURCE_STATE, &state);
            // Only playing sources are held, so a voice the game paused itself stays paused after
            // the resume.
            if (state == AL_PLAYING) {
                alSourcePause(source);
                held_.insert(id);
            }
        }
        return;
    }
    // Playing a paused source continues from its position, while one queued by Play during the
    // pause starts now.
    for (VoiceId id : held_)
        if (auto it = sources_.find(id); it != sources_.end()) alSourcePlay(it->second);
    held_.clear();
}

}  // namespace engine
