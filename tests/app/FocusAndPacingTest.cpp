#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/FocusPause.h"
#include "app/FrameTiming.h"
#include "app/WindowSettings.h"
#include "engine/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/null/NullAudio.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

TEST(FocusPause, AwayStopsTheClockAndTheSoundAndComingBackRestoresThem) {
    engine::World world(testing_support::EngineTestAssets());
    auto& device =
        static_cast<engine::NullAudioBackend&>(world.GetSystem<engine::AudioSystem>()->Backend());
    world.time.timeScale = 0.2f;  // debug mode's slow play
    app::FocusPause focus;

    focus.SetFocused(world, false);
    focus.SetFocused(world, false);  // told twice: the 0.2 is still what comes back
    EXPECT_TRUE(focus.Away());
    EXPECT_EQ(world.time.timeScale, 0);
    EXPECT_TRUE(device.DevicePaused());
    const double before = world.time.time;
    world.StepFrames(30);
    EXPECT_EQ(world.time.time, before) << "no game time passes while away";

    focus.SetFocused(world, true);
    EXPECT_FALSE(focus.Away());
    EXPECT_FLOAT_EQ(world.time.timeScale, 0.2f);
    EXPECT_FALSE(device.DevicePaused());
    world.StepFrames(1);
    EXPECT_GT(world.time.time, before);
}

TEST(FrameTiming, RealTimeIsClampedAndTheLimiterWaitsOutTheFrame) {
    struct Case {
        std::uint64_t from, to, frequency;
        float seconds;
    };
    const Case cases[] = {
        {0, 1000, 60000, 1.0f / 60},  // a normal frame
        {0, 30000, 60000, 0.1f},      // a stall of half a second counts as 0.1
        {500, 400, 60000, 0},         // a counter going back gives nothing
        {0, 100, 0, 0},               // no frequency
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(app::FrameSeconds(c.from, c.to, c.frequency), c.seconds);
    EXPECT_EQ(app::FrameWaitMs(0.004, app::TARGET_FRAME), 12);
    EXPECT_EQ(app::FrameWaitMs(0.02, app::TARGET_FRAME), 0);
}

class WindowSettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vesper-window-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    platform::SettingsValues OnDisk() const {
        platform::Settings s(dir.string());
        s.Load();
        return s.Values();
    }
    fs::path dir;
};

TEST_F(WindowSettingsFile, ResizesAreWrittenOnceSettledAndFullscreenAtOnce) {
    platform::Settings settings(dir.string());
    settings.Load();
    app::WindowSettings keeper(settings);
    keeper.Update(0.0, 1280, 720, false, false);  // the size it opened at: nothing to write
    EXPECT_FALSE(fs::exists(settings.Path()));

    // Dragging a corner: sizes change every frame, nothing is written until they settle.
    keeper.Update(1.0, 1300, 730, false, false);
    keeper.Update(1.1, 1400, 800, false, false);
    keeper.Update(1.3, 1400, 800, false, false);
    EXPECT_FALSE(fs::exists(settings.Path()));
    keeper.Update(1.7, 1400, 800, false, false);
    EXPECT_EQ(OnDisk().windowWidth, 1400);
    EXPECT_EQ(OnDisk().windowHeight, 800);

    // F11: written in the same frame; the fullscreen size is not the window's.
    keeper.Update(2.0, 1920, 1080, true, true);
    EXPECT_TRUE(OnDisk().fullscreen);
    keeper.Update(3.0, 1920, 1080, true, false);
    EXPECT_EQ(OnDisk().windowWidth, 1400);
    keeper.Update(4.0, 1400, 800, false, true);
    EXPECT_FALSE(OnDisk().fullscreen);

    // A resize still settling when the game quits is kept, no smaller than the file allows.
    keeper.Update(5.0, 200, 150, false, false);
    keeper.Flush(200, 150, false);
    EXPECT_EQ(OnDisk().windowWidth, app::WindowSettings::MIN_WIDTH);
    EXPECT_EQ(OnDisk().windowHeight, app::WindowSettings::MIN_HEIGHT);
}

}  // namespace
