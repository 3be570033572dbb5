// The bounded path search over a hand-built floor: one letter a tile, the bottom row is y = 0.
//   . floor   D door   W wall   M a furniture middle piece on floor   space outside every room
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ghosts/Enemy.h"
#include "ghosts/PathSearch.h"

using engine::Vec2;
using game::FindTilePath;
using game::Grid;
using game::PathQuery;
using game::tile;

namespace {

// Turns small letter maps into tile grids, runs the search on them and compares the returned
// tiles. Floor names the layers of a tile by its letter, and Search wraps the grid in a query with
// the other settings at their defaults. A result lists both end tiles, starting with the target,
// and an empty one means no path. The last test leaves the search aside and checks how layer names
// are sorted into floor, wall, door and furniture.
Grid<tile> Floor(const std::vector<std::string>& rows) {
    const int height = static_cast<int>(rows.size());
    // The width comes from the first row, so a map needs at least one row and rows of equal
    // length.
    const int width = static_cast<int>(rows[0].size());
    Grid<tile> grid(width, height);
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x) {
            // The first string is the top of the map, so rows are flipped: in a map of five rows,
            // row 0 becomes y = 4 and row 4 becomes y = 0.
            tile& t = *grid.Get(x, height - 1 - row);
            switch (rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)]) {
                case '.':
                    t.layer_0 = "FloorHallway";
                    break;
                case 'D':
                    t.layer_0 = "LeftDoor3";
                    break;
                case 'W':
                    t.layer_0 = "TopWallHallway";
                    break;
                case 'M':
                    t.layer_0 = "FloorBedroom";
                    // The furniture lies on the second layer above an ordinary floor, so a search
                    // that looked at the first layer alone would walk through it. The mixed
                    // capitals check that case is ignored.
                    t.layer_1 = "midBEDhauntedFURNATURE";
                    break;
                default:
                    break;
            }
        }
    return grid;
}

std::vector<Vec2> Search(const Grid<tile>& grid, Vec2 start, Vec2 end) {
    PathQuery q;
    // The query borrows the grid by pointer, so the grid has to outlive the search.
    q.savedStaticObjects = &grid;
    return FindTilePath(start, end, q);
}

TEST(FindPath, RunsFromTheEndBackToTheStart) {
    auto grid = Floor({
        "WWWWWWW",
        "W.....W",
        "WWWWWWW",
    });
    EXPECT_EQ(Search(grid, {1, 1}, {4, 1}), (std::vector<Vec2>{{4, 1}, {3, 1}, {2, 1}, {1, 1}}));
    EXPECT_EQ(Search(grid, {4, 1}, {1, 1}), (std::vector<Vec2>{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
    // Points are cut to whole tiles toward zero first.
    EXPECT_EQ(Search(grid, {1.9f, 1.2f}, {2.7f, 1.9f}), (std::vector<Vec2>{{2, 1}, {1, 1}}));
}

TEST(FindPath, EdgeCases) {
    // A long corridor: 21 floor tiles in a row, walled in.
    std::string wall(23, 'W');
    // Floor runs from x = 1 to x = 21, so a search from one end to the other needs 20 steps, one
    // more than it can reach.
    std::string corridor = "W" + std::string(21, '.') + "W";
    auto longHall = Floor({wall, corridor, wall});
    auto room = Floor({
        "WWWWWWW",
        "W.....W",
        "W.WMW.W",
        "W.....W",
        "WWWWWWW",
    });
    auto doorway = Floor({
        "WWWWW",
        "W.D.W",
        "WWWWW",
    });
    auto boxedIn = Floor({
        "WWWWW",
        "W.W.W",
        "WWWWW",
    });
    // This map has no wall round it. From (0, 0) the search meets a neighbour outside the grid and
    // gives up, although the target is on open floor, so maps need a border.
    auto edge = Floor({
        "...",
        "...",
    });
    struct Case {
        const char* what;
        const Grid<tile>* grid;
        Vec2 start, end;
        // Counts tiles and not steps, so 19 steps give 20. The way round the furniture goes (3,
        // 1), (2, 1), (1, 1), (1, 2), (1, 3), (2, 3), (3, 3), or its mirror image, which is seven
        // tiles without a diagonal.
        std::size_t length;  // 0: no path
    };
    const Case cases[] = {
        {"start equal to end gives the one tile", &room, {1, 1}, {1, 1}, 1},
        {"19 steps apart is reached", &longHall, {1, 1}, {20, 1}, 20},
        {"20 steps apart is beyond the 20 expansions", &longHall, {1, 1}, {21, 1}, 0},
        {"a door tile is entered", &doorway, {1, 1}, {3, 1}, 3},
        {"a middle furniture piece is never entered, whatever its case", &room, {3, 1}, {3, 2}, 0},
        {"the way round the furniture", &room, {3, 1}, {3, 3}, 7},
        {"walls all round: the open list runs dry", &boxedIn, {1, 1}, {3, 1}, 0},
        {"a neighbour off the grid ends the search", &edge, {0, 0}, {2, 1}, 0},
    };
    for (const Case& c : cases) {
        auto path = Search(*c.grid, c.start, c.end);
        EXPECT_EQ(path.size(), c.length) << c.what;
        // front and back may not be called on an empty vector, and cases without a path have
        // nothing more to check.
        if (!path.empty()) {
            EXPECT_EQ(path.front(), c.end) << c.what;
            EXPECT_EQ(path.back(), c.start) << c.what;
        }
    }
}

TEST(FindPath, OnlyLoadedTilesNeedALiveBaseObject) {
    auto grid = Floor({
        "WWWWW",
        "W...W",
        "WWWWW",
    });
    // As large as the floor but filled with empty references, so no tile has a live object.
    Grid<engine::Ref<engine::GameObject>> loaded(5, 3);
    PathQuery q;
    q.savedStaticObjects = &grid;
    q.loadedObjects_0 = &loaded;
    q.onlyLoadedTiles = true;
    EXPECT_TRUE(FindTilePath({1, 1}, {3, 1}, q).empty()) << "nothing of the room is shown";
    // With the switch off, the same empty references no longer matter and the three tiles are
    // found.
    q.onlyLoadedTiles = false;
    EXPECT_EQ(FindTilePath({1, 1}, {3, 1}, q).size(), 3u);
    q.savedStaticObjects = nullptr;
    EXPECT_TRUE(FindTilePath({1, 1}, {3, 1}, q).empty()) << "no floor yet";
}

TEST(FindPath, AnOpenNodeTakesTheParentOfItsLatestCandidate) {
    // From (1, 2) to (3, 1) in an open square. Down is opened first and scores best, but the
    // later expansions overwrite the parents of (2, 1) and of the target without weighing them,
    // so the path that comes back runs along the upper row and then down.
    auto grid = Floor({
        "WWWWW",
        "W...W",
        "W...W",
        "WWWWW",
    });
    // The lower row, through (1, 1) and (2, 1), would be four tiles long as well. A check of the
    // length could not tell the two routes apart, so the exact tiles are compared.
    EXPECT_EQ(Search(grid, {1, 2}, {3, 1}), (std::vector<Vec2>{{3, 1}, {3, 2}, {2, 2}, {1, 2}}));
}

TEST(TileKinds, NamesAreTestedIgnoringCase) {
    using E = game::Enemy;
    EXPECT_TRUE(E::IsFloor(std::string("floorBathroom")));
    EXPECT_FALSE(E::IsFloor(std::nullopt));
    EXPECT_TRUE(E::IsWall(std::string("OuterTopLeftWALL")));
    EXPECT_FALSE(E::IsWall(std::string("FloorHallway")));
    // The side may come in any capitals, and whatever follows the word door is ignored, be it a
    // number, a room or a clone suffix.
    for (const char* door : {"TopDoor", "botdoor4", "LeftDoorStartingHallway", "RIGHTDOOR(Clone)"})
        EXPECT_TRUE(E::IsDoor(std::string(door))) << door;
    EXPECT_FALSE(E::IsDoor(std::string("TopWall")));
    EXPECT_FALSE(E::IsDoor(std::nullopt));
    EXPECT_TRUE(E::IsFurnature(std::string("MidBedHauntedFurnature")));
    EXPECT_FALSE(E::IsFurnature(std::string("TopBedHauntedFurnature"))) << "only the middle";
    // Neither half is enough alone: this name has the middle but no furniture, and the one above
    // it has furniture but no middle. An absent layer is no kind of tile.
    EXPECT_FALSE(E::IsFurnature(std::string("MidWall")));
    EXPECT_FALSE(E::IsFurnature(std::nullopt));
}

}  // namespace
