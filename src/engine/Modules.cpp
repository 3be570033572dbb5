#include "engine/Modules.h"

#include "engine/Assets.h"
#include "engine/World.h"

// Each service of the engine lives in its own folder and says here what it brings.
namespace engine {
void RegisterPhysicsModule();
void RegisterAnimationModule(Assets* assets, World* world);
void RegisterAudioModule(Assets* assets, World* world);
void RegisterRenderModule(Assets* assets, World* world);
void RegisterUiModule(Assets* assets, World* world);
void RegisterInputModule(World* world);
void InstallPhysicsSystems(World& world);

void RegisterEngineComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterPhysicsModule();
    RegisterAnimationModule(nullptr, nullptr);
    RegisterAudioModule(nullptr, nullptr);
    RegisterRenderModule(nullptr, nullptr);
    RegisterUiModule(nullptr, nullptr);
}

void InstallAssetLibraries(Assets& assets) {
    RegisterAnimationModule(&assets, nullptr);
    RegisterAudioModule(&assets, nullptr);
    RegisterRenderModule(&assets, nullptr);
    RegisterUiModule(&assets, nullptr);
}

void InstallWorldSystems(World& world) {
    // Input first: it is gathered at the start of the frame and everything else reads it.
    RegisterInputModule(&world);
    InstallPhysicsSystems(world);
    RegisterAnimationModule(nullptr, &world);
    RegisterAudioModule(nullptr, &world);
    RegisterUiModule(nullptr, &world);
    // Drawing last: it records what the frame ends with.
    RegisterRenderModule(nullptr, &world);
}

}  // namespace engine
