#include "app/GameRegistry.h"

#include "engine/Modules.h"

namespace game {

void RegisterGameComponents() {
    engine::RegisterEngineComponents();
    static bool done = false;
    if (done) return;
    done = true;
}

}  // namespace game
