// Physics cost in a room as the game builds one: an 8x6-tile floor with walls around, furniture
// with its interaction triggers, doors, ghost-blocking markers (about 200 colliders) and five
// bodies: the player with his vision cone, the stalker and three room ghosts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Modules.h"
#include "engine/Project.h"
#include "engine/World.h"
#include "engine/physics/Physics2D.h"

using namespace engine;

namespace {

constexpr int WIDTH = 8, HEIGHT = 6;

// The engine's test data, found from this file's place in the source tree. Only its project
// names are needed: the room is built in code, so no test-only component has to exist here.
const Assets& BenchAssets() {
    static Assets assets;
    static bool loaded = false;
    if (!loaded) {
        loaded = true;
        namespace fs = std::filesystem;
        fs::path data = fs::path(__FILE__).parent_path().parent_path() / "tests/data/engine";
        RegisterEngineComponents();
        Project::Get().Load((data / "project.json").string());
        InstallAssetLibraries(assets);
    }
    return assets;
}

struct Room {
    std::unique_ptr<World> world = std::make_unique<World>(BenchAssets());
    Physics2D& physics = Physics2D::Of(*world);
    std::vector<Rigidbody2D*> bodies;
    EdgeCollider2D* cone = nullptr;

    BoxCollider2D* Box(Vec2 at, const char* layer, bool trigger = false, Vec2 size = {1, 1}) {
        GameObject* o = world->CreateObject("Tile");
        o->layer = LayerMask::NameToLayer(layer);
        o->SetPosition(at);
        auto* b = o->AddComponent<BoxCollider2D>();
        b->isTrigger = trigger;
        b->size = size;
        return b;
    }

    Rigidbody2D* Body(const char* name, Vec2 at, Vec2 velocity, bool trigger) {
        GameObject* o = world->CreateObject(name);
        o->layer = LayerMask::NameToLayer("Units");
        o->SetPosition(at);
        o->AddComponent<BoxCollider2D>()->isTrigger = trigger;
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->velocity = velocity;
        bodies.push_back(rb);
        return rb;
    }

    Room() {
        for (int x = 0; x < WIDTH; ++x)
            for (int y = 0; y < HEIGHT; ++y) {
                Box({float(x), float(y)}, "Default");
                Box({float(x), float(y)}, "GhostBlockingLayer", true);
            }
        for (int x = -1; x <= WIDTH; ++x) {
            Box({float(x), -1}, "BlockingLayer");
            Box({float(x), float(HEIGHT)}, "BlockingLayer");
        }
        for (int y = 0; y < HEIGHT; ++y) {
            Box({-1, float(y)}, "BlockingLayer");
            Box({float(WIDTH), float(y)}, "BlockingLayer");
        }
        // Furniture along the walls, each with a wider trigger to interact from.
        for (int i = 0; i < 24; ++i) {
            Vec2 at = i < 16 ? Vec2{float(i % 8), i < 8 ? 0.0f : 5.0f}
                             : Vec2{i < 20 ? 0.0f : 7.0f, float(1 + i % 4)};
            Box(at, "BlockingLayer");
            Box(at, "Default", true, {1.5f, 1.5f});
        }
        for (Vec2 door : {Vec2{3, -1}, Vec2{4, 6}, Vec2{-1, 2}, Vec2{8, 3}})
            Box(door, "PassableDoor", true);

        Rigidbody2D* player = Body("Player", {3, 2}, {0.5f, 0.25f}, false);
        GameObject* coneObject = world->CreateObject("Cone", &player->gameObject());
        cone = coneObject->AddComponent<EdgeCollider2D>();
        cone->isTrigger = true;
        Body("Stalker", {6, 4}, {-0.5f, 0}, true);
        Body("Ghost1", {1, 1}, {0, 0.5f}, true);
        Body("Ghost2", {5, 1}, {0.25f, 0.5f}, true);
        Body("Ghost3", {2, 4}, {-0.25f, -0.25f}, true);
        ReshapeCone(0);
        world->Step(0.02f);  // every collider registered and started
    }

    // The player's cone: a fan of points on an arc, rewritten as the game does every frame.
    void ReshapeCone(float angle) {
        std::vector<Vec2> points{{0, 0}};
        for (int i = 0; i <= 10; ++i) {
            float a = angle + (static_cast<float>(i) - 5) * 0.1f;
            points.push_back({3 * std::cos(a), 3 * std::sin(a)});
        }
        points.push_back({0, 0});
        cone->SetPoints(std::move(points));
    }

    // Keeps the bodies wandering inside the room.
    void TurnBack() {
        for (auto* b : bodies) b->velocity = -b->velocity;
    }
};

void BM_Linecast(benchmark::State& state) {
    Room room;
    const std::uint32_t mask = LayerMask::GetMask({"BlockingLayer"});
    const Vec2 from{3, 2};
    const Vec2 targets[] = {{6, 4}, {1, 1}, {5, 1}, {2, 4}, {9, 2}, {3, -2}};
    std::size_t i = 0;
    for (auto _ : state) {
        RaycastHit2D hit = room.physics.Linecast(from, targets[i++ % 6], mask);
        benchmark::DoNotOptimize(hit.distance);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Linecast);

void BM_OverlapPoint(benchmark::State& state) {
    Room room;
    float x = 0;
    for (auto _ : state) {
        x = x > 7 ? 0 : x + 0.37f;
        benchmark::DoNotOptimize(room.physics.OverlapPoint({x, 2.5f}));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OverlapPoint);

// One fixed step: bodies move, contacts are found and their callbacks sent, with the cone
// rewritten before it as the player's vision does each frame.
void BM_FixedStep(benchmark::State& state) {
    Room room;
    int step = 0;
    for (auto _ : state) {
        if (++step % 100 == 0) room.TurnBack();
        room.ReshapeCone(static_cast<float>(step % 63) * 0.1f);
        room.physics.FixedStep(0.02f);
    }
    state.counters["colliders"] = static_cast<double>(room.physics.ColliderCount());
    state.counters["contacts"] = static_cast<double>(room.physics.ContactCount());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FixedStep);

}  // namespace
