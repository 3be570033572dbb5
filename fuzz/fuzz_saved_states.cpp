// Any bytes as the saved state the floor hands back to an object it rebuilds: the first byte
// picks one of the game's templates that keep state, the rest is its key/value pairs (split at
// NUL bytes, key then value). The object takes what it can use, logs what it cannot, plays a
// frame with it, and what it then saves loads again.
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "board/StateLoadable.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace {

struct Game {
    engine::Assets assets;
    std::vector<std::string> keepers;  // templates with a component that keeps state
};

Game& TheGame() {
    static Game* game = [] {
        fuzz::ScratchFolder();
        auto* g = new Game();
        g->assets.Load(VESPER_ASSET_DIR);
        engine::World world(g->assets);
        for (const std::string& name : g->assets.templates.Names()) {
            engine::GameObject* o = world.Instantiate(name);
            if (o && !o->GetComponents<game::StateLoadable>().empty()) g->keepers.push_back(name);
        }
        if (g->keepers.empty()) std::abort();
        return g;
    }();
    return *game;
}

game::States Apply(engine::World& world, const std::string& name, const game::States& states) {
    engine::GameObject* o = world.Instantiate(name);
    for (game::StateLoadable* s : o->GetComponents<game::StateLoadable>()) s->LoadState(states);
    world.StepFrames(1);
    game::States saved;
    for (game::StateLoadable* s : o->GetComponents<game::StateLoadable>())
        for (auto& [k, v] : s->SaveState()) saved[k] = v;
    return saved;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Game& game = TheGame();
    if (size == 0) return 0;
    const std::string& name = game.keepers[data[0] % game.keepers.size()];
    std::vector<std::string> pieces(1);
    for (char c : fuzz::AsText(data + 1, size - 1)) {
        if (c == '\0')
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    game::States states;
    for (std::size_t i = 0; i + 1 < pieces.size(); i += 2) states[pieces[i]] = pieces[i + 1];
    engine::World world(game.assets);
    const game::States saved = Apply(world, name, states);
    engine::World again(game.assets);
    Apply(again, name, saved);
    return 0;
}
