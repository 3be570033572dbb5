// One frame of play at 120 Hz, simulation only (the null renderer draws nothing): the real floor
// scene with its controller and floor generator, Mark walking laps of a room (or cornered) of the
// real tile templates, the stalker chasing him (path searches every turn and every frame of its
// warning) and one room ghost pacing. No room ghost kind exists yet, so the room ghost is a plain
// Enemy that walks back and forth with the base pause. Mark is not killable here, so the chase goes
// on. The figure to read is the median against the 8.3 ms frame of a 120 Hz phone.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "actors/Player.h"
#include "app/GameRegistry.h"
#include "board/BoardManager.h"
#include "engine/Assets.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "ghosts/Adam_Searching.h"

namespace {

using engine::Vec2;
using engine::Vec3;

const engine::Assets& GameAssets() {
    static engine::Assets* assets = [] {
        game::RegisterGameComponents();
        auto* a = new engine::Assets();
        a->Load(engine::Assets::DefaultRoot());
        return a;
    }();
    return *assets;
}

// A room ghost stand-in: one step a turn, back and forth, then the base pause.
class Pacer : public game::Enemy {
public:
    int dir = 1;
    void MoveEnemy() override {
        if (isGivingHeadStart || isMoving) return;
        if (!AttemptMove(dir, 0)) dir = -dir;
        StartCoroutine(WaitToMove(0));
    }
};

void BuildRoom(engine::World& world, game::BoardManager& board, int w, int h) {
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            const char* name = edge ? "TopWall" : "Floor";
            board.savedStaticObjects.Get(x, y)->layer_0 = name;
            *board.loadedObjects_0.Get(x, y) =
                world.Instantiate(std::string("Prefabs\\") + name,
                                  Vec3{static_cast<float>(x), static_cast<float>(y), 0});
        }
}

void Place(game::MovingObject& m, Vec2 at) {
    m.gameObject().SetPosition({at.x, at.y, 0});
    if (m.rb2D) m.rb2D->SetPosition(at);
}

void BM_FrameWithStalkerChasing(benchmark::State& state) {
    game::GameManager::instance = nullptr;
    game::SoundManager::instance = nullptr;
    auto world = std::make_unique<engine::World>(GameAssets());
    world->frameTime = 1.0f / 120.0f;
    world->LoadSceneNow("floor");
    game::GameManager* gm = game::GameManager::instance;
    auto* board = gm ? gm->gameObject().GetComponent<game::BoardManager>() : nullptr;
    engine::GameObject* markObject = world->FindWithTag("Player");
    if (!board || !markObject || !board->ghostFollower) {
        state.SkipWithError("the floor scene made no controller, Mark or stalker");
        return;
    }
    auto* mark = markObject->GetComponent<game::Player>();
    markObject->GetComponent<engine::SpriteRenderer>()->SetEnabled(true);
    auto* adam = board->ghostFollower->GetComponent<game::Adam_Searching>();
    gm->doingSetup = false;
    gm->isDoorStuck = false;
    gm->playerIsKillable = false;
    BuildRoom(*world, *board, 8, 9);  // floor from (1, 1) to (6, 7)
    world->StepFrames(1);

    const bool walking = state.range(0) == 1;
    // In one row, so that its short path search finds him from the start.
    Place(*mark, {6, 4});
    adam->StopAllCoroutines();
    Place(*adam, {1, 4});
    adam->gameObject().GetComponent<engine::SpriteRenderer>()->SetEnabled(true);
    if (adam->boxCollider) adam->boxCollider->SetEnabled(true);
    adam->isGivingHeadStart = false;
    adam->isWaitingToMove = false;

    engine::GameObject* o = world->CreateObject("RoomGhost");
    o->tag = "Enemy";
    o->layer = engine::LayerMask::NameToLayer("Units");
    o->SetPosition({2, 7, 0});
    o->AddComponent<engine::SpriteRenderer>();
    o->AddComponent<engine::BoxCollider2D>()->size = {0.9f, 0.9f};
    o->AddComponent<engine::Rigidbody2D>();
    auto* pacer = o->AddComponent<Pacer>();
    pacer->blockingLayer.value = engine::LayerMask::GetMask({"BlockingLayer"});
    pacer->furnatureLayer.value = engine::LayerMask::GetMask({"GhostBlockingLayer"});
    pacer->ghostLayer.value = engine::LayerMask::GetMask({"Units"});
    pacer->isGivingHeadStart = false;
    pacer->waitAfterMove = 0.5f;
    world->RunSeconds(2);  // the chase under way

    // Mark walks laps of the room's inner ring at his pace (argument 1), or stands where the
    // stalker has cornered him and it chases on the spot, every turn (argument 0).
    const int laps[][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    int leg = 0;
    int stepsOnLeg = 0;
    std::int64_t frames = 0, chasingFrames = 0;
    for (auto _ : state) {
        if (walking && !mark->isMoving) {
            if (stepsOnLeg >= 2 || !mark->AttemptMove(laps[leg][0], laps[leg][1])) {
                leg = (leg + 1) % 4;
                stepsOnLeg = 0;
            } else {
                ++stepsOnLeg;
            }
        }
        world->Step(world->frameTime);
        ++frames;
        if (adam->SawMark) ++chasingFrames;
    }
    // The share of frames in which it hunts him (chasing or going to where it saw him); the
    // rest it searches, as it does when he slips out of its short path search.
    state.counters["chasing_share"] =
        static_cast<double>(chasingFrames) / static_cast<double>(frames > 0 ? frames : 1);
    state.counters["budget_ms"] = 8.3;
    world.reset();
    game::GameManager::instance = nullptr;
    game::SoundManager::instance = nullptr;
}
BENCHMARK(BM_FrameWithStalkerChasing)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(2000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
