// The stalker in the real floor scene: the controller, its floor generator, Mark from his
// template and the stalker the floor generator made. The fixture skips the splash and the
// opening (setup done, the stalker's opening routine stopped and the stalker shown where the
// test puts it), so a test starts from a plain turn.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/Player.h"
#include "board/BoardManager.h"
#include "engine/GameObject.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "ghosts/Adam_Searching.h"
#include "story/StartingBed.h"
#include "support/GameAssets.h"

namespace stalker_kit {

using engine::Vec2;
using engine::Vec3;

class StalkerScene : public ::testing::Test {
protected:
    void SetUp() override { Load({}); }
    void TearDown() override {
        world.reset();
        game::GameManager::instance = nullptr;
        game::SoundManager::instance = nullptr;
    }

    void Load(const std::vector<std::string>& overrides) {
        world.reset();
        game::GameManager::instance = nullptr;
        game::SoundManager::instance = nullptr;
        world = std::make_unique<engine::World>(testing_support::GameAssets());
        for (const std::string& o : overrides) {
            std::string error;
            ASSERT_TRUE(world->AddFieldOverride(o, &error)) << error;
        }
        world->LoadSceneNow("floor");
        gm = game::GameManager::instance;
        ASSERT_NE(gm, nullptr);
        board = gm->gameObject().GetComponent<game::BoardManager>();
        ASSERT_NE(board, nullptr);
        engine::GameObject* m = world->FindWithTag("Player");
        ASSERT_NE(m, nullptr);
        mark = m->GetComponent<game::Player>();
        m->GetComponent<engine::SpriteRenderer>()->SetEnabled(true);
        ASSERT_TRUE(board->ghostFollower) << "the floor made no stalker";
        adam = board->ghostFollower->GetComponent<game::Adam_Searching>();
        ASSERT_NE(adam, nullptr);
        gm->doingSetup = false;
        gm->isDoorStuck = false;
        // Up already: the bed he woke in holds him no more.
        for (engine::GameObject* o : world->AllObjects())
            if (auto* bed = o->GetComponent<game::StartingBed>()) bed->WokeUp = true;
        world->StepFrames(1);
    }

    // Ends the opening and shows the stalker on `at`, ready for its next turn.
    void Release(Vec2 at) {
        adam->StopAllCoroutines();
        Place(at);
        adam->gameObject().GetComponent<engine::SpriteRenderer>()->SetEnabled(true);
        adam->gameObject().GetComponent<engine::SpriteRenderer>()->color = {1, 1, 1, 1};
        if (adam->boxCollider) adam->boxCollider->SetEnabled(true);
        adam->isGivingHeadStart = false;
        adam->isWaitingToMove = false;
    }
    void Place(Vec2 at) {
        adam->gameObject().SetPosition({at.x, at.y, 0});
        if (adam->rb2D) adam->rb2D->SetPosition(at);
    }
    void PlaceMark(Vec2 at) {
        mark->gameObject().SetPosition({at.x, at.y, 0});
        if (mark->rb2D) mark->rb2D->SetPosition(at);
    }
    Vec2 AdamAt() const { return adam->gameObject().Position().XY(); }
    Vec2 MarkAt() const { return mark->gameObject().Position().XY(); }
    std::string Layer0(int x, int y) const {
        const game::tile* t = board->savedStaticObjects.Get(x, y);
        return t && t->layer_0 ? *t->layer_0 : std::string();
    }
    std::string Layer1(int x, int y) const {
        const game::tile* t = board->savedStaticObjects.Get(x, y);
        return t && t->layer_1 ? *t->layer_1 : std::string();
    }
    // A hand-made room of the real tile templates on the floor's grid, shown as the floor
    // generator shows a room: the saved tiles and their live objects. Rows run from the top;
    // '.' floor, 'W' wall, 'M' floor under a bed's middle piece, 'H' under the haunted bed's,
    // ' ' nothing.
    void BuildRoom(Vec2 origin, const std::vector<std::string>& rows) {
        const int height = static_cast<int>(rows.size());
        for (int row = 0; row < height; ++row)
            for (int i = 0; i < static_cast<int>(rows[static_cast<std::size_t>(row)].size()); ++i) {
                const char c = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(i)];
                if (c == ' ') continue;
                const int x = static_cast<int>(origin.x) + i;
                const int y = static_cast<int>(origin.y) + height - 1 - row;
                game::tile* t = board->savedStaticObjects.Get(x, y);
                ASSERT_NE(t, nullptr);
                const char* base = c == 'W' ? "TopWall" : "Floor";
                t->layer_0 = base;
                const Vec3 at{static_cast<float>(x), static_cast<float>(y), 0};
                *board->loadedObjects_0.Get(x, y) =
                    world->Instantiate(std::string("Prefabs\\") + base, at);
                if (c == 'M' || c == 'H') {
                    const char* piece =
                        c == 'M' ? "MidDoubleBedFurnature" : "MidBedHauntedFurnature";
                    t->layer_1 = piece;
                    *board->loadedObjects_1.Get(x, y) =
                        world->Instantiate(std::string("Prefabs\\") + piece, at);
                }
            }
    }

    // Mark walks one tile and the frames run until he stands still.
    bool Step(int x, int y) {
        if (!mark->AttemptMove(x, y)) return false;
        for (int i = 0; i < 60 && mark->isMoving; ++i) world->StepFrames(1);
        return true;
    }
    void Seconds(double s) { world->RunSeconds(s); }

    std::unique_ptr<engine::World> world;
    game::GameManager* gm = nullptr;
    game::BoardManager* board = nullptr;
    game::Player* mark = nullptr;
    game::Adam_Searching* adam = nullptr;
};

}  // namespace stalker_kit
