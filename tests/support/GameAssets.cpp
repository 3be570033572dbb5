/*
 * The first call registers the game's component types, then loads the default asset root; later
 * calls reuse that object.
 */
#include "support/GameAssets.h"

#include "app/GameRegistry.h"

namespace testing_support {

const engine::Assets& GameAssets() {
    static engine::Assets* assets = [] {
        game::RegisterGameComponents();
        auto* a = new engine::Assets();
        a->Load(engine::Assets::DefaultRoot());
        return a;
    }();
    return *assets;
}

}  // namespace testing_support
