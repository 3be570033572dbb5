// The room ghosts against the real stalker in the floor scene: its kills of the bedroom and the
// shower ghost (once each, the bedroom ghost spared while it jump-scares), the touch the ghosts
// hand it, and the win the two kills add up to.
#include <cmath>
#include <string>
#include <vector>

#include "board/BoardManager.h"
#include "engine/animation/Animator.h"
#include "ghosts/HauntedBedroomGhost.h"
#include "ghosts/ShowerGhost.h"
#include "ghosts/StalkerKit.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

class RoomGhostsAndStalker : public stalker_kit::StalkerScene {
protected:
    void SetUp() override {
        StalkerScene::SetUp();
        BuildRoom({0, 0}, {
                              "WWWWWWWWW",
                              "W.......W",
                              "W.......W",
                              "W.......W",
                              "W.......W",
                              "W.......W",
                              "WWWWWWWWW",
                          });
        PlaceMark({1, 5});
        sink_ = std::make_unique<engine::trace::ScopedSink>(
            [this](std::string_view e, const engine::Json& f) {
                if (e == "flag") flags.push_back(f.dump());
            });
    }
    template <class Kind>
    Kind* Spawn(const char* prefab, Vec2 at) {
        GameObject* o = world->Instantiate(std::string("Prefabs\\") + prefab, {at.x, at.y, 0});
        EXPECT_NE(o, nullptr) << prefab;
        world->StepFrames(1);
        return o ? o->GetComponent<Kind>() : nullptr;
    }
    // The stalker stands left of `ghost`, free for a turn, and walks into it.
    bool WalkInto(engine::Component* ghost) {
        const Vec2 at = ghost->gameObject().Position().XY();
        Release(at - Vec2{1, 0});
        world->StepFrames(1);
        adam->xDir = 1;
        adam->yDir = 0;
        return adam->AttemptMove(1, 0);
    }
    int Count(const std::string& flag) const {
        int n = 0;
        for (const std::string& f : flags) n += f == flag;
        return n;
    }

    std::vector<std::string> flags;
    std::unique_ptr<engine::trace::ScopedSink> sink_;
};

constexpr const char* BEDROOM_DEAD = R"({"name":"BedroomGhost.isDead","value":true})";
constexpr const char* SHOWER_DEAD = R"({"name":"ShowerGhost.isDead","value":true})";

TEST_F(RoomGhostsAndStalker, ItsTwoKillsOnceEachWinTheHauntedRooms) {
    auto* bed = Spawn<game::HauntedBedroomGhost>("BedroomGhost", {4, 3});
    ASSERT_NE(bed, nullptr);

    // In the middle of its own jump scare the bedroom ghost is spared.
    bed->isJumpScaring = true;
    EXPECT_FALSE(WalkInto(bed));
    EXPECT_FALSE(bed->GetIsDead());
    EXPECT_FALSE(gm->isBedroomGhostDead);

    bed->isJumpScaring = false;
    EXPECT_FALSE(WalkInto(bed));
    EXPECT_TRUE(bed->GetIsDead());
    EXPECT_TRUE(gm->isBedroomGhostDead);
    EXPECT_TRUE(adam->KilledBedGhost);
    EXPECT_FALSE(gm->HasWinConditionBeenMet()) << "the bathroom is still haunted";
    world->StepFrames(3);
    EXPECT_EQ(AdamAt(), Vec2(4, 3)) << "it stands in the bed";
    adam->OnCantMove(&bed->gameObject());
    EXPECT_EQ(Count(BEDROOM_DEAD), 1) << "the bedroom ghost dies once";

    // The bedroom ghost's death wakes the bathroom.
    auto* shower = Spawn<game::ShowerGhost>("ShowerGhost", {5, 2});
    ASSERT_NE(shower, nullptr);
    ASSERT_TRUE(shower->gameObject().ActiveSelf());
    EXPECT_FALSE(WalkInto(shower));
    EXPECT_TRUE(shower->GetIsDead());
    EXPECT_TRUE(gm->isBathroomGhostDead);
    EXPECT_TRUE(gm->HasWinConditionBeenMet());
    world->StepFrames(3);
    EXPECT_EQ(AdamAt(), Vec2(5, 2)) << "it stands on the shower's tile, where it took the ghost";
    adam->OnCantMove(&shower->gameObject());
    EXPECT_EQ(Count(SHOWER_DEAD), 1) << "the shower ghost dies once";
}

TEST_F(RoomGhostsAndStalker, AGhostsBodyHandsTheStalkerItsTouchUnlessEitherJumpScares) {
    struct Case {
        const char* what;
        bool stalkerScaring;
        bool ghostScaring;
        bool killed;
    };
    for (const Case& c : {Case{"the stalker is jump-scaring", true, false, false},
                          Case{"the ghost is jump-scaring", false, true, false},
                          Case{"neither", false, false, true}}) {
        gm->isBedroomGhostDead = false;
        auto* bed = Spawn<game::HauntedBedroomGhost>("BedroomGhost", {4, 3});
        ASSERT_NE(bed, nullptr);
        Release({2, 3});
        adam->isJumpScaring = c.stalkerScaring;
        bed->isJumpScaring = c.ghostScaring;
        bed->OnTriggerEnter2D(*adam->boxCollider);
        EXPECT_EQ(bed->GetIsDead(), c.killed) << c.what;
        EXPECT_EQ(gm->isBedroomGhostDead, c.killed) << c.what;
        adam->isJumpScaring = false;
        world->Destroy(&bed->gameObject());
        world->StepFrames(1);
    }

    // The shower ghost's body, and the line of the stalker's step, both lead to its kill.
    gm->isBedroomGhostDead = true;
    auto* shower = Spawn<game::ShowerGhost>("ShowerGhost", {5, 2});
    ASSERT_NE(shower, nullptr);
    Release({2, 2});
    shower->OnTriggerEnter2D(*adam->boxCollider);
    EXPECT_TRUE(shower->GetIsDead());
    EXPECT_TRUE(gm->isBathroomGhostDead);
}

TEST_F(RoomGhostsAndStalker, AHuntingBedroomGhostsStepIntoTheStalkerEndsIt) {
    auto* bed = Spawn<game::HauntedBedroomGhost>("BedroomGhost", {4, 3});
    ASSERT_NE(bed, nullptr);
    Release({5, 3});
    adam->isWaitingToMove = true;
    PlaceMark({7, 3});
    world->StepFrames(1);
    bed->animator->Play("Aware");
    bed->MoveEnemy();
    EXPECT_TRUE(bed->GetIsDead());
    EXPECT_TRUE(gm->isBedroomGhostDead);
    EXPECT_EQ(Count(BEDROOM_DEAD), 1);
}

// The shower ghost's kill spot lies 0.1 tile below the shower (with the template's water offset
// of 0). Landing there left the stalker off the grid, and a mover off the grid has its one-tile
// steps refused: when Mark left the room at once, ending its hold before the landing was done,
// even the step down out of the shower was lost, and it stood between tiles until a jump or a
// path step put it back. It lands on the shower's own tile instead.
TEST_F(RoomGhostsAndStalker, TheStalkerLandsOnTheGridAfterTakingTheShowerGhost) {
    gm->isBedroomGhostDead = true;
    auto* shower = Spawn<game::ShowerGhost>("ShowerGhost", {5, 2});
    ASSERT_NE(shower, nullptr);
    ASSERT_NE(shower->GetAdamPosition().y, 2.0f) << "the kill spot itself is off the grid";
    EXPECT_FALSE(WalkInto(shower));
    ASSERT_TRUE(shower->GetIsDead());
    // Mark leaves the room in the same frame: the hold after the kill ends at once. The turns
    // are kept off meanwhile, so that only the kill moves the stalker.
    game::BoardManager::OnChangeRoom.Invoke(Vec2{0, 3});
    for (int frame = 0; frame < 30; ++frame) {
        adam->isWaitingToMove = true;
        world->StepFrames(1);
    }
    EXPECT_FALSE(adam->isGivingHeadStart);
    ASSERT_FALSE(adam->isMoving);
    const Vec2 at = AdamAt();
    EXPECT_EQ(at, Vec2(std::round(at.x), std::round(at.y))) << at.x << ", " << at.y;
    adam->AttemptMove(1, 0);
    EXPECT_TRUE(adam->isMoving) << "its next one-tile step is taken";
}

}  // namespace
