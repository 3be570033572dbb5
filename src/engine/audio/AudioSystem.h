// The world's sound service: owns the device backend, hands clips to it once each, moves the
// clocks of the null device on with game time after Update, and keeps a log of what started
// playing so tests (and a debug overlay) can see what was heard. Master volume and a global
// pause (for when the window loses focus) live here.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/World.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace engine {

class AudioSource;

// One sound that started: by Play or by PlayOneShot.
struct PlayEvent {
    std::string object;  // name of the source's object
    std::string clip;
    float volume = 1;  // the source's volume (times the one-shot's scale)
    float pitch = 1;
    bool oneShot = false;
    std::uint64_t frame = 0;  // World::time.frameCount when it started
};

class AudioSystem : public System {
public:
    using BackendFactory = std::function<std::unique_ptr<AudioBackend>()>;
    // The backend for worlds made from now on. The app sets the device's; by default (and in
    // tests) every world gets a NullAudioBackend.
    static void SetBackendFactory(BackendFactory factory);
    static std::unique_ptr<AudioBackend> MakeBackend();

    // Entries the play log keeps; older ones drop off so a long session does not grow it.
    static constexpr std::size_t LOG_LIMIT = 1024;

    AudioSystem(World& world, std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    AudioBackend& Backend() const { return *backend_; }
    void AfterUpdate(float dt) override;

    float MasterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume);
    // The player's two volume settings, 0..1: one scales the sources marked as music, the other
    // every other source. Applied to playing sounds from the next frame.
    float MusicVolume() const { return musicVolume_; }
    float EffectsVolume() const { return effectsVolume_; }
    void SetMusicVolume(float volume);
    void SetEffectsVolume(float volume);
    // Every sound holds while anyone holds them: the window away (SetPaused) or a pause screen
    // (Hold with itself as the holder). One letting go does not free the sound another holds.
    bool IsPaused() const { return !holders_.empty(); }
    void SetPaused(bool paused) { Hold(this, paused); }
    void Hold(const void* holder, bool held);

    const std::deque<PlayEvent>& PlayLog() const { return log_; }
    void ClearPlayLog() { log_.clear(); }
    // Events of the last frame stepped (or since, for plays between frames).
    std::vector<PlayEvent> PlaysThisFrame() const;
    int CountPlays(std::string_view clip) const;

    // --- for AudioSource ---
    AudioBackend::ClipId Upload(const std::shared_ptr<const AudioClip>& clip);
    void Track(AudioSource* source);
    void Untrack(AudioSource* source);
    void NotePlay(PlayEvent event);
    std::uint64_t Frame() const { return world_.time.frameCount; }
    World& GetWorld() const { return world_; }

private:
    struct Uploaded {
        std::shared_ptr<const AudioClip> clip;  // kept alive while the device holds it
        AudioBackend::ClipId id;
    };
    World& world_;
    std::unique_ptr<AudioBackend> backend_;
    std::unordered_map<const AudioClip*, Uploaded> uploaded_;
    std::vector<AudioSource*> sources_;
    std::deque<PlayEvent> log_;
    float masterVolume_ = 1;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    std::vector<const void*> holders_;
};

}  // namespace engine
