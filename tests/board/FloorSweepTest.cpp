// Builds many floors across many seeds, in the story and the free game, and walks their doors,
// doing what the opening sequence's doors do as their rooms come and go. Any template name the
// generator writes that does not load, and any build that fails, fails the sweep.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "app/FloorTool.h"
#include "board/BoardFixture.h"
#include "engine/Log.h"

using namespace game;
using board_test::FindDoor;
using board_test::FloorWorld;
using engine::Vec2;

namespace {

void CheckNames(const FloorWorld& f, std::set<std::string>& missing) {
    const engine::TemplateStore& templates = board_test::BoardAssets().templates;
    const BoardManager& b = *f.board;
    for (int x = 0; x < 31; ++x)
        for (int y = 0; y < 41; ++y) {
            const tile* t = b.savedStaticObjects.Get(x, y);
            for (const auto* layer : {&t->layer_0, &t->layer_1, &t->layer_2})
                if (*layer && !templates.Has(**layer)) missing.insert(**layer);
            for (int slot = 0; slot < 35; ++slot)
                if (const SaveObject* s = b.savedDynamicObjects.Get(x, y, slot);
                    s->objectName && !templates.Has(*s->objectName))
                    missing.insert(*s->objectName);
        }
}

TEST(FloorSweep, ManyFloorsWalkedThroughTheirDoors) {
    std::set<std::string> missing;
    std::set<std::string> kinds;
    int walks = 0;
    for (bool freeGame : {false, true}) {
        for (int seed = 0; seed < 30; ++seed) {
            SCOPED_TRACE((freeGame ? "free game, seed " : "story, seed ") + std::to_string(seed));
            engine::LogCapture log;
            FloorWorld f({"GameManager.GameSeed=\"sweep" + std::to_string(seed) + "\"",
                          std::string("GameManager.isFreeGame=") + (freeGame ? "true" : "false"),
                          "BoardManager.forceGhostFollower=true"});
            BoardManager& b = *f.board;
            // The story's first escape behind him, as on later floors (the doors of the rooms
            // still to come start passable).
            f.gm->isDoorStuck = false;
            // A frame before the first walk, as the game plays: the set pieces' start steps ask
            // for the rooms beside the first one while it is still the room shown.
            f.world->StepFrames(1);
            std::mt19937 walker(static_cast<unsigned>(seed));
            for (int step = 0; step < 14; ++step) {
                std::vector<char> sides;
                // The free run's hallway keeps its top door shut: the stalker's way in, not his.
                const bool topShut =
                    freeGame && FindDoor(b, "TopDoorStartingHallway") != Vec2{-1, -1};
                for (char side : {'T', 'B', 'L', 'R'})
                    if (FindDoor(b, SideDoor(side)) != Vec2{-1, -1} && !(side == 'T' && topShut))
                        sides.push_back(side);
                ASSERT_FALSE(sides.empty())
                    << "a room without doors at " << b.current_screen_start.x << ","
                    << b.current_screen_start.y;
                const char side = sides[walker() % sides.size()];
                ASSERT_TRUE(f.Walk(side));
                ++walks;
                const Vec2 s = b.current_screen_start;
                EXPECT_EQ(int(s.x) % 6, 0);
                EXPECT_EQ(int(s.y) % 8, 0);
                const std::string stopped = board_test::WhyNoStepIn(f, side);
                ASSERT_EQ(stopped, "")
                    << "after walking " << side << " into the room at " << s.x << "," << s.y;
                const std::string corner = b.TileAt(s.x, s.y)->layer_0.value_or("?");
                kinds.insert(corner.substr(std::min<std::size_t>(corner.size(), 16)));
            }
            CheckNames(f, missing);
            for (const std::string& line : log.Lines()) {
                EXPECT_EQ(line.find("no template"), std::string::npos) << line;
                EXPECT_EQ(line.find("failed"), std::string::npos) << line;
            }
        }
    }
    std::string names;
    for (const std::string& m : missing) names += m + " ";
    EXPECT_TRUE(missing.empty()) << "missing templates: " << names;
    // Hallways, bathrooms, bedrooms, burned rooms, both haunted rooms, and a corner turned door.
    EXPECT_GE(kinds.size(), 6u) << "the sweep met most kinds of room";
    EXPECT_EQ(walks, 2 * 30 * 14);
}

}  // namespace
