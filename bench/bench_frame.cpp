// What a frame costs to paint: a furnished room (about 200 sprites, a torch and a vision cone in
// the dark, a few texts) drawn by the SDL backend at 1280 x 720 with no vsync, against two frames
// drawn in the same run: an empty one (clear and present) and the physical reference, the same
// work done with plain SDL2 calls in the cheapest way SDL2 allows (every quad from one atlas
// texture so SDL batches the copies, the same light-map passes, the four texts as textures made
// once). room_over_raw is what the engine costs over the machine's limit. And the start-up, from
// loading the game's data to the first drawn frame of its first scene. SDL's software renderer
// draws into a plain surface, so those numbers need no display.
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
#include "engine/backend/sdl/FontFiles.h"
#include "engine/backend/sdl/SdlHandles.h"
#include "engine/backend/sdl/SdlLighting.h"
#include "engine/backend/sdl/SdlRenderBackend.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLibrary.h"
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

// The room frame's work in plain SDL2: what the engine's frame is measured against. Made from
// the draw list and lights of one recorded room frame, so the quads, their sizes and the lights
// are the room's own.
class RawFrame {
public:
    RawFrame(SDL_Renderer* renderer, const engine::Assets& assets,
             const std::vector<engine::DrawItem>& items, const engine::LightingFrame& lighting)
        : renderer_(renderer), lighting_(lighting) {
        SDL_RendererInfo info;
        SDL_GetRendererInfo(renderer, &info);
        divisor_ = (info.flags & SDL_RENDERER_SOFTWARE) ? engine::SdlLighting::SOFTWARE_MAP_DIVISOR
                                                        : engine::SdlLighting::MAP_DIVISOR;
        const auto* library = engine::SpriteLibrary::Of(assets);
        // One atlas: the room's sprites side by side.
        std::vector<const engine::Sprite*> sprites;
        for (const auto& item : items)
            if (item.kind == engine::DrawKind::Sprite) {
                const engine::Sprite* s = library->Find(item.sprite);
                if (s && std::find(sprites.begin(), sprites.end(), s) == sprites.end())
                    sprites.push_back(s);
            }
        int atlasW = 0, atlasH = 1;
        for (const auto* s : sprites) {
            atlasW += s->width;
            atlasH = std::max(atlasH, s->height);
        }
        atlas_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       std::max(atlasW, 1), atlasH));
        SDL_SetTextureBlendMode(atlas_.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(atlas_.get(), SDL_ScaleModeNearest);
        std::vector<SDL_Rect> places;
        int x = 0;
        for (const auto* s : sprites) {
            SDL_Rect at{x, 0, s->width, s->height};
            SDL_UpdateTexture(atlas_.get(), &at, s->pixels.data(), s->width * 4);
            places.push_back(at);
            x += s->width;
        }
        for (const auto& item : items) {
            if (item.kind != engine::DrawKind::Sprite) continue;
            const engine::Sprite* s = library->Find(item.sprite);
            const auto at = std::find(sprites.begin(), sprites.end(), s);
            if (at == sprites.end()) continue;
            const SDL_Rect src = places[static_cast<std::size_t>(at - sprites.begin())];
            const SDL_FRect dst{item.screenRect.min.x,
                                static_cast<float>(HEIGHT) - item.screenRect.max.y,
                                item.screenRect.Width(), item.screenRect.Height()};
            const int flip = item.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
            if (item.material != engine::SdlRenderBackend::GLITCH) {
                quads_.push_back({src, dst, flip, false});
                continue;
            }
            // The glitch's copies: its bands, then two additive ghosts.
            const int bands = std::clamp(src.h / 2, 1, 6);
            for (int i = 0; i < bands; ++i) {
                const int r0 = i * src.h / bands, r1 = (i + 1) * src.h / bands;
                const float top = dst.h * static_cast<float>(r0) / static_cast<float>(src.h);
                const float bottom = dst.h * static_cast<float>(r1) / static_cast<float>(src.h);
                quads_.push_back({{src.x, src.y + r0, src.w, r1 - r0},
                                  {dst.x, dst.y + top, dst.w, bottom - top},
                                  flip,
                                  false});
            }
            quads_.push_back({src, {dst.x + 2, dst.y, dst.w, dst.h}, flip, true});
            quads_.push_back({src, {dst.x - 2, dst.y, dst.w, dst.h}, flip, true});
        }
        // The light map and its gradient, as the backend makes them.
        const int n = engine::SdlLighting::GRADIENT_SIZE;
        std::vector<Uint32> pixels(static_cast<std::size_t>(n * n), 0xFFFFFF80u);
        gradient_.reset(
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, n, n));
        SDL_UpdateTexture(gradient_.get(), nullptr, pixels.data(), n * 4);
        SDL_SetTextureBlendMode(gradient_.get(), SDL_BLENDMODE_ADD);
        SDL_SetTextureScaleMode(gradient_.get(), SDL_ScaleModeLinear);
        map_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET,
                                     (WIDTH + divisor_ - 1) / divisor_,
                                     (HEIGHT + divisor_ - 1) / divisor_));
        SDL_SetTextureBlendMode(map_.get(), SDL_BLENDMODE_MOD);
        SDL_SetTextureScaleMode(map_.get(), SDL_ScaleModeLinear);
        // The texts, each rendered once.
        if (TTF_WasInit() == 0) TTF_Init();
        const std::string file = engine::FontFiles().Find("DejaVuSans", false);
        for (const auto& item : items) {
            if (item.kind != engine::DrawKind::Text) continue;
            engine::FontPtr font(TTF_OpenFont(file.c_str(), static_cast<int>(item.fontSize)));
            if (!font) continue;
            engine::SurfacePtr surface(
                TTF_RenderUTF8_Blended(font.get(), item.text.c_str(), {255, 255, 255, 255}));
            if (!surface) continue;
            Text t;
            t.texture.reset(SDL_CreateTextureFromSurface(renderer, surface.get()));
            const float cx = (item.screenRect.min.x + item.screenRect.max.x) * 0.5f;
            const float cy =
                static_cast<float>(HEIGHT) - (item.screenRect.min.y + item.screenRect.max.y) * 0.5f;
            t.dst = {cx - static_cast<float>(surface->w) / 2,
                     cy - static_cast<float>(surface->h) / 2, static_cast<float>(surface->w),
                     static_cast<float>(surface->h)};
            texts_.push_back(std::move(t));
        }
    }

    std::size_t Quads() const { return quads_.size(); }

    // `lightsMoved`: the light map is painted again, as the engine does when a light or the
    // camera moved; otherwise the map painted last is drawn over again.
    void Draw(bool lightsMoved) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        bool additive = false;
        for (const Quad& q : quads_) {
            if (q.additive != additive) {
                additive = q.additive;
                SDL_SetTextureBlendMode(atlas_.get(),
                                        additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
            }
            if (q.flip == SDL_FLIP_NONE) {
                SDL_RenderCopyF(renderer_, atlas_.get(), &q.src, &q.dst);
            } else {
                SDL_RenderCopyExF(renderer_, atlas_.get(), &q.src, &q.dst, 0, nullptr,
                                  static_cast<SDL_RendererFlip>(q.flip));
            }
        }
        if (additive) SDL_SetTextureBlendMode(atlas_.get(), SDL_BLENDMODE_BLEND);
        // The light map: cleared to what the darkness leaves, each light added, multiplied over.
        if (lightsMoved || !mapPainted_) PaintMap();
        SDL_RenderCopy(renderer_, map_.get(), nullptr, nullptr);
        for (const Text& t : texts_) SDL_RenderCopyF(renderer_, t.texture.get(), nullptr, &t.dst);
        SDL_RenderPresent(renderer_);
    }

private:
    void PaintMap() {
        mapPainted_ = true;
        SDL_SetRenderTarget(renderer_, map_.get());
        const Uint8 left = static_cast<Uint8>(255 * (1 - lighting_.darkness));
        SDL_SetRenderDrawColor(renderer_, left, left, left, 255);
        SDL_RenderClear(renderer_);
        const float d = static_cast<float>(divisor_);
        for (const auto& light : lighting_.lights) {
            const float r = light.radius / d;
            const float cx = light.position.x / d;
            const float cy = (static_cast<float>(HEIGHT) - light.position.y) / d;
            if (!light.IsCone()) {
                SDL_FRect dst{cx - r, cy - r, 2 * r, 2 * r};
                SDL_RenderCopyF(renderer_, gradient_.get(), nullptr, &dst);
                continue;
            }
            const int steps = std::max(2, static_cast<int>(std::ceil(light.coneAngle / 90 * 12)));
            std::vector<SDL_Vertex> fan;
            std::vector<int> indices;
            fan.push_back({{cx, cy}, {255, 255, 255, 255}, {0.5f, 0.5f}});
            for (int i = 0; i <= steps; ++i) {
                const float a =
                    (light.direction - light.coneAngle / 2 +
                     light.coneAngle * static_cast<float>(i) / static_cast<float>(steps)) *
                    3.14159265f / 180;
                fan.push_back({{cx + std::cos(a) * r, cy - std::sin(a) * r},
                               {255, 255, 255, 255},
                               {0.5f + 0.5f * std::cos(a), 0.5f - 0.5f * std::sin(a)}});
                if (i < steps) indices.insert(indices.end(), {0, i + 1, i + 2});
            }
            SDL_RenderGeometry(renderer_, gradient_.get(), fan.data(), static_cast<int>(fan.size()),
                               indices.data(), static_cast<int>(indices.size()));
        }
        SDL_SetRenderTarget(renderer_, nullptr);
    }

    struct Quad {
        SDL_Rect src;
        SDL_FRect dst;
        int flip;
        bool additive;
    };
    struct Text {
        engine::TexturePtr texture;
        SDL_FRect dst;
    };
    SDL_Renderer* renderer_;
    engine::LightingFrame lighting_;
    int divisor_ = 2;
    bool mapPainted_ = false;
    engine::TexturePtr atlas_, gradient_, map_;
    std::vector<Quad> quads_;
    std::vector<Text> texts_;
};

// The raw frame for the room as `world` draws it: one frame recorded by the null backend.
std::unique_ptr<RawFrame> RecordRaw(SDL_Renderer* renderer) {
    engine::World world(RoomAssets());
    FurnishRoom(world);
    world.StepFrames(2);
    const auto* render = engine::RenderSystem::Of(world);
    const engine::LightingFrame* lighting = render->LastLighting();
    return std::make_unique<RawFrame>(renderer, RoomAssets(), render->LastFrame(),
                                      lighting ? *lighting : engine::LightingFrame{});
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

// Each iteration paints an empty frame, a room frame and the raw frame and times each, so the
// medians (and their ratios) come from the same run on the same machine. With the argument 1
// Mark (and so his torch and view) moves a pixel every frame, as while he walks, and both
// frames paint the light map again each time; with 0 he stands still and neither does.
void RoomFrames(benchmark::State& state, SDL_Renderer* renderer, const std::string& label) {
    const bool walking = state.range(0) != 0;
    auto raw = RecordRaw(renderer);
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
    for (int i = 0; i < 2; ++i) raw->Draw(true);
    engine::GameObject* mark = world.Find("BenchMark");
    int frame = 0;
    std::vector<double> empty, room, rawTimes;
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double, std::milli>(to - from).count();
    };
    for (auto _ : state) {
        const auto a = Clock::now();
        sdl->BeginFrame({0, 0, 0, 1}, WIDTH, HEIGHT);
        sdl->EndFrame();
        if (walking && mark) {
            const engine::Vec3 at = mark->Position();
            mark->SetPosition({at.x + ((frame++ & 1) ? -1.0f : 1.0f) / 16, at.y, at.z});
        }
        const auto b = Clock::now();
        world.Step(1.0f / 60.0f);
        const auto c = Clock::now();
        raw->Draw(walking);
        const auto d = Clock::now();
        empty.push_back(ms(a, b));
        room.push_back(ms(b, c));
        rawTimes.push_back(ms(c, d));
    }
    const double e = Median(empty), r = Median(room), w = Median(rawTimes);
    state.counters["empty_ms"] = e;
    state.counters["room_ms"] = r;
    state.counters["raw_ms"] = w;
    state.counters["room_over_empty"] = e > 0 ? r / e : 0;
    state.counters["room_over_raw"] = w > 0 ? r / w : 0;
    state.SetLabel(label + (walking ? ", Mark walking" : ", Mark standing") + ", " +
                   std::to_string(world.ObjectCount()) + " objects, " +
                   std::to_string(raw->Quads()) + " raw quads; the time is all three frames");
    engine::RenderSystem::Of(world)->SetBackend(nullptr);
}

void BM_FurnishedRoomFrame(benchmark::State& state) {
    Target target;
    RoomFrames(state, target.Renderer(), "software renderer");
}
BENCHMARK(BM_FurnishedRoomFrame)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);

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
BENCHMARK(BM_FurnishedRoomFrameInWindow)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);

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
