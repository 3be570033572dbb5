// What one tile step of a mover costs in a furnished room: the three line casts, the body's
// velocity, the arrival routine over the frames it takes, and the frames' physics.
#include <benchmark/benchmark.h>

#include "actors/MovingObject.h"
#include "app/GameRegistry.h"
#include "engine/Assets.h"
#include "engine/World.h"
#include "engine/physics/Physics2D.h"

namespace {

class Walker : public game::MovingObject {
public:
    int bumps = 0;
    void OnCantMove(engine::GameObject*) override { ++bumps; }
};

const engine::Assets& GameAssets() {
    static engine::Assets* assets = [] {
        game::RegisterGameComponents();
        auto* a = new engine::Assets();
        a->Load(engine::Assets::DefaultRoot());
        return a;
    }();
    return *assets;
}

engine::GameObject* Solid(engine::World& world, float x, float y, const char* layer) {
    engine::GameObject* o = world.CreateObject("Solid");
    o->SetPosition({x, y});
    o->layer = engine::LayerMask::NameToLayer(layer);
    o->AddComponent<engine::BoxCollider2D>();
    return o;
}

void BM_MoverStep(benchmark::State& state) {
    engine::World world(GameAssets());
    // A 6 x 8 cell: walls around, floor triggers inside, furniture along the top, a ghost.
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 8; ++y) {
            bool edge = x == 0 || y == 0 || x == 5 || y == 7;
            engine::GameObject* o = Solid(world, static_cast<float>(x), static_cast<float>(y),
                                          edge ? "BlockingLayer" : "Default");
            if (!edge) o->GetComponent<engine::BoxCollider2D>()->isTrigger = true;
        }
    for (int x = 1; x < 5; ++x) Solid(world, static_cast<float>(x), 6, "Furniture");
    Solid(world, 4, 1, "Units");

    engine::GameObject* o = world.CreateObject("Walker");
    o->SetPosition({2, 3});
    o->AddComponent<engine::BoxCollider2D>()->size = {0.9f, 0.9f};
    o->AddComponent<engine::Rigidbody2D>();
    auto* walker = o->AddComponent<Walker>();
    walker->blockingLayer.value = engine::LayerMask::GetMask({"BlockingLayer"});
    walker->furnatureLayer.value = engine::LayerMask::GetMask({"Furniture"});
    walker->ghostLayer.value = engine::LayerMask::GetMask({"Units"});
    world.StepFrames(1);

    int dir = 1;
    std::int64_t steps = 0;
    for (auto _ : state) {
        // Back and forth along a row: a step to (3, 3), then back to (2, 3), and so on.
        if (!walker->AttemptMove(dir, 0)) state.SkipWithError("a step was refused");
        while (walker->isMoving) world.StepFrames(1);
        dir = -dir;
        ++steps;
    }
    state.SetItemsProcessed(steps);
    state.counters["frames_per_step"] = benchmark::Counter(
        static_cast<double>(world.time.frameCount) / static_cast<double>(steps + 1));
}
BENCHMARK(BM_MoverStep)->Iterations(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
