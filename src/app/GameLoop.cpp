#include "app/GameLoop.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/FocusPause.h"
#include "app/FrameTiming.h"
#include "app/LeakCheck.h"
#include "app/LogFile.h"
#include "app/SaveLoop.h"
#include "app/StartScene.h"
#include "app/TraceRecorder.h"
#include "app/WindowSettings.h"
#include "engine/DataError.h"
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

// Sound through OpenAL for the worlds made after Use() while this is alive; without a device the
// game plays silent on the null backend. The first device is opened when this is made, so it can
// be opened before other threads start; the game's world takes it.
class AudioDevice {
public:
    AudioDevice() : first_(engine::OpenAlAudioBackend::Open(&why_)) {}
    void Use() {
        engine::AudioSystem::SetBackendFactory([this]() -> std::unique_ptr<engine::AudioBackend> {
            std::unique_ptr<engine::OpenAlAudioBackend> device = std::move(first_);
            if (!device && !tried_) device = engine::OpenAlAudioBackend::Open(&why_);
            tried_ = false;  // a later world opens a device of its own
            if (!device) {
                engine::Log("Audio: " + why_ + "; playing without sound");
                return nullptr;
            }
            engine::Log("Audio: " + device->DeviceName());
            return device;
        });
    }
    ~AudioDevice() { engine::AudioSystem::SetBackendFactory(nullptr); }
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

private:
    std::string why_;
    std::unique_ptr<engine::OpenAlAudioBackend> first_;
    bool tried_ = true;  // the first world takes what opening first_ gave, device or not
};

// The game's data, loaded and checked on a helper thread: it is all the game's own work of the
// launch, and it needs nothing of the window, the renderer or the sound device, whose opening
// is mostly the system's (drivers loaded, the display server asked) and runs meanwhile.
class DataLoad {
public:
    DataLoad()
        : thread_([this] {
              try {
                  assets_.Load(engine::Assets::DefaultRoot());
                  RequireGameScene(assets_);
              } catch (const engine::DataError& e) {
                  error_ = e.what();
              } catch (...) {
                  unexpected_ = std::current_exception();
              }
          }) {}
    ~DataLoad() {
        if (thread_.joinable()) thread_.join();
    }
    DataLoad(const DataLoad&) = delete;
    DataLoad& operator=(const DataLoad&) = delete;

    // Waits for the load; the data, or null with `error` saying what is wrong with it.
    const engine::Assets* Wait(std::string* error) {
        if (thread_.joinable()) thread_.join();
        if (unexpected_) std::rethrow_exception(unexpected_);
        if (!error_.empty()) {
            *error = error_;
            return nullptr;
        }
        return &assets_;
    }

private:
    engine::Assets assets_;
    std::string error_;
    std::exception_ptr unexpected_;
    std::thread thread_;  // last: starts once the rest is made
};

void ApplyVolumes(engine::World& world, const platform::SettingsValues& v) {
    if (auto* audio = world.GetSystem<engine::AudioSystem>()) {
        audio->SetMusicVolume(v.musicVolume);
        audio->SetEffectsVolume(v.effectsVolume);
    }
}

}  // namespace

int RunGame(const Options& options) {
    std::string error;
    const std::string folder = PrefFolder();
    LogFile logFile;
    logFile.Open(folder);
    platform::Settings settings(folder);
    settings.Load();
    // The game services of a desktop: the runs and achievements kept beside the settings.
    platform::services::SetClientFactory(
        [folder] { return std::make_shared<platform::services::LocalServicesClient>(folder); });
    const platform::SettingsValues& saved = settings.Values();

    // SDL and the sound device start first, with no other thread running: either may start a
    // helper process (the session bus, a sound server), and a child forked while another thread
    // holds a lock can hang before it runs that helper. The data then loads on a thread of its
    // own while the window and the renderer open (unseen until the first frame).
    engine::SdlWindow window;
    const bool sdlStarted = window.Start(&error);
    std::optional<AudioDevice> audioDevice;
    if (sdlStarted) audioDevice.emplace();
    DataLoad data;
    engine::WindowOptions windowOptions;
    windowOptions.width = saved.windowWidth;
    windowOptions.height = saved.windowHeight;
    windowOptions.fullscreen = options.fullscreen.value_or(saved.fullscreen);
    windowOptions.hidden = true;
    const bool windowOpen = sdlStarted && window.Open(windowOptions, &error);
    std::string dataError;
    const engine::Assets* loaded = data.Wait(&dataError);
    if (!loaded) {
        std::fprintf(stderr, "vesperholt: %s\n", dataError.c_str());
        return 1;
    }
    const engine::Assets& assets = *loaded;
    if (!windowOpen) {
        engine::Log("vesperholt: " + error);
        return 1;
    }
    // Overrides are checked on a world of their own first, so a bad --set stops the launch with
    // its one line before the window shows (it shows for the first frame).
    {
        engine::World check(assets);
        if (!ApplyFieldOverrides(check, options, &error)) {
            std::fprintf(stderr, "vesperholt: %s\n", error.c_str());
            return 2;
        }
    }
    SeedFromClock();
    audioDevice->Use();
    engine::World world(assets);
    // Every clip is made on a helper thread while the first scene starts, so the first time a
    // sound plays it does not wait for its synthesis. Without a sound device nothing would ever
    // read them: making them then only filled memory with samples no one hears.
    std::jthread synth;
    const auto* sounds = assets.Library<engine::SoundLibrary>();
    const auto* audio = world.GetSystem<engine::AudioSystem>();
    if (sounds && audio && audio->Backend().TakesSamples())
        synth = std::jthread([sounds] { sounds->MakeAllPcm16(); });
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
    engine::SdlRenderBackend* painter = backend.get();
    render->SetBackend(std::move(backend));
    render->debugDrawing = options.debug;
    // Goes before the world, the sound device and the window, which unload what they opened.
    LeakCheckPin leakCheckPin;
    ApplyVolumes(world, saved);

    FocusPause focus;
    WindowSettings windowSettings(settings);
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    auto seconds = [frequency](std::uint64_t ticks) {
        return static_cast<double>(ticks) / static_cast<double>(frequency);
    };

    // Begun before the first scene, so that its load is the trace's first event.
    std::ofstream traceFile;
    std::optional<TraceRecorder> trace;
    if (options.trace) {
        traceFile.open(*options.trace, std::ios::out | std::ios::trunc);
        if (!traceFile) {
            engine::Log("vesperholt: cannot write the trace to " + *options.trace);
            return 1;
        }
        trace.emplace(world, traceFile);
    }

    window.Show();
    window.Pump(world);  // the screen size and anything already queued
    world.LoadSceneNow(FirstScene(assets));
    std::optional<SaveLoop> saveLoop;
    if (options.saveLoop) saveLoop.emplace(settings, world, RecordPassword(assets));
    if (trace) trace->Frame();
    engine::Log("Playing " + world.ActiveScene());

    // Whoever launched the game may ask (VESPERHOLT_REPORT_FIRST_FRAME=1) to hear on stdout when
    // the first frame is on screen: the start-up benchmark times the whole launch with it.
    const char* report = std::getenv("VESPERHOLT_REPORT_FIRST_FRAME");
    const bool reportFirstFrame = report && std::string(report) == "1";
    bool firstFrame = true;

    std::uint64_t last = SDL_GetPerformanceCounter();
    for (;;) {
        const std::uint64_t frameStart = SDL_GetPerformanceCounter();
        const float dt = FrameSeconds(last, frameStart, frequency);
        last = frameStart;

        const engine::WindowEvents events = window.Pump(world);
        if (events.quit) break;
        if (events.focusChanged) focus.SetFocused(world, events.focused);
        if (events.targetsLost) painter->TargetsLost();
        int w = 0, h = 0;
        window.WindowSize(&w, &h);
        windowSettings.Update(seconds(frameStart), w, h, window.Fullscreen(),
                              events.fullscreenToggled);

        world.Step(dt);
        if (firstFrame) {
            firstFrame = false;
            if (reportFirstFrame) {
                std::puts("first frame");
                std::fflush(stdout);
            }
            // Pads are looked for once the first frame is out: one plugged in already is opened
            // now, one plugged in later comes with the pump's events.
            window.StartGamepads();
        }
        if (trace) {
            trace->Frame();
            traceFile.flush();  // read while the game plays
        }
        if (world.app.quitRequested) break;
        if (saveLoop) saveLoop->Frame();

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
    window.Hide();
    engine::Log("Quit");
    return 0;
}

}  // namespace app
