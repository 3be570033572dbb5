#include <gtest/gtest.h>

#include <memory>

#include "actors/Player.h"
#include "board/BoardManager.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "flow/GameManager.h"
#include "support/GameAssets.h"

using namespace engine;

namespace {

// Holding a key across a door must take Mark through it whatever the display's frame rate: on
// a fast screen most frames have no physics step to report that he stands in the door.
TEST(DoorCrossing, AHeldKeyTakesMarkThroughTheDoorAtAnyFrameRate) {
    for (float fps : {30.0f, 60.0f, 144.0f, 240.0f, 500.0f}) {
        game::GameManager::instance = nullptr;
        auto world = std::make_unique<World>(testing_support::GameAssets());
        std::string error;
        ASSERT_TRUE(world->AddFieldOverride("GameManager.isFreeGame=true", &error)) << error;
        ASSERT_TRUE(world->AddFieldOverride("GameManager.GameSeed=abc", &error)) << error;
        world->frameTime = 1.0f / fps;
        world->LoadSceneNow("floor");
        game::GameManager* gm = game::GameManager::instance;
        ASSERT_NE(gm, nullptr);
        auto* board = gm->gameObject().GetComponent<game::BoardManager>();
        gm->doingSetup = false;
        // Past the title (which takes the keys pressed while it is up).
        for (const char* screen : {"SplashScreen", "WarningSplash"})
            if (GameObject* o = world->Find(screen)) o->SetActive(false);
        // The run's opening would take him through the hallway's right door by script; this is
        // about his own walk.
        GameObject* mark = world->FindWithTag("Player");
        ASSERT_NE(mark, nullptr);
        mark->GetComponent<game::Player>()->hasTriggerFreeCinematic = true;
        const Vec2 first = board->current_screen_start;
        Input::Of(*world).PressKey(KeyCode::RightArrow);
        // Long enough for the first door and the room change, not for the next room's door.
        world->RunSeconds(1.4);
        EXPECT_EQ(board->current_screen_start.x, first.x + 6) << "at " << fps << " frames a second";
        Input::Of(*world).ReleaseKey(KeyCode::RightArrow);
        world->RunSeconds(0.5);
        EXPECT_EQ(board->current_screen_start.x, first.x + 6) << "and he stays in the new room";
        world.reset();
    }
    game::GameManager::instance = nullptr;
}

}  // namespace
