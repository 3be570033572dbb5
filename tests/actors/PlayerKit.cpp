/*
 * Builds one asset set on the first call and returns that same set afterwards: the game's own
 * assets, then the stage's templates, then its scenes, whose loading is handed those templates.
 */
#include "actors/PlayerKit.h"

#include "app/GameRegistry.h"
#include "support/TestWorld.h"

namespace player_kit {

const engine::Assets& StageAssets() {
    static engine::Assets* assets = [] {
        game::RegisterGameComponents();
        auto* a = new engine::Assets();
        a->Load(engine::Assets::DefaultRoot());
        engine::LoadContext ctx;
        ctx.assets = a;
        a->templates.LoadDirectory(testing_support::TestDataPath("player/templates"), ctx);
        a->scenes.LoadDirectory(testing_support::TestDataPath("player/scenes"), a->templates, ctx);
        return a;
    }();
    return *assets;
}

}  // namespace player_kit
