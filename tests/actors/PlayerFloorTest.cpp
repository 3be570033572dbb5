// The player on a real floor: the floor generator builds the story's starting room and Mark from
// his template, and he walks out through a door into a room built for him.
#include <gtest/gtest.h>

#include <memory>

#include "actors/Player.h"
#include "board/BoardManager.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "story/StartingBed.h"
#include "support/GameAssets.h"

using namespace engine;

namespace {

class PlayerOnTheFloor : public ::testing::Test {
protected:
    void SetUp() override {
        game::GameManager::instance = nullptr;
        game::SoundManager::instance = nullptr;
        world = std::make_unique<World>(testing_support::GameAssets());
        world->LoadSceneNow("floor");
        gm = game::GameManager::instance;
        ASSERT_NE(gm, nullptr);
        board = gm->gameObject().GetComponent<game::BoardManager>();
        ASSERT_NE(board, nullptr);
        gm->playerIsKillable = false;  // the stalker waits in the starting room
        // As on every floor after the story's first escape: the starting door gives way, and
        // the bed he woke in holds him no more.
        gm->isDoorStuck = false;
        for (GameObject* o : world->AllObjects())
            if (auto* bed = o->GetComponent<game::StartingBed>()) bed->WokeUp = true;
        GameObject* mark = world->FindWithTag("Player");
        ASSERT_NE(mark, nullptr) << "the floor generator made him";
        player = mark->GetComponent<game::Player>();
        ASSERT_NE(player, nullptr);
        mark->GetComponent<SpriteRenderer>()->SetEnabled(true);  // as the wake-up does
        // Past the title (which takes the keys pressed while it is up).
        for (const char* screen : {"SplashScreen", "WarningSplash"})
            if (GameObject* o = world->Find(screen)) o->SetActive(false);
        world->StepFrames(1);
    }
    void TearDown() override {
        world.reset();
        game::GameManager::instance = nullptr;
        game::SoundManager::instance = nullptr;
    }
    GameObject* ShownDoor(const std::string& tag) {
        for (GameObject* o : world->AllObjects())
            if (o->tag == tag && o->ActiveInHierarchy() && !o->IsDestroying() &&
                game::Player::IsDoorName(o->name))
                return o;
        return nullptr;
    }

    std::unique_ptr<World> world;
    game::GameManager* gm = nullptr;
    game::BoardManager* board = nullptr;
    game::Player* player = nullptr;
};

TEST_F(PlayerOnTheFloor, HeWalksOutOfTheStartingRoomIntoTheHallwayBuiltForHim) {
    GameObject* door = ShownDoor("BotDoor");
    ASSERT_NE(door, nullptr) << "the starting room has its bottom door";
    const Vec2 doorAt = door->Position().XY();
    const Vec2 room = board->current_screen_start;

    player->TeleportMark(doorAt + Vec2{0, 1});  // the tile inside the door
    world->StepFrames(3);
    ASSERT_EQ(player->BodyPosition(), (doorAt + Vec2{0, 1}));
    Input::Of(*world).PressKey(KeyCode::DownArrow);
    for (int frame = 0; frame < 120 && !player->changingRoom; ++frame) world->StepFrames(1);
    Input::Of(*world).ReleaseKey(KeyCode::DownArrow);
    ASSERT_TRUE(player->changingRoom) << "standing in the door started the change";
    world->RunSeconds(1);

    EXPECT_EQ(board->current_screen_start, (room - Vec2{0, 8})) << "the room below is shown";
    EXPECT_FALSE(gm->buildStartingHallway) << "asked for by the door, used by the build";
    EXPECT_TRUE(player->topMovementLocked);
    EXPECT_FALSE(player->changingRoom);
    const Vec2 arrived = player->BodyPosition();
    EXPECT_LT(arrived.y, room.y) << "standing in the new room";
    bool onTopDoor = false;
    for (Collider2D* c : Physics2D::Of(*world).OverlapPointAll(arrived))
        onTopDoor |= c->gameObject().tag == "TopDoor";
    EXPECT_TRUE(onTopDoor) << "on the new room's top door";

    world->RunSeconds(2);
    EXPECT_EQ(board->current_screen_start, (room - Vec2{0, 8})) << "and he does not bounce back";
    EXPECT_EQ(player->BodyPosition(), arrived);
}

}  // namespace
