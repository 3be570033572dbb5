// The window on SDL's dummy video driver: no display is needed, and events are pushed into SDL's
// queue by hand, as the system would.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/backend/sdl/SdlWindow.h"
#include "engine/input/Input.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class DummyWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before Open, because SDL reads the variable when its video part starts. The
        // last argument replaces a value that is already set.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        WindowOptions options;
        options.width = 400;  // wider than 21:9, so the view has bars left and right
        options.height = 100;
        options.vsync = false;
        options.software = true;
        std::string error;
        // Skipping in SetUp also skips the test body, so a machine without the dummy driver
        // reports a skip and not a failure.
        if (!window.Open(options, &error)) GTEST_SKIP() << "no dummy video driver: " << error;
    }
    // SDL copies the event into its queue, so passing the address of a local is enough.
    void Push(SDL_Event e) { SDL_PushEvent(&e); }
    void PushWindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(window.Window());
        e.window.event = what;
        Push(e);
    }

    World world{testing_support::EngineTestAssets()};
    SdlWindow window;
};

TEST_F(DummyWindow, TheScreenIsTheLetterboxedView) {
    window.Pump(world);
    // At 21:9 a height of 100 allows a width of 233. The remaining 167 columns are split in two,
    // and the left bar takes 83.
    EXPECT_EQ(window.View(), (PixelRect{83, 0, 233, 100}));
    EXPECT_EQ(world.screen.width, 233);
    EXPECT_EQ(world.screen.height, 100);
    EXPECT_FALSE(window.VsyncActive());
}

TEST_F(DummyWindow, FocusLossAndMinimisingAreReported) {
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    WindowEvents e = window.Pump(world);
    EXPECT_TRUE(e.focusChanged);
    EXPECT_FALSE(e.focused);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    e = window.Pump(world);
    EXPECT_TRUE(e.focusChanged);
    EXPECT_TRUE(e.focused);
    // Focus was gained just before, so the false below can come only from minimising.
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    e = window.Pump(world);
    EXPECT_FALSE(e.focused) << "minimised counts as away even with focus";
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(window.Pump(world).focused);
}

TEST_F(DummyWindow, PointerPositionsAreInTheViewWithYUp) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(window.Window());
    e.motion.x = 200;
    e.motion.y = 30;
    Push(e);
    window.Pump(world);
    // Pump hands the motion over, and the frame step makes it readable through Input.
    world.StepFrames(1);
    const Vec2 mouse = Input::Of(world).MousePosition();
    // The view starts at x 83, so 200 becomes 117. SDL counts y from the top: 30 down in a height
    // of 100 is 70 up.
    EXPECT_FLOAT_EQ(mouse.x, 200 - 83);
    EXPECT_FLOAT_EQ(mouse.y, 70);
}

TEST_F(DummyWindow, FullscreenKeysAreTheWindowsAndQuitIsReported) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = SDL_GetWindowID(window.Window());
    key.key.keysym.sym = SDLK_F11;
    Push(key);
    WindowEvents e = window.Pump(world);
    EXPECT_TRUE(e.fullscreenToggled);
    EXPECT_TRUE(e.sizeChanged);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_TRUE(window.Pump(world).quit);
}

}  // namespace
