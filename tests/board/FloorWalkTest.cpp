// Long random walks over many floors of both modes, with the generator's own settings (the
// stalker's roll is drawn, not forced). After every room change the player must be able to step
// into the room he was put in, and every rebuild of the story's starting room must come out as
// the floor start built it. Several thousand room changes; labelled "slow" by its suite's name.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/FloorTool.h"
#include "board/BoardFixture.h"

using namespace game;
using board_test::FindDoor;
using board_test::FloorWorld;
using engine::Vec2;

namespace {

constexpr int SEEDS = 40;             // per mode
constexpr int CHANGES_PER_WALK = 45;  // room changes per floor

// The starting room's tiles (12..15 x 16..19), base and furniture.
std::vector<std::string> StartingRoom(const BoardManager& b) {
    std::vector<std::string> out;
    for (int x = 12; x < 16; ++x)
        for (int y = 16; y < 20; ++y) {
            const tile* t = b.savedStaticObjects.Get(x, y);
            out.push_back(t->layer_0.value_or("-") + "/" + t->layer_1.value_or("-"));
        }
    return out;
}

TEST(SlowFloorWalk, EveryRoomChangeLeavesAWayInAndTheStartingRoomComesBackAsBuilt) {
    int changes = 0, rebuilds = 0;
    for (bool freeGame : {false, true}) {
        for (int seed = 0; seed < SEEDS; ++seed) {
            const std::string gameSeed = "walk" + std::to_string(seed);
            SCOPED_TRACE((freeGame ? "free game, seed " : "story, seed ") + gameSeed);
            FloorWorld f({"GameManager.GameSeed=\"" + gameSeed + "\"",
                          std::string("GameManager.isFreeGame=") + (freeGame ? "true" : "false")});
            BoardManager& b = *f.board;
            // The story's first escape behind him, as on later floors (the doors of the rooms
            // still to come start passable).
            f.gm->isDoorStuck = false;
            // A frame before the first walk, as the game plays: the set pieces' start steps ask
            // for the rooms beside the first one while it is still the room shown.
            f.world->StepFrames(1);
            const std::vector<std::string> firstBuild = StartingRoom(b);
            std::mt19937 walker(static_cast<unsigned>(seed) * 7919u + (freeGame ? 1u : 0u));
            std::string path;
            for (int step = 0; step < CHANGES_PER_WALK; ++step) {
                std::vector<char> sides;
                // The free run's hallway keeps its top door shut: the stalker's way in, not his.
                const bool topShut =
                    freeGame && FindDoor(b, "TopDoorStartingHallway") != Vec2{-1, -1};
                for (char side : {'T', 'B', 'L', 'R'})
                    if (FindDoor(b, SideDoor(side)) != Vec2{-1, -1} && !(side == 'T' && topShut))
                        sides.push_back(side);
                ASSERT_FALSE(sides.empty()) << "a room without doors after " << path;
                const bool wasStartingRoom =
                    FindDoor(b, "RightDoorStartingBedroom") != Vec2{-1, -1};
                const char side = sides[walker() % sides.size()];
                path += side;
                ASSERT_TRUE(f.Walk(side));
                ++changes;
                const std::string stopped = board_test::WhyNoStepIn(f, side);
                ASSERT_EQ(stopped, "") << "walk " << path;
                if (wasStartingRoom && !freeGame) {
                    ++rebuilds;
                    ASSERT_EQ(StartingRoom(b), firstBuild)
                        << "the starting room rebuilt after walk " << path;
                }
            }
        }
    }
    EXPECT_EQ(changes, 2 * SEEDS * CHANGES_PER_WALK);
    EXPECT_GT(rebuilds, SEEDS) << "the walks leave the starting room often enough to matter";
}

}  // namespace
