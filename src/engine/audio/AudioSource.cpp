/*
 * Plays one main sound and a list of overlapping one-shots through voices of the world's sound
 * device. Awake finds the audio system and lists the source with it; before that and after
 * OnDestroy, system_ is null and no voice can be reached. Play binds the clip to a voice kept for
 * reuse, while PlayOneShot makes a voice for a single sound, which Reap destroys once it has
 * stopped. Sync carries changed fields such as volume and pitch to existing voices. Sync and Reap
 * use system_ unchecked, so they need a source that Awake has connected.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundLibrary.h"

namespace engine {
namespace {
std::string Show(double x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", x);
    return buf;
}
}  // namespace

// Covers a source that goes away without OnDestroy having run. OnDestroy nulls system_, so after
// it this returns at once and no voice is destroyed twice.
AudioSource::~AudioSource() {
    if (!system_) return;
    AudioBackend& b = system_->Backend();
    if (voice_ != AudioBackend::NONE) b.DestroyVoice(voice_);
    for (auto& s : oneShots_) b.DestroyVoice(s.voice);
    system_->Untrack(this);
}

void AudioSource::Awake() {
    system_ = GetWorld().GetSystem<AudioSystem>();
    if (system_) system_->Track(this);
}

void AudioSource::OnEnable() {
    // Runs at each enabling, not just the first: as OnDisable stops everything, a source hidden
    // and shown again starts its clip from the beginning.
    if (playOnAwake && !clip.Empty()) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    if (!system_) return;
    AudioBackend& b = system_->Backend();
    if (voice_ != AudioBackend::NONE) b.DestroyVoice(voice_);
    for (auto& s : oneShots_) b.DestroyVoice(s.voice);
    voice_ = AudioBackend::NONE;
    oneShots_.clear();
    bound_.reset();
    system_->Untrack(this);
    system_ = nullptr;
}

bool AudioSource::CanPlay(const char* operation) const {
    std::string where = std::string("AudioSource.") + operation + " on " + gameObject().name;
    if (!IsActiveAndEnabled()) {
        Log(where + ": the source is hidden or disabled; show and enable it first");
        return false;
    }
    if (!system_) {
        Log(where + ": this world has no AudioSystem; nothing can play");
        return false;
    }
    return true;
}

// Writes the clip it finds into the caller's ref, so a `clip` field set by name is looked up once
// and later plays take the early return. A failed lookup leaves the ref unresolved and is tried
// again next time.
bool AudioSource::Resolve(AudioClipRef& ref, const char* operation) const {
    if (ref.clip) return true;
    std::string where = std::string("AudioSource.") + operation + " on " + gameObject().name;
    if (ref.name.empty()) {
        Log(where + ": no clip; set one first");
        return false;
    }
    const SoundLibrary* sounds = GetWorld().GetAssets().Library<SoundLibrary>();
    if (sounds) ref.clip = sounds->Find(ref.name);
    if (!ref.clip) Log(where + ": no sound named " + ref.name + "; check the sounds folder");
    return ref.clip != nullptr;
}

float AudioSource::Gain(float scale) const {
    if (mute) return 0;
    const float setting =
        system_ ? (music ? system_->MusicVolume() : system_->EffectsVolume()) : 1.0f;
    return std::clamp(volume.Clamped() * scale * setting, 0.0f, 1.0f);
}

float AudioSource::EffectivePitch() const {
    return pitch.Clamped();
}

// The voice counts only while it holds the clip the field refers to, playing or paused. Once the
// field is reassigned this is false, so Time and SetTime turn to pendingStart_ rather than the old
// sound's position.
bool AudioSource::MainActive() const {
    return system_ && voice_ != AudioBackend::NONE && bound_ && bound_ == clip.clip &&
           system_->Backend().State(voice_) != VoiceState::Stopped;
}

void AudioSource::Play() {
    if (!CanPlay("Play") || !Resolve(clip, "Play")) return;
    AudioBackend& b = system_->Backend();
    if (voice_ == AudioBackend::NONE) voice_ = b.CreateVoice();
    // bound_ is the clip last given to the voice, so playing the same sound again needs no upload
    // and no SetClip.
    if (bound_ != clip.clip) {
        b.SetClip(voice_, system_->Upload(clip.clip));
        bound_ = clip.clip;
    }
    b.SetGain(voice_, Gain());
    b.SetPitch(voice_, EffectivePitch());
    b.SetLoop(voice_, loop);
    // Stop rewinds, which makes Play restart a sound that is already playing or paused. It has to
    // come before SetOffset, or it would undo the offset. A pending start of 2.5 is used for this
    // one play; the next starts at 0.
    b.Stop(voice_);
    if (pendingStart_ > 0) b.SetOffset(voice_, pendingStart_);
    pendingStart_ = 0;
    b.Play(voice_);
    system_->NotePlay({gameObject().name, clip.clip->Name(), volume.Clamped(), EffectivePitch(),
                       false, system_->Frame()});
    TraceStart(clip.clip->Name());
}

void AudioSource::Stop() {
    pendingStart_ = 0;
    if (!system_) return;
    AudioBackend& b = system_->Backend();
    if (voice_ != AudioBackend::NONE) b.Stop(voice_);
    // One-shot voices are destroyed rather than kept, since each later shot makes its own; the
    // main voice stays for the next Play.
    for (auto& s : oneShots_) b.DestroyVoice(s.voice);
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (!system_) return;
    AudioBackend& b = system_->Backend();
    if (voice_ != AudioBackend::NONE) b.Pause(voice_);
    for (auto& s : oneShots_) b.Pause(s.voice);
}

void AudioSource::UnPause() {
    if (!system_) return;
    AudioBackend& b = system_->Backend();
    // The backend's Play would start a stopped voice from the beginning, so only voices that are
    // paused are resumed.
    if (voice_ != AudioBackend::NONE && b.State(voice_) == VoiceState::Paused) b.Play(voice_);
    for (auto& s : oneShots_)
        if (b.State(s.voice) == VoiceState::Paused) b.Play(s.voice);
}

void AudioSource::PlayOneShot(const AudioClipRef& shot, float volumeScale) {
    if (!CanPlay("PlayOneShot")) return;
    // Resolve writes into the ref, and the caller's is const, so it works on a copy.
    AudioClipRef ref = shot;
    if (!Resolve(ref, "PlayOneShot")) return;
    // Written as a negation so that NaN, which fails every such comparison, is turned away along
    // with negative scales.
    if (!(volumeScale >= 0)) {
        Log("AudioSource.PlayOneShot on " + gameObject().name + ": volume scale " +
            Show(volumeScale) + " is below 0; give 0 or more");
        return;
    }
    AudioBackend& b = system_->Backend();
    std::uint64_t frame = system_->Frame();
    // A repeat within the frame keeps the larger scale: 0.4 then 0.7 leaves one voice at 0.7. It
    // returns before NotePlay and TraceStart, so the pair is recorded as one play.
    for (auto& s : oneShots_) {
        if (s.clip == ref.clip && s.frame == frame) {
            // Two of the same sound in one frame would only sound louder and phasey.
            s.scale = std::max(s.scale, volumeScale);
            b.SetGain(s.voice, Gain(s.scale));
            return;
        }
    }
    // New shots are appended, so the front is the oldest; at the limit it is cut off, even if
    // still sounding, to make room.
    if (oneShots_.size() >= MAX_ONE_SHOTS) {
        b.DestroyVoice(oneShots_.front().voice);
        oneShots_.erase(oneShots_.begin());
    }
    AudioBackend::VoiceId v = b.CreateVoice();
    b.SetClip(v, system_->Upload(ref.clip));
    b.SetGain(v, Gain(volumeScale));
    b.SetPitch(v, EffectivePitch());
    b.SetLoop(v, false);
    b.Play(v);
    // The scale is kept so that Sync can work out the gain again when the volume or a setting
    // changes, and the frame so that a repeat can be recognised.
    oneShots_.push_back({v, ref.clip, volumeScale, frame});
    system_->NotePlay({gameObject().name, ref.clip->Name(), volume.Clamped() * volumeScale,
                       EffectivePitch(), true, frame});
    TraceStart(ref.clip->Name());
}

void AudioSource::TraceStart(const std::string& clipName) const {
    if (!trace::Enabled()) return;
    trace::Emit(
        "sound",
        Json{{"clip", clipName},
             {"source", trace::ObjectName(traceName.empty() ? gameObject().name : traceName)}});
}

bool AudioSource::IsPlaying() const {
    if (!system_) return false;
    const AudioBackend& b = system_->Backend();
    if (MainActive() && b.IsPlaying(voice_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [&](const OneShot& s) { return b.IsPlaying(s.voice); });
}

double AudioSource::Time() const {
    return MainActive() ? system_->Backend().Offset(voice_) : pendingStart_;
}

void AudioSource::SetTime(double seconds) {
    if (!Resolve(clip, "SetTime")) return;
    double length = clip.clip->Length();
    if (!(seconds >= 0 && seconds < length)) {
        Log("AudioSource.SetTime on " + gameObject().name + ": " + Show(seconds) +
            " s is outside " + clip.clip->Name() + " (0 to " + Show(length) +
            " s); give a time inside the clip");
        // std::clamp would let NaN through, so NaN becomes 0 first; a time of -1 becomes 0 as
        // well.
        seconds = std::isnan(seconds) ? 0 : std::clamp(seconds, 0.0, std::max(0.0, length));
    }
    // With no main sound under way, the time waits in pendingStart_ for the next Play; Stop or a
    // change of clip drops it.
    if (MainActive())
        system_->Backend().SetOffset(voice_, seconds);
    else
        pendingStart_ = seconds;
}

void AudioSource::SetClip(AudioClipRef newClip) {
    // Setting an equal ref leaves a playing sound and any pending start time alone.
    if (newClip == clip) return;
    if (system_ && voice_ != AudioBackend::NONE) system_->Backend().Stop(voice_);
    pendingStart_ = 0;
    clip = std::move(newClip);
}

void AudioSource::Sync() {
    // The last bad value is remembered, so a steady volume of 1.5 logs once and not at every call,
    // while a change to 2 logs again.
    if (!volume.InRange() && volume.value != warnedVolume_) {
        warnedVolume_ = volume.value;
        Log("AudioSource on " + gameObject().name + ": volume " + Show(volume.value) +
            " is outside 0..1; it plays at " + Show(volume.Clamped()));
    }
    if (!pitch.InRange() && pitch.value != warnedPitch_) {
        warnedPitch_ = pitch.value;
        Log("AudioSource on " + gameObject().name + ": pitch " + Show(pitch.value) +
            " is outside " + Show(MIN_PITCH) + ".." + Show(MAX_PITCH) + "; it plays at " +
            Show(pitch.Clamped()));
    }
    AudioBackend& b = system_->Backend();
    if (voice_ != AudioBackend::NONE) {
        // A clip swapped by assigning the field stops the old one, as SetClip does.
        if (bound_ != clip.clip && b.State(voice_) != VoiceState::Stopped) b.Stop(voice_);
        b.SetGain(voice_, Gain());
        b.SetPitch(voice_, EffectivePitch());
        b.SetLoop(voice_, loop);
    }
    for (auto& s : oneShots_) {
        b.SetGain(s.voice, Gain(s.scale));
        b.SetPitch(s.voice, EffectivePitch());
    }
}

// A paused one-shot is kept so that UnPause can go on with it. The voice is destroyed inside the
// test because its id is lost once the entry is erased. The main voice is left alone, ready for
// another Play.
void AudioSource::Reap() {
    AudioBackend& b = system_->Backend();
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [&](const OneShot& s) {
                                       if (b.State(s.voice) != VoiceState::Stopped) return false;
                                       b.DestroyVoice(s.voice);
                                       return true;
                                   }),
                    oneShots_.end());
}

}  // namespace engine
