// How long a room's worth of objects takes to make from templates and take down again: the cost
// of every room change.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Registry.h"
#include "engine/World.h"

namespace {

// A stand-in for a tile's behaviour: a few fields and the usual steps.
class TileBehaviour : public engine::Component {
public:
    int kind = 0;
    float weight = 0;
    std::string label;
    void Update() override { weight += 0.001f; }
};

const engine::Assets& BenchAssets() {
    static engine::Assets* assets = [] {
        engine::ComponentRegistry::Get()
            .Register<TileBehaviour>("TileBehaviour")
            .Field("kind", &TileBehaviour::kind)
            .Field("weight", &TileBehaviour::weight)
            .Field("label", &TileBehaviour::label);
        auto* a = new engine::Assets();
        a->Load(std::string(VESPER_SOURCE_DIR) + "/bench/data");
        return a;
    }();
    return *assets;
}

void BM_RoomOfObjects(benchmark::State& state) {
    engine::World world(BenchAssets());
    const int count = static_cast<int>(state.range(0));
    std::vector<engine::GameObject*> made;
    made.reserve(static_cast<std::size_t>(count));
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            const char* name =
                i % 3 == 0 ? "Prefabs\\BenchWall2" : (i % 3 == 1 ? "BenchFloor" : "BenchFurniture");
            made.push_back(
                world.Instantiate(name, {static_cast<float>(i % 6), static_cast<float>(i / 6)}));
        }
        world.StepFrames(1);
        for (auto* o : made) world.Destroy(o);
        made.clear();
        world.StepFrames(1);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("per room of " + std::to_string(count) + " objects");
}
BENCHMARK(BM_RoomOfObjects)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
