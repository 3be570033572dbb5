#include "engine/Modules.h"

#include "engine/Assets.h"
#include "engine/World.h"

namespace engine {

void RegisterEngineComponents() {
    static bool done = false;
    if (done) return;
    done = true;
}

void InstallAssetLibraries(Assets& /*assets*/) {}

void InstallWorldSystems(World& /*world*/) {}

}  // namespace engine
