/*
 * Voices are records in a map and clips are name and length entries in a vector. The control calls
 * only edit a voice's record; Advance is where time passes, and it moves just the voices marked as
 * playing. A call with an unknown voice id changes nothing, and reading one gives stopped or 0.
 */
#include "engine/backend/null/NullAudio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

AudioBackend::ClipId NullAudioBackend::UploadClip(const AudioClip& clip) {
    // Only the length is needed to keep time, so no samples are made here.
    clips_.push_back({clip.Name(), clip.Length()});
    // The size after the push is the id: the first clip gets 1 and sits at index 0, and LengthOf
    // takes the 1 off again.
    return static_cast<ClipId>(clips_.size());
}

AudioBackend::VoiceId NullAudioBackend::CreateVoice() {
    VoiceId id = nextVoice_++;
    voices_[id] = Voice{};
    return id;
}

void NullAudioBackend::DestroyVoice(VoiceId voice) {
    voices_.erase(voice);
}

NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId id) {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

// An unset or unknown clip counts as 0 seconds long, so Play does not start it. The range is
// tested before the index is used.
double NullAudioBackend::LengthOf(const Voice& v) const {
    return v.clip == NONE || v.clip > clips_.size() ? 0 : clips_[v.clip - 1].length;
}

void NullAudioBackend::SetClip(VoiceId voice, ClipId clip) {
    if (Voice* v = Find(voice)) {
        // The new clip waits at its start, while gain, pitch and looping stay with the voice.
        v->clip = clip;
        v->state = VoiceState::Stopped;
        v->offset = 0;
    }
}

void NullAudioBackend::SetGain(VoiceId voice, float gain) {
    if (Voice* v = Find(voice)) v->gain = gain;
}

void NullAudioBackend::SetPitch(VoiceId voice, float pitch) {
    if (Voice* v = Find(voice)) v->pitch = pitch;
}

void NullAudioBackend::SetLoop(VoiceId voice, bool loop) {
    if (Voice* v = Find(voice)) v->loop = loop;
}

void NullAudioBackend::Play(VoiceId voice) {
    Voice* v = Find(voice);
    // The offset is left alone, so a paused voice goes on from where it was held.
    if (!v || v->clip == NONE) return;
    // An empty clip is over as soon as it starts.
    v->state = LengthOf(*v) > 0 ? VoiceState::Playing : VoiceState::Stopped;
}

void NullAudioBackend::Stop(VoiceId voice) {
    if (Voice* v = Find(voice)) {
        v->state = VoiceState::Stopped;
        v->offset = 0;
    }
}

void NullAudioBackend::Pause(VoiceId voice) {
    if (Voice* v = Find(voice); v && v->state == VoiceState::Playing) v->state = VoiceState::Paused;
}

void NullAudioBackend::SetOffset(VoiceId voice, double seconds) {
    // Set the clip first: without one the length is 0 and every offset is clamped to 0.
    if (Voice* v = Find(voice)) v->offset = std::clamp(seconds, 0.0, LengthOf(*v));
}

double NullAudioBackend::Offset(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->offset : 0;
}

VoiceState NullAudioBackend::State(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->state : VoiceState::Stopped;
}

float NullAudioBackend::Gain(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->gain : 0;
}

float NullAudioBackend::Pitch(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->pitch : 0;
}

void NullAudioBackend::Advance(double gameSeconds) {
    if (devicePaused_ || gameSeconds <= 0) return;
    for (auto& [id, v] : voices_) {
        if (v.state != VoiceState::Playing) continue;
        double length = LengthOf(v);
        v.offset += gameSeconds * v.pitch;
        if (v.offset < length) continue;
        if (v.loop && length > 0) {
            // A long step can pass the end more than once, so the remainder is taken: in a clip of
            // 2 seconds, an offset of 5 becomes 1.
            v.offset = std::fmod(v.offset, length);
        } else {
            v.state = VoiceState::Stopped;
            v.offset = 0;
        }
    }
}

}  // namespace engine
