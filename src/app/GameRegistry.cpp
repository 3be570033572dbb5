#include "app/GameRegistry.h"

#include "engine/Modules.h"

namespace game {

void RegisterFlowComponents();
void RegisterBoardComponents();

void RegisterGameComponents() {
    engine::RegisterEngineComponents();
    static bool done = false;
    if (done) return;
    done = true;
    RegisterFlowComponents();
    RegisterBoardComponents();
}

}  // namespace game
