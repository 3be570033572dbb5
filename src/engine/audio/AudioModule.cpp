// The audio service of the engine: the AudioSource component, the sound library synthesised
// from recipes, and the world system that drives the sound device.
#include "engine/Assets.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundLibrary.h"

namespace engine {

// Called three times: with neither argument to register component types, with `assets` to add
// asset libraries, with `world` to add the world's systems.
void RegisterAudioModule(Assets* assets, World* world) {
    if (!assets && !world) {
        ComponentRegistry::Get()
            .Register<AudioSource>("AudioSource")
            .Field("clip", &AudioSource::clip)
            .Field("volume", &AudioSource::volume)
            .Field("pitch", &AudioSource::pitch)
            .Field("loop", &AudioSource::loop)
            .Field("music", &AudioSource::music)
            .Field("playOnAwake", &AudioSource::playOnAwake)
            .Field("mute", &AudioSource::mute)
            .Op("Play", &AudioSource::Play)
            .Op("Stop", &AudioSource::Stop)
            .Op("Pause", &AudioSource::Pause)
            .Op("UnPause", &AudioSource::UnPause);
    }
    if (assets) assets->AddLibrary<SoundLibrary>();
    if (world) world->AddSystem<AudioSystem>(*world, AudioSystem::MakeBackend());
}

}  // namespace engine
