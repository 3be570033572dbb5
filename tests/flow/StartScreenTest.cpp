#include <gtest/gtest.h>

#include <memory>

#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"
#include "flow/SceneLoader.h"
#include "support/GameAssets.h"

using namespace engine;
using game::GameManager;
using game::SceneLoader;

namespace {

class StartScreen : public ::testing::Test {
protected:
    void SetUp() override {
        GameManager::instance = nullptr;
        world = std::make_unique<World>(testing_support::GameAssets());
        world->LoadSceneNow("start");
        loader = world->Find("SceneLoader")->GetComponent<SceneLoader>();
    }
    void TearDown() override {
        world.reset();
        GameManager::instance = nullptr;
    }
    std::string LoadingText() { return world->Find("Loading")->GetComponent<Text>()->text; }
    void Tap() {
        Input::Of(*world).BeginTouch(1, {640, 360});
        world->StepFrames(1);
        Input::Of(*world).EndTouch(1, {640, 360});
        world->StepFrames(1);
    }

    std::unique_ptr<World> world;
    SceneLoader* loader = nullptr;
};

TEST_F(StartScreen, FadeInThenLoadThenTapToContinue) {
    world->StepFrames(5);
    EXPECT_EQ(loader->operation, nullptr) << "the load waits for the warning to be fully shown";
    Tap();
    EXPECT_FALSE(loader->isFading) << "a tap during the fade-in does nothing";

    std::vector<std::string> texts;
    for (int i = 0; i < 120 && !loader->hasLoaded; ++i) {
        world->StepFrames(1);
        if (!LoadingText().empty() && (texts.empty() || texts.back() != LoadingText()))
            texts.push_back(LoadingText());
    }
    ASSERT_TRUE(loader->hasLoaded);
    EXPECT_EQ(LoadingText(), "Tap to continue");
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2].rfind("Loading... ", 0), 0u);
    EXPECT_EQ(texts.front(), "Loading... 0%");
    EXPECT_EQ(world->ActiveScene(), "start") << "the loaded scene waits for the tap";

    Tap();
    EXPECT_TRUE(loader->isFading);
    world->RunSeconds(0.5);
    EXPECT_EQ(world->ActiveScene(), "floor");
    ASSERT_NE(GameManager::instance, nullptr);
    EXPECT_EQ(GameManager::instance->level, 1);
}

TEST_F(StartScreen, HoldingAnyKeyProceedsOnceLoaded) {
    for (int i = 0; i < 120 && !loader->hasLoaded; ++i) world->StepFrames(1);
    ASSERT_TRUE(loader->hasLoaded);
    Input::Of(*world).PressKey(KeyCode::Space);
    world->StepFrames(1);
    EXPECT_TRUE(loader->isFading);
    world->RunSeconds(0.5);
    EXPECT_EQ(world->ActiveScene(), "floor");
}

TEST_F(StartScreen, TheSplashTapReachesTheControllerAndTheSeedIsShown) {
    for (int i = 0; i < 120 && !loader->hasLoaded; ++i) world->StepFrames(1);
    loader->LoadScene();
    world->RunSeconds(0.5);
    ASSERT_EQ(world->ActiveScene(), "floor");
    GameManager* gm = GameManager::instance;
    world->StepFrames(1);
    GameObject* seed = world->Find("SplashScreen/Seed");
    ASSERT_NE(seed, nullptr);
    EXPECT_EQ(seed->GetComponent<Text>()->text, "Seed: " + gm->GameSeed);

    // A tap that lands on something solid in the world asks the controller to move on.
    GameObject* thing = world->CreateObject("Thing");
    Camera* cam = Camera::Main(*world);
    ASSERT_NE(cam, nullptr);
    thing->SetPosition(cam->gameObject().Position().XY());
    thing->AddComponent<BoxCollider2D>();
    world->StepFrames(1);
    Vec3 screen = cam->WorldToScreenPoint(thing->Position());
    Input::Of(*world).BeginTouch(3, screen.XY());
    world->StepFrames(1);
    Input::Of(*world).EndTouch(3, screen.XY());
    world->StepFrames(1);
    EXPECT_TRUE(gm->warningSplashIsFading) << "the first tap fades the warning";
}

}  // namespace
