/*
 * Keeps one frame's sound in step across the world's sources and the device. Sources register
 * through Track, get device clip ids from Upload and report starts to NotePlay. AfterUpdate then
 * pushes their settings, moves the device on and collects finished one-shots. Master volume and
 * pause go straight to the backend, while music and effects volume are only stored here.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/backend/null/NullAudio.h"

namespace engine {
namespace {
// A function-local static is built on first use, so a factory can be set during static
// initialisation too.
AudioSystem::BackendFactory& Factory() {
    static AudioSystem::BackendFactory factory;
    return factory;
}
}  // namespace

void AudioSystem::SetBackendFactory(BackendFactory factory) {
    Factory() = std::move(factory);
}

std::unique_ptr<AudioBackend> AudioSystem::MakeBackend() {
    // An unset factory, or one that returns null, ends in the null device, so callers always get a
    // backend.
    if (Factory())
        if (auto backend = Factory()()) return backend;
    return std::make_unique<NullAudioBackend>();
}

AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioBackend> backend)
    : world_(world),
      backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {}

AudioSystem::~AudioSystem() {
    // Sources normally leave with their objects first; any left over must not call back here.
    for (AudioSource* s : sources_) s->system_ = nullptr;
}

void AudioSystem::AfterUpdate(float dt) {
    // Settings go out before the device advances, and Reap follows so it sees voices that ended in
    // this step. Neither call may Track or Untrack, which would invalidate these loops.
    for (AudioSource* s : sources_) s->Sync();
    backend_->Advance(dt);
    for (AudioSource* s : sources_) s->Reap();
}

void AudioSystem::SetMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
}
void AudioSystem::SetEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->SetMasterGain(masterVolume_);
}

// Holders are told apart by address and do not stack: holding twice still needs one release. The
// device hears only of the first arrival and the last departure.
void AudioSystem::Hold(const void* holder, bool held) {
    const bool was = IsPaused();
    auto it = std::find(holders_.begin(), holders_.end(), holder);
    if (held && it == holders_.end()) holders_.push_back(holder);
    if (!held && it != holders_.end()) holders_.erase(it);
    if (IsPaused() != was) backend_->SetDevicePaused(IsPaused());
}

std::vector<PlayEvent> AudioSystem::PlaysThisFrame() const {
    std::vector<PlayEvent> out;
    for (const auto& e : log_)
        if (e.frame == Frame()) out.push_back(e);
    return out;
}

int AudioSystem::CountPlays(std::string_view clip) const {
    // Counts only what the log still holds, so the result never exceeds LOG_LIMIT.
    return static_cast<int>(std::count_if(log_.begin(), log_.end(),
                                          [&](const PlayEvent& e) { return e.clip == clip; }));
}

AudioBackend::ClipId AudioSystem::Upload(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip) return AudioBackend::NONE;
    // The address is a sound key because the entry shares ownership, so no other clip can reuse
    // it.
    auto it = uploaded_.find(clip.get());
    if (it != uploaded_.end()) return it->second.id;
    AudioBackend::ClipId id = backend_->UploadClip(*clip);
    uploaded_.emplace(clip.get(), Uploaded{clip, id});
    return id;
}

void AudioSystem::Track(AudioSource* source) {
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
        sources_.push_back(source);
}

void AudioSystem::Untrack(AudioSource* source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void AudioSystem::NotePlay(PlayEvent event) {
    log_.push_back(std::move(event));
    while (log_.size() > LOG_LIMIT) log_.pop_front();
}

}  // namespace engine
