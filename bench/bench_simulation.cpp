// What one frame of the game's logic costs in a busy room, with nothing painted: the real floor
// of a free game, Mark walking back and forth on a held key, the floor's own stalker let loose
// in his room (his touch does not kill here, so the chase goes on), a ghost that paces the room,
// the controller's turn loop, the physics step, the animators and every routine. Reported as the
// median frame and as a share of the 8.3 ms frame of a 120 Hz display. The draw list is still built
// each frame; a backend that paints nothing takes it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/GameRegistry.h"
#include "app/HeadlessGame.h"
#include "board/BoardManager.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/GameManager.h"
#include "ghosts/Adam_Searching.h"
#include "ghosts/Enemy.h"

namespace {

constexpr double FRAME_120HZ_MS = 1000.0 / 120.0;

const engine::Assets& GameAssets() {
    static engine::Assets* assets = [] {
        game::RegisterGameComponents();
        auto* a = new engine::Assets();
        a->Load(engine::Assets::DefaultRoot());
        return a;
    }();
    return *assets;
}

class NoPainting : public engine::RenderBackend {
public:
    void BeginFrame(engine::Color, int, int) override {}
    void DrawSprite(const engine::Sprite&, const engine::DrawItem&) override {}
    void DrawRect(const engine::DrawItem&) override {}
    void DrawText(const engine::DrawItem&) override {}
    void DrawLine(const engine::DrawItem&) override {}
    void EndFrame() override {}
};

// Steps to Mark's trail point nearest him each turn: the chase every stalking kind makes.
class Chaser : public game::Enemy {
public:
    void MoveEnemy() override {
        if (isGivingHeadStart || isMoving || isWaitingToMove) return;
        const engine::Vec2 next = GetNextPosition();
        const engine::Vec3 at = gameObject().Position();
        const int dx = next.x > at.x + 0.5f ? 1 : next.x < at.x - 0.5f ? -1 : 0;
        const int dy = dx != 0 ? 0 : next.y > at.y + 0.5f ? 1 : next.y < at.y - 0.5f ? -1 : 0;
        if (dx != 0 || dy != 0) AttemptMove(dx, dy);
        StartCoroutine(WaitToMove(0.05f));
    }
};

// Walks one way until something stops it, then turns: a room ghost about its business.
class Pacer : public game::Enemy {
public:
    int xDir = 1;
    void MoveEnemy() override {
        if (isGivingHeadStart || isMoving || isWaitingToMove) return;
        if (!AttemptMove(xDir, 0)) xDir = -xDir;
        StartCoroutine(WaitToMove(0));
    }
};

template <class Kind>
Kind* MakeGhost(engine::World& world, engine::Vec2 at, const char* name) {
    engine::GameObject* o = world.CreateObject(name);
    o->tag = "Enemy";
    o->layer = engine::LayerMask::NameToLayer("Units");
    o->SetPosition({at.x, at.y, 0});
    o->AddComponent<engine::SpriteRenderer>();
    o->AddComponent<engine::BoxCollider2D>()->size = {0.9f, 0.9f};
    o->AddComponent<engine::Rigidbody2D>();
    auto* ghost = o->AddComponent<Kind>();
    ghost->blockingLayer.value = engine::LayerMask::GetMask({"BlockingLayer"});
    ghost->furnatureLayer.value = engine::LayerMask::GetMask({"GhostBlockingLayer"});
    ghost->ghostLayer.value = engine::LayerMask::GetMask({"Units"});
    ghost->headStartAmmount = 0.1f;
    return ghost;
}

void BM_BusyRoomFrame(benchmark::State& state) {
    // The free run as `vesperholt run --free --seed bench` starts it.
    app::HeadlessOptions options;
    options.freeGame = true;
    options.seed = "bench";
    auto headless = std::make_unique<app::HeadlessGame>(options, &GameAssets());
    engine::World* world = &headless->World();
    world->frameTime = 1.0f / 120.0f;
    try {
        headless->LoadFloor();
    } catch (const app::ToolError& e) {
        state.SkipWithError(e.message.c_str());
        return;
    }
    engine::RenderSystem::Of(*world)->SetBackend(std::make_unique<NoPainting>());
    game::GameManager* gm = &headless->Controller();
    world->StepFrames(2);
    gm->doingSetup = false;
    auto* board = gm->gameObject().GetComponent<game::BoardManager>();
    const engine::Vec2 room = board ? board->current_screen_start : engine::Vec2{0, 0};
    gm->playerIsKillable = false;
    // Past the splash: Mark shown, so his keys move him.
    if (engine::GameObject* m = world->FindWithTag("Player"))
        if (auto* r = m->GetComponent<engine::SpriteRenderer>()) r->SetEnabled(true);
    gm->isDoorStuck = false;
    // The floor's stalker, its opening over, shown in Mark's room; a stand-in that chases along
    // his trail where a floor has none.
    game::Adam_Searching* stalker = nullptr;
    if (board && board->ghostFollower)
        stalker = board->ghostFollower->GetComponent<game::Adam_Searching>();
    // Mark starts on the room's first floor tile; the ghosts a few tiles off.
    const engine::Vec2 start{room.x + 1, room.y + 3};
    if (stalker) {
        stalker->StopAllCoroutines();
        stalker->gameObject().SetPosition({start.x, start.y, 0});
        if (stalker->rb2D) stalker->rb2D->SetPosition(start);
        if (auto* r = stalker->gameObject().GetComponent<engine::SpriteRenderer>()) {
            r->SetEnabled(true);
            r->color = {1, 1, 1, 1};
        }
        if (stalker->boxCollider) stalker->boxCollider->SetEnabled(true);
        stalker->isGivingHeadStart = false;
        stalker->isWaitingToMove = false;
    } else {
        MakeGhost<Chaser>(*world, start, "Chaser");
    }
    MakeGhost<Pacer>(*world, {room.x + 2, room.y + 2}, "Pacer");
    world->StepFrames(30);

    engine::Input& input = engine::Input::Of(*world);
    using Clock = std::chrono::steady_clock;
    std::vector<double> frames;
    int frame = 0;
    // Tiles the ghosts and Mark moved onto during the run: a room where nothing moves would
    // measure an idle frame.
    engine::GameObject* chaser = stalker ? &stalker->gameObject() : world->Find("Chaser");
    engine::GameObject* markObject = world->FindWithTag("Player");
    auto tile = [](engine::GameObject* o) {
        const engine::Vec3 p = o ? o->Position() : engine::Vec3{};
        return std::pair<int, int>{static_cast<int>(std::lround(p.x)),
                                   static_cast<int>(std::lround(p.y))};
    };
    auto chaserAt = tile(chaser), markAt = tile(markObject);
    int chaserMoves = 0, markMoves = 0;
    for (auto _ : state) {
        // Half a second each way, so he walks the room and turns without leaving it.
        const int leg = frame++ / 60 % 4;
        if (frame % 60 == 1) {
            input.ReleaseKey(engine::KeyCode::RightArrow);
            input.ReleaseKey(engine::KeyCode::LeftArrow);
            if (leg == 0) input.PressKey(engine::KeyCode::RightArrow);
            if (leg == 2) input.PressKey(engine::KeyCode::LeftArrow);
        }
        const auto a = Clock::now();
        world->Step(world->frameTime);
        frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - a).count());
        if (tile(chaser) != chaserAt) ++chaserMoves, chaserAt = tile(chaser);
        if (tile(markObject) != markAt) ++markMoves, markAt = tile(markObject);
    }
    state.counters["chaser_moves"] = chaserMoves;
    state.counters["mark_moves"] = markMoves;
    std::sort(frames.begin(), frames.end());
    const double median = frames.empty() ? 0 : frames[frames.size() / 2];
    state.counters["frame_ms"] = median;
    state.counters["share_of_120hz_pct"] = median / FRAME_120HZ_MS * 100;
    state.SetLabel(std::to_string(world->ObjectCount()) + " objects; " +
                   (stalker ? "the stalker" : "a stand-in chaser (no stalker on this floor)") +
                   " and a pacing room ghost");
    headless.reset();
}
BENCHMARK(BM_BusyRoomFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
