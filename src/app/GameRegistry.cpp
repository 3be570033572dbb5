/*
 * Runs the engine's registration on every call, but the game's own component groups once per
 * process.
 */
#include "app/GameRegistry.h"

#include "engine/Modules.h"

namespace game {

void RegisterFlowComponents();
void RegisterActorComponents();
void RegisterEffectComponents();
void RegisterBoardComponents();
void RegisterFurnitureComponents();
void RegisterGhostComponents();
void RegisterStoryComponents();

void RegisterGameComponents() {
    engine::RegisterEngineComponents();
    // Later calls, such as one from each HeadlessGame made, stop here, so no group registers
    // twice.
    static bool done = false;
    if (done) return;
    done = true;
    RegisterFlowComponents();
    RegisterActorComponents();
    RegisterEffectComponents();
    RegisterBoardComponents();
    RegisterFurnitureComponents();
    RegisterGhostComponents();
    RegisterStoryComponents();
}

}  // namespace game
