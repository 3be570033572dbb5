// The whole game in a real window under X (Xvfb in CI): real SDL key events walk Mark through a
// door, and a screenshot of the frame is kept for people to look at.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "board/BoardManager.h"
#include "engine/World.h"
#include "engine/backend/sdl/SdlRenderBackend.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/render/RenderSystem.h"
#include "flow/GameManager.h"
#include "support/GameAssets.h"

using namespace engine;

namespace {

// The frame as it was presented, for the screenshot and the blank check.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // ARGB8888
    std::size_t DistinctColours() const {
        return std::set<std::uint32_t>(pixels.begin(), pixels.end()).size();
    }
};

Picture Capture(SDL_Renderer* renderer) {
    Picture p;
    SDL_GetRendererOutputSize(renderer, &p.width, &p.height);
    p.pixels.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height));
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, p.pixels.data(), p.width * 4);
    return p;
}

void SaveBmp(const Picture& p, const std::string& path) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(p.pixels.data()), p.width,
                                           p.height, 32, p.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    SDL_SaveBMP(s, path.c_str());
    SDL_FreeSurface(s);
}

void PushKey(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    e.key.windowID = 0;
    SDL_PushEvent(&e);
}

TEST(WindowedPlay, KeysWalkMarkThroughADoorAndTheFrameShowsTheHouse) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display (CI starts Xvfb and sets DISPLAY)";
    game::GameManager::instance = nullptr;

    SdlWindow window;
    WindowOptions options;
    options.vsync = false;
    options.software =
        true;  // no GL driver: the picture is the same and no driver is loaded and unloaded
    std::string error;
    ASSERT_TRUE(window.Open(options, &error)) << error;
    World world(testing_support::GameAssets());
    ASSERT_TRUE(world.AddFieldOverride("GameManager.isFreeGame=true", &error)) << error;
    ASSERT_TRUE(world.AddFieldOverride("GameManager.GameSeed=abc", &error)) << error;
    // Presented here, after the last frame is read back for the screenshot.
    auto backend = std::make_unique<SdlRenderBackend>(window.Renderer(), false);
    ASSERT_TRUE(backend->Init(&error)) << error;
    RenderSystem::Of(world)->SetBackend(std::move(backend));

    window.Pump(world);
    world.LoadSceneNow("floor");
    game::GameManager* gm = game::GameManager::instance;
    ASSERT_NE(gm, nullptr);
    auto* board = gm->gameObject().GetComponent<game::BoardManager>();
    ASSERT_NE(board, nullptr);
    const Vec2 firstRoom = board->current_screen_start;

    Picture shot;
    auto frame = [&] {
        window.Pump(world);
        world.Step(1.0f / 60.0f);
        shot = Capture(window.Renderer());
        SDL_RenderPresent(window.Renderer());
    };
    // Past the warning and the splash, as a player's clicks would take it, then the eyes open.
    for (int i = 0; i < 10; ++i) frame();
    gm->HideSplashScreen();
    for (int i = 0; i < 90; ++i) frame();
    gm->HideSplashScreen();
    for (int i = 0; i < 600 && gm->doingSetup; ++i) frame();
    ASSERT_FALSE(gm->doingSetup);

    // Hold the right arrow: the free run's hallway has a door at its right end.
    PushKey(SDLK_RIGHT, true);
    int frames = 0;
    while (board->current_screen_start == firstRoom && frames < 600) {
        frame();
        ++frames;
    }
    PushKey(SDLK_RIGHT, false);
    for (int i = 0; i < 30; ++i) frame();

    EXPECT_NE(board->current_screen_start, firstRoom) << "the room changed";
    EXPECT_EQ(board->current_screen_start.x, firstRoom.x + 6) << "to the room on the right";

    const std::string path =
        (std::filesystem::temp_directory_path() / "vesperholt-windowed-play.bmp").string();
    SaveBmp(shot, path);
    RecordProperty("screenshot", path);
    EXPECT_GT(shot.DistinctColours(), 20u) << "the frame is not blank; see " << path;
}

}  // namespace
