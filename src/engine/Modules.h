// The one place that lists the engine's own modules: their component types, their asset
// libraries and the systems every World runs. Adding a service to the engine is one line here.
#pragma once

namespace engine {

class Assets;
class World;

// Registers every engine component type (idempotent).
void RegisterEngineComponents();
// Adds the asset libraries of the engine's services to `assets`.
void InstallAssetLibraries(Assets& assets);
// Adds the systems of the engine's services to a new world.
void InstallWorldSystems(World& world);

}  // namespace engine
