#include "app/GameLoop.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "app/FocusPause.h"
#include "app/FrameTiming.h"
#include "app/LogFile.h"
#include "app/StartScene.h"
#include "app/WindowSettings.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/backend/openal/OpenAlAudioBackend.h"
#include "engine/backend/sdl/SdlRenderBackend.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/render/RenderSystem.h"
#include "platform/PrefStore.h"
#include "platform/Settings.h"
#include "platform/services/LocalServicesClient.h"

namespace app {
namespace {

// The user's data folder, without its trailing slash; empty when SDL cannot name one (the
// settings then live in memory only).
std::string PrefFolder() {
    char* path = SDL_GetPrefPath("Vesperholt", "Vesperholt");
    if (!path) return {};
    std::string folder = path;
    SDL_free(path);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// A different game each launch: the clock seeds the generator once, before the first scene picks
// its game seed. Tests and tools seed it themselves.
void SeedFromClock() {
    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    const std::uint64_t mixed = static_cast<std::uint64_t>(now) ^ SDL_GetPerformanceCounter();
    engine::Random::InitState(static_cast<std::int32_t>(mixed ^ (mixed >> 32)));
}

// Sound through OpenAL for the worlds made while this is alive; without a device the game plays
// silent on the null backend.
struct AudioDevice {
    AudioDevice() {
        engine::AudioSystem::SetBackendFactory([]() -> std::unique_ptr<engine::AudioBackend> {
            std::string why;
            auto device = engine::OpenAlAudioBackend::Open(&why);
            if (!device) {
                engine::Log("Audio: " + why + "; playing without sound");
                return nullptr;
            }
            engine::Log("Audio: " + device->DeviceName());
            return device;
        });
    }
    ~AudioDevice() { engine::AudioSystem::SetBackendFactory(nullptr); }
};

void ApplyVolumes(engine::World& world, const platform::SettingsValues& v) {
    if (auto* audio = world.GetSystem<engine::AudioSystem>()) {
        audio->SetMusicVolume(v.musicVolume);
        audio->SetEffectsVolume(v.effectsVolume);
    }
}

}  // namespace

int RunGame(const Options& options, const engine::Assets& assets) {
    std::string error;
    // Overrides are checked on a world of their own first, so a bad --set stops the launch with
    // its one line before any window opens.
    {
        engine::World check(assets);
        if (!ApplyFieldOverrides(check, options, &error)) {
            std::fprintf(stderr, "vesperholt: %s\n", error.c_str());
            return 2;
        }
    }
    const std::string folder = PrefFolder();
    LogFile logFile;
    logFile.Open(folder);
    platform::Settings settings(folder);
    settings.Load();
    // The game services of a desktop: the runs and achievements kept beside the settings.
    platform::services::SetClientFactory(
        [folder] { return std::make_shared<platform::services::LocalServicesClient>(folder); });
    const platform::SettingsValues& saved = settings.Values();

    engine::SdlWindow window;
    engine::WindowOptions windowOptions;
    windowOptions.width = saved.windowWidth;
    windowOptions.height = saved.windowHeight;
    windowOptions.fullscreen = options.fullscreen.value_or(saved.fullscreen);
    if (!window.Open(windowOptions, &error)) {
        engine::Log("vesperholt: " + error);
        return 1;
    }

    // Every clip is made on a helper thread while the first scene starts, so the first time a
    // sound plays it does not wait for its synthesis.
    std::jthread synth;
    if (const auto* sounds = assets.Library<engine::SoundLibrary>())
        synth = std::jthread([sounds] { sounds->SynthesizeAll(); });

    SeedFromClock();
    AudioDevice audioDevice;
    engine::World world(assets);
    // The longest runs are kept in the user's data folder, beside the settings.
    world.AddSystem<platform::PrefStoreService>(folder);
    if (!ApplyFieldOverrides(world, options, &error)) {
        engine::Log("vesperholt: " + error);
        return 2;
    }
    auto* render = engine::RenderSystem::Of(world);
    auto backend = std::make_unique<engine::SdlRenderBackend>(window.Renderer());
    if (!backend->Init(&error)) {
        engine::Log("vesperholt: " + error);
        return 1;
    }
    render->SetBackend(std::move(backend));
    render->debugDrawing = options.debug;
    ApplyVolumes(world, saved);

    FocusPause focus;
    WindowSettings windowSettings(settings);
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    auto seconds = [frequency](std::uint64_t ticks) {
        return static_cast<double>(ticks) / static_cast<double>(frequency);
    };

    window.Pump(world);  // the screen size and anything already queued
    world.LoadSceneNow(FirstScene(assets));
    engine::Log("Playing " + world.ActiveScene());

    std::uint64_t last = SDL_GetPerformanceCounter();
    for (;;) {
        const std::uint64_t frameStart = SDL_GetPerformanceCounter();
        const float dt = FrameSeconds(last, frameStart, frequency);
        last = frameStart;

        const engine::WindowEvents events = window.Pump(world);
        if (events.quit) break;
        if (events.focusChanged) focus.SetFocused(world, events.focused);
        int w = 0, h = 0;
        window.WindowSize(&w, &h);
        windowSettings.Update(seconds(frameStart), w, h, window.Fullscreen(),
                              events.fullscreenToggled);

        world.Step(dt);
        if (world.app.quitRequested) break;

        // Without vsync (or away, when nothing needs showing quickly) the loop keeps its own pace.
        const double target = focus.Away()            ? AWAY_FRAME
                              : !window.VsyncActive() ? TARGET_FRAME
                                                      : FASTEST_FRAME;
        const double spent = seconds(SDL_GetPerformanceCounter() - frameStart);
        if (int wait = FrameWaitMs(spent, target); wait > 0) SDL_Delay(static_cast<Uint32>(wait));
    }
    int w = 0, h = 0;
    window.WindowSize(&w, &h);
    windowSettings.Flush(w, h, window.Fullscreen());
    engine::Log("Quit");
    return 0;
}

}  // namespace app
