// What a floor start and a room change cost: the floor generator's SetupScene (seeds, the first
// room built, the player made, the room shown) and walking through a door (the next room built
// and shown, the old one saved and taken down, the frame that removes it).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/GameRegistry.h"
#include "board/BoardManager.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "flow/GameManager.h"

namespace {

const engine::Assets& GameAssets() {
    static engine::Assets* assets = [] {
        game::RegisterGameComponents();
        engine::SetLogEcho(false);
        auto* a = new engine::Assets();
        a->Load(engine::Assets::DefaultRoot());
        return a;
    }();
    return *assets;
}

// A world with the floor scene loaded the way the game loads it.
struct Floor {
    explicit Floor(bool freeGame) {
        game::GameManager::instance = nullptr;
        world = std::make_unique<engine::World>(GameAssets());
        world->AddFieldOverride("GameManager.GameSeed=\"bench\"", nullptr);
        if (freeGame) world->AddFieldOverride("GameManager.isFreeGame=true", nullptr);
        world->LoadSceneNow("floor");
        gm = game::GameManager::instance;
        board = gm->gameObject().GetComponent<game::BoardManager>();
    }
    ~Floor() {
        world.reset();
        game::GameManager::instance = nullptr;
    }
    // Takes the floor's objects down, as a scene reload would, and flushes them.
    void Clear() {
        board->DestroyScreen(board->current_screen_start);
        if (engine::GameObject* mark = world->FindWithTag("Player")) world->Destroy(mark);
        if (board->ghostFollower) world->Destroy(board->ghostFollower.Get());
        world->Step(world->frameTime);
    }
    std::unique_ptr<engine::World> world;
    game::GameManager* gm = nullptr;
    game::BoardManager* board = nullptr;
};

void BM_SetupScene(benchmark::State& state) {
    Floor f(state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        f.Clear();
        state.ResumeTiming();
        f.board->SetupScene(1);
    }
    state.SetLabel(state.range(0) ? "free game" : "story");
}
BENCHMARK(BM_SetupScene)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Leaves the starting hallway of the free game through its bottom door into a room that is
// built for the occasion.
void BM_RoomChangeIntoANewRoom(benchmark::State& state) {
    Floor f(true);
    for (auto _ : state) {
        state.PauseTiming();
        f.Clear();
        f.board->SetupScene(1);
        const engine::Vec2 door =
            f.board->GetDoorPosition(f.board->current_screen_start, "BotDoor");
        state.ResumeTiming();
        f.gm->ChangeRoomBotDoor(door);
        f.world->Step(f.world->frameTime);
    }
}
BENCHMARK(BM_RoomChangeIntoANewRoom)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Walks back and forth between two built rooms: shown from the saved grid, taken down again.
void BM_RoomChangeIntoABuiltRoom(benchmark::State& state) {
    Floor f(true);
    const engine::Vec2 down = f.board->GetDoorPosition(f.board->current_screen_start, "BotDoor");
    f.gm->ChangeRoomBotDoor(down);
    f.world->Step(f.world->frameTime);
    bool below = true;
    for (auto _ : state) {
        const char* key = below ? "TopDoor" : "BotDoor";
        const engine::Vec2 door = f.board->GetDoorPosition(f.board->current_screen_start, key);
        if (below)
            f.gm->ChangeRoomTopDoor(door);
        else
            f.gm->ChangeRoomBotDoor(door);
        f.world->Step(f.world->frameTime);
        below = !below;
    }
}
BENCHMARK(BM_RoomChangeIntoABuiltRoom)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
