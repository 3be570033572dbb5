// A desktop's Escape holds the game on the pause screen; a second Escape leaves, Resume (or
// Return) goes on from exactly where the game was.
#include <gtest/gtest.h>

#include <memory>

#include "actors/Player.h"
#include "engine/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"
#include "flow/PauseScreen.h"
#include "support/GameAssets.h"

using namespace engine;
using game::GameManager;
using game::PauseScreen;

namespace {

class Pause : public ::testing::Test {
protected:
    void SetUp() override {
        GameManager::instance = nullptr;
        world = std::make_unique<World>(testing_support::GameAssets());
        world->LoadSceneNow("floor");
        gm = GameManager::instance;
        ASSERT_NE(gm, nullptr);
        // Past the warning and the splash, eyes open.
        for (int i = 0; i < 2; ++i) {
            Tap(KeyCode::Space);
            world->StepFrames(90);
        }
        ASSERT_FALSE(gm->doingSetup);
        mark = world->FindWithTag("Player")->GetComponent<game::Player>();
    }
    void TearDown() override {
        world.reset();
        GameManager::instance = nullptr;
    }
    void Tap(KeyCode key) {
        Input::Of(*world).PressKey(key);
        world->StepFrames(1);
        Input::Of(*world).ReleaseKey(key);
        world->StepFrames(1);
    }
    void Click(Vec2 screen) {
        Input::Of(*world).PressMouse(0, screen);
        world->StepFrames(1);
        Input::Of(*world).ReleaseMouse(0, screen);
        world->StepFrames(1);
    }
    PauseScreen* Screen() const { return world->FindObjectOfType<PauseScreen>(); }
    AudioSystem& Audio() const { return *world->GetSystem<AudioSystem>(); }

    std::unique_ptr<World> world;
    GameManager* gm = nullptr;
    game::Player* mark = nullptr;
};

TEST_F(Pause, EscapeHoldsClockAndSoundAndShowsTheSeedAndASecondEscapeQuits) {
    Tap(KeyCode::Escape);
    ASSERT_NE(Screen(), nullptr);
    EXPECT_FALSE(world->app.quitRequested) << "the first Escape only pauses";
    EXPECT_EQ(world->time.timeScale, 0);
    EXPECT_TRUE(Audio().IsPaused());
    const GameObject* seed = world->Find("PauseScreen(Clone)/Seed");
    ASSERT_NE(seed, nullptr);
    EXPECT_EQ(seed->GetComponent<Text>()->text, "Seed: " + gm->GetGameSeed());

    // Held still: no game time passes, and a held arrow does not walk him.
    const double t = world->time.time;
    const Vec2 at = mark->BodyPosition();
    Input::Of(*world).PressKey(KeyCode::RightArrow);
    world->StepFrames(60);
    Input::Of(*world).ReleaseKey(KeyCode::RightArrow);
    world->StepFrames(1);
    EXPECT_EQ(world->time.time, t);
    EXPECT_EQ(mark->BodyPosition(), at);
    EXPECT_FALSE(mark->isMoving);
    // The window coming back from elsewhere does not let the sound go while the screen holds it.
    Audio().SetPaused(true);
    Audio().SetPaused(false);
    EXPECT_TRUE(Audio().IsPaused());

    Tap(KeyCode::Escape);
    EXPECT_TRUE(world->app.quitRequested);
}

TEST_F(Pause, ResumeByButtonOrReturnGivesBackTheClockAndTheSound) {
    const float scale = world->time.timeScale;
    Tap(KeyCode::Escape);
    ASSERT_NE(Screen(), nullptr);
    // The Resume button sits at the middle of the screen; the click is the screen's, not his.
    const Vec2 at = mark->BodyPosition();
    Click({static_cast<float>(world->screen.width) / 2,
           static_cast<float>(world->screen.height) / 2});
    world->StepFrames(1);
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(world->time.timeScale, scale);
    EXPECT_FALSE(Audio().IsPaused());
    world->StepFrames(30);
    EXPECT_EQ(mark->BodyPosition(), at) << "the click that resumed did not walk him";
    EXPECT_FALSE(world->app.quitRequested);

    Tap(KeyCode::Escape);
    ASSERT_NE(Screen(), nullptr);
    Tap(KeyCode::Return);
    world->StepFrames(1);
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(world->time.timeScale, scale);
    const double t = world->time.time;
    world->StepFrames(6);
    EXPECT_GT(world->time.time, t);
}

TEST_F(Pause, TheQuitButtonQuits) {
    Tap(KeyCode::Escape);
    ASSERT_NE(Screen(), nullptr);
    const GameObject* quit = world->Find("PauseScreen(Clone)/QuitButton");
    ASSERT_NE(quit, nullptr);
    const float h = static_cast<float>(world->screen.height);
    // 76 reference units under the middle; the canvas matches the screen's height to 720.
    Click({static_cast<float>(world->screen.width) / 2, h / 2 - 76 * h / 720});
    EXPECT_TRUE(world->app.quitRequested);
}

}  // namespace
