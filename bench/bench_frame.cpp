// What a frame costs to paint: a furnished room (about 200 sprites, a torch and a vision cone in
// the dark, a few texts) drawn by the SDL backend at 1280 x 720 with no vsync, against an empty
// frame (clear and present) in the same run; and the start-up, from loading the game's data to
// the first drawn frame of its first scene. SDL's software renderer draws into a plain surface,
// so the numbers need no display and compare across machines without a GPU.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/GameRegistry.h"
#include "app/StartScene.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Modules.h"
#include "engine/World.h"
#include "engine/backend/sdl/SdlRenderBackend.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

constexpr int WIDTH = 1280, HEIGHT = 720;

// A software renderer over a surface the size of the game's default screen.
class Target {
public:
    Target() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    }
    ~Target() {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    SDL_Renderer* Renderer() const { return renderer_; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

const engine::Assets& RoomAssets() {
    static engine::Assets* assets = [] {
        engine::RegisterEngineComponents();
        auto* a = new engine::Assets();
        a->Load(std::string(VESPER_SOURCE_DIR) + "/bench/frame_data");
        return a;
    }();
    return *assets;
}

engine::SpriteRenderer* Put(engine::World& world, const char* sprite, const char* layer,
                            engine::Vec3 at, int order = 0) {
    engine::GameObject* o = world.CreateObject(sprite);
    o->SetPosition(at);
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    r->sprite = sprite;
    r->sortingLayerName = layer;
    r->sortingOrder = order;
    return r;
}

// A 16 x 9 room seen whole (the scene holds the camera and its darkness): floor, walls round it,
// furniture, Mark with his torch and his view.
void FurnishRoom(engine::World& world) {
    world.screen = {WIDTH, HEIGHT};
    world.LoadSceneNow("room");
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool wall = x == 0 || y == 0 || x == 15 || y == 8;
            Put(world, wall ? "BenchWall" : "BenchFloor", wall ? "Walls" : "Floor",
                {static_cast<float>(x), static_cast<float>(y)});
        }
    for (int i = 0; i < 50; ++i) {
        const float x = 1.5f + static_cast<float>(i % 13);
        const float y = 1.25f + static_cast<float>(i / 13) * 1.6f;
        auto* r = Put(world, i % 3 == 0 ? "BenchLamp" : "BenchBed", "Furniture", {x, y}, i);
        if (i % 7 == 0) r->material = "glitch";
        if (i % 5 == 0) r->flipX = true;
    }
    auto* mark = Put(world, "BenchMark", "Units", {7, 4});
    auto* torch = mark->gameObject().AddComponent<engine::Light2D>();
    torch->radius = 4;
    torch->color = {1, 0.85f, 0.6f, 1};
    auto* view = mark->gameObject().AddComponent<engine::Light2D>();
    view->radius = 7;
    view->coneAngle = 70;
    view->direction = 90;
    view->intensity = 0.6f;

    engine::GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    const struct {
        const char* text;
        engine::Vec2 anchor;
        int size;
    } texts[] = {{"FLOOR 3", {0.5f, 0.9f}, 36},
                 {"Stay quiet. <b>Stay hidden.</b>", {0.5f, 0.1f}, 18},
                 {"<color=#c03030>00:42.7</color>", {0.9f, 0.95f}, 20},
                 {"Something moves behind the door.", {0.5f, 0.2f}, 16}};
    for (const auto& t : texts) {
        engine::GameObject* o = world.CreateObject(t.text, canvas);
        o->AddComponent<engine::RectTransform>()->Place(t.anchor, {800, 60});
        auto* text = o->AddComponent<engine::Text>();
        text->text = t.text;
        text->fontSize = t.size;
        text->alignment = engine::TextAnchor::MiddleCenter;
    }
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_EmptyFrame(benchmark::State& state) {
    Target target;
    engine::SdlRenderBackend backend(target.Renderer());
    for (auto _ : state) {
        backend.BeginFrame({0, 0, 0, 1}, WIDTH, HEIGHT);
        backend.EndFrame();
    }
    state.SetLabel("clear and present, 1280x720, software renderer");
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// Each iteration paints one empty frame and one room frame and times both, so the two medians
// (and their ratio) come from the same run on the same machine.
void RoomFrames(benchmark::State& state, SDL_Renderer* renderer, const std::string& label) {
    engine::World world(RoomAssets());
    FurnishRoom(world);
    auto backend = std::make_unique<engine::SdlRenderBackend>(renderer);
    std::string error;
    if (!backend->Init(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::SdlRenderBackend* sdl = backend.get();
    engine::RenderSystem::Of(world)->SetBackend(std::move(backend));
    world.StepFrames(2);  // textures uploaded, texts laid out
    std::vector<double> empty, room;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto a = Clock::now();
        sdl->BeginFrame({0, 0, 0, 1}, WIDTH, HEIGHT);
        sdl->EndFrame();
        const auto b = Clock::now();
        world.Step(1.0f / 60.0f);
        const auto c = Clock::now();
        empty.push_back(std::chrono::duration<double, std::milli>(b - a).count());
        room.push_back(std::chrono::duration<double, std::milli>(c - b).count());
    }
    const double e = Median(empty), r = Median(room);
    state.counters["empty_ms"] = e;
    state.counters["room_ms"] = r;
    state.counters["room_over_empty"] = e > 0 ? r / e : 0;
    state.SetLabel(label + ", " + std::to_string(world.ObjectCount()) +
                   " objects; the time is both frames");
    engine::RenderSystem::Of(world)->SetBackend(nullptr);
}

void BM_FurnishedRoomFrame(benchmark::State& state) {
    Target target;
    RoomFrames(state, target.Renderer(), "software renderer");
}
BENCHMARK(BM_FurnishedRoomFrame)->Unit(benchmark::kMillisecond);

// The same in a real window with the system's renderer (a GPU where there is one), vsync off.
// Skipped where there is no display.
void BM_FurnishedRoomFrameInWindow(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!(display && *display) && !(wayland && *wayland)) {
        state.SkipWithError("no display");
        return;
    }
    engine::SdlWindow window;
    engine::WindowOptions options;
    options.vsync = false;
    std::string error;
    if (!window.Open(options, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(window.Renderer(), &info);
    RoomFrames(state, window.Renderer(), std::string(info.name) + " renderer in a window");
}
BENCHMARK(BM_FurnishedRoomFrameInWindow)->Unit(benchmark::kMillisecond);

// From nothing to the first frame of the game's first scene: the data loaded and checked, the
// world made, the scene loaded and one frame drawn.
void BM_StartupToFirstFrame(benchmark::State& state) {
    game::RegisterGameComponents();
    for (auto _ : state) {
        Target target;
        engine::Assets assets;
        assets.Load(engine::Assets::DefaultRoot());
        engine::World world(assets);
        auto backend = std::make_unique<engine::SdlRenderBackend>(target.Renderer());
        std::string error;
        if (!backend->Init(&error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        engine::RenderSystem::Of(world)->SetBackend(std::move(backend));
        world.LoadSceneNow(app::FirstScene(assets));
        world.StepFrames(1);
        engine::RenderSystem::Of(world)->SetBackend(nullptr);
    }
    state.SetLabel("assets, world, first scene, one frame");
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
