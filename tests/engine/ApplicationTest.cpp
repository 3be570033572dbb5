/*
 * Checks a World's application state, its platform setting, quit flag and sleep timeout, and that
 * its fixed frame clock gives identical results on every run compared here.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/World.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

TEST(Application, PlatformComesFromTheSettingAndDefaultsToLinux) {
    struct Case {
        const char* setting;
        RuntimePlatform expected;
        bool logs;
    };
    for (const Case& c : {Case{nullptr, RuntimePlatform::LinuxPlayer, false},
                          Case{"Android", RuntimePlatform::Android, false},
                          Case{"iPhone", RuntimePlatform::IPhonePlayer, false},
                          Case{"Gameboy", RuntimePlatform::LinuxPlayer, true}}) {
        // A null setting stands for the variable being unset, which must give Linux without a log
        // line. An unknown name gives Linux too, but logs it.
        if (c.setting) {
            ::setenv("VESPERHOLT_PLATFORM", c.setting, 1);
        } else {
            ::unsetenv("VESPERHOLT_PLATFORM");
        }
        // Capture starts before the World is built, because the platform is chosen and any
        // complaint logged during construction.
        LogCapture log;
        World world(testing_support::EngineTestAssets());
        EXPECT_EQ(world.app.platform, c.expected) << (c.setting ? c.setting : "(none)");
        EXPECT_EQ(log.Contains("unknown platform"), c.logs);
    }
    ::unsetenv("VESPERHOLT_PLATFORM");
}

TEST(Application, QuitAndSleepTimeoutAreRecorded) {
    World world(testing_support::EngineTestAssets());
    EXPECT_FALSE(world.app.quitRequested);
    world.app.sleepTimeout = Application::NEVER_SLEEP;
    // Quit just raises a flag here; the test carries on and the sleep timeout is kept.
    world.app.Quit();
    EXPECT_TRUE(world.app.quitRequested);
    EXPECT_EQ(world.app.sleepTimeout, Application::NEVER_SLEEP);
}

TEST(Headless, FixedFrameTimeReproducesExactly) {
    // Two worlds stepped the same way agree to the bit on the clock.
    World a(testing_support::EngineTestAssets());
    // 2.5 s at 60 frames a second is 150 frames, matching the count stepped in b, so the clocks
    // can be compared exactly.
    a.RunSeconds(2.5);
    World b(testing_support::EngineTestAssets());
    b.StepFrames(150);
    EXPECT_EQ(a.time.frameCount, 150u);
    EXPECT_EQ(a.time.time, b.time.time);
    EXPECT_EQ(a.time.fixedTime, b.time.fixedTime);
}

}  // namespace
