/*
 * Builds rooms on the board under fixed seeds and reads the result back tile by tile. The tests of
 * single rooms call the builders on a BareBoard; the others start a FloorWorld from override
 * strings and then force, rebuild or walk into rooms. Tiles live in savedStaticObjects whether or
 * not a room is shown, while loadedObjects_0 holds what stands on screen, so a room can be checked
 * as built but not shown. Random is shared state: a test seeds it before building, or compares its
 * state to learn whether a call drew from it.
 */
#include <gtest/gtest.h>

#include <set>

#include "board/Bathrooms.h"
#include "board/Bedrooms.h"
#include "board/BoardFixture.h"
#include "engine/Random.h"

using namespace game;
using board_test::BareBoard;
using board_test::FloorWorld;
using engine::Random;
using engine::Vec2;
using engine::Vec3;

namespace {

// The fixed seed gives both tests that use these overrides the same floor on each run.
const std::vector<std::string> STORY{"GameManager.GameSeed=\"abc\"",
                                     "BoardManager.enableGhostFollower=false"};

// Flattens one cell, 6 wide and 8 high, into 48 strings in a fixed order, so two snapshots compare
// with one ==. An empty layer becomes "-". Door states are left out, so a test that cares about
// them has to check layer_0_state itself. The tile pointer is used unchecked: start must be the
// cell's lowest corner, with the whole cell on the board.
std::vector<std::string> Cell(const BoardManager& b, Vec2 start) {
    std::vector<std::string> out;
    for (int x = int(start.x); x < int(start.x) + 6; ++x)
        for (int y = int(start.y); y < int(start.y) + 8; ++y) {
            const tile* t = b.savedStaticObjects.Get(x, y);
            out.push_back(t->layer_0.value_or("-") + "/" + t->layer_1.value_or("-"));
        }
    return out;
}

int DoorCount(const BoardManager& b, Vec2 start) {
    int n = 0;
    for (int x = int(start.x); x < int(start.x) + 6; ++x)
        for (int y = int(start.y); y < int(start.y) + 8; ++y)
            n += BoardManager::isDoor(b.savedStaticObjects.Get(x, y)->layer_0);
    return n;
}

TEST(EndingRoom, OneRoomOffTheGrid) {
    BareBoard bare;
    BoardManager& b = *bare.board;
    // Raised first, so that finding all three down at the end proves the setup lowered them.
    b.hasGhostFollower = b.hasBathroomGhost = b.hasBedroomGhost = true;
    Random::InitState(11);
    b.SetupEndingRoomScene();
    // Both corners belong to the room: 13 to 16 is four tiles a side, walls included, which leaves
    // the four inner tiles 14 to 15. The camera's 14.5 further down is the middle, (13 + 16) / 2.
    EXPECT_EQ(b.current_screen_start, (Vec2{13, 13}));
    EXPECT_EQ(b.current_screen_end, (Vec2{16, 16}));
    EXPECT_EQ(*b.TileAt(15, 16)->layer_0, "TopDoorBurnedroomHaunted");
    EXPECT_EQ(b.TileAt(15, 16)->layer_0_state, States{}) << "the way out is not shown open";
    EXPECT_EQ(*b.TileAt(16, 15)->layer_0, "RightDoorEndroomHaunted");
    EXPECT_EQ(*b.TileAt(16, 14)->layer_0, "RightWallEndroom");
    EXPECT_EQ(b.TileAt(14, 15)->layer_1, "TopStandaloneTVFurnatureEndroom");
    EXPECT_EQ(b.TileAt(14, 14)->layer_1, "FurnatureBedGameWon");
    EXPECT_EQ(b.TileAt(15, 14)->layer_1, "RightCupboardEndroomFurnature");
    EXPECT_FALSE(b.TileAt(15, 15)->layer_1) << "the tile inside both doors stays free";
    // The count covers x 13 to 18 and y 13 to 20, more than the room itself, so a stray door just
    // right of it or above it would be counted too.
    EXPECT_EQ(DoorCount(b, {13, 13}), 2);
    EXPECT_FALSE(b.hasGhostFollower || b.hasBathroomGhost || b.hasBedroomGhost);
    EXPECT_TRUE(*b.loadedObjects_0.Get(15, 16)) << "the room is shown";
    EXPECT_EQ(bare.camera->Position(), (Vec3{14.5f, 14.5f, -10}));
    // Two numbered floors, then the plain one.
    std::multiset<std::string> floors;
    for (int x = 14; x <= 15; ++x)
        for (int y = 14; y <= 15; ++y) floors.insert(*b.TileAt(x, y)->layer_0);
    // The draw decides where the numbered floors land, so only bounds are checked: four inner
    // tiles less at most one of each numbered kind leaves at least two plain ones.
    EXPECT_LE(floors.count("FloorEndroom1"), 1u);
    EXPECT_LE(floors.count("FloorEndroom2"), 1u);
    EXPECT_GE(floors.count("FloorEndroom"), 2u);
}

TEST(HauntedRooms, OnlyTheDoorTheyWereEnteredBy) {
    for (int seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        BareBoard bare;
        BoardManager& b = *bare.board;
        // Set so that the single door counted in each room below holds even with this flag on.
        b.forceAllDoors = true;
        Random::InitState(seed);
        HauntedBathroom bath;
        // The second argument is the tile just outside the new room and the name is the side its
        // door goes on: from (5, 10) the left door lands one tile right, at (6, 10). The bedroom
        // below is entered from (8, 13), so its top door lands one tile down, at (8, 12).
        b.MakeNewRoom({6, 8}, {5, 10}, "LeftDoor", &bath, true, true);
        EXPECT_EQ(DoorCount(b, {6, 8}), 1);
        EXPECT_EQ(*b.TileAt(6, 10)->layer_0, "LeftDoorBathroomHaunted");
        EXPECT_EQ(b.TileAt(8, 10)->layer_1, "MidShowerHauntedFurnature");

        // Both rooms use the same cell, so the board is reset between them; a door left from the
        // bathroom would be counted with the bedroom's.
        b.InitialiseList();
        HauntedBedroom bed;
        b.MakeNewRoom({6, 8}, {8, 13}, "TopDoor", &bed, true, true);
        EXPECT_EQ(DoorCount(b, {6, 8}), 1);
        EXPECT_EQ(*b.TileAt(8, 12)->layer_0, "TopDoorBedroomHaunted");
        EXPECT_EQ(b.TileAt(8, 10)->layer_1, "MidBedHauntedFurnature");
    }
}

TEST(ForcedBuilds, TheStartingRoomComesBackTheSameFromItsSeed) {
    // The stalker's roll is drawn at the first build (when it is on and not forced); the rebuild
    // must draw it too, and must read no door filter around wherever the player now stands.
    struct Case {
        const char* name;
        std::vector<std::string> overrides;
        bool bathroomBelowThePlayer;
    };
    const Case cases[] = {
        {"the stalker's roll drawn", {}, false},
        {"the stalker forced", {"BoardManager.forceGhostFollower=true"}, false},
        {"no stalker", {"BoardManager.enableGhostFollower=false"}, false},
        {"a starting bathroom below the player's cell", {}, true},
    };
    for (const Case& c : cases) {
        for (int seed = 0; seed < 10; ++seed) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            std::vector<std::string> overrides = c.overrides;
            // Each pass gets its own repeatable layout, "rebuild0" to "rebuild9". The inner quotes
            // are part of the override, as the seed is text.
            overrides.push_back("GameManager.GameSeed=\"rebuild" + std::to_string(seed) + "\"");
            FloorWorld f(overrides);
            BoardManager& b = *f.board;
            const auto before = Cell(b, {12, 16});
            const bool stalker = b.hasGhostFollower;
            // Opened by hand so that the rebuild has a state to lose: the tile names must come
            // back from the seed, but this must survive.
            b.TileAt(14, 16)->layer_0_state = States{{"DoorOpen", "True"}};
            if (c.bathroomBelowThePlayer) {
                // The player has walked down into the hallway; a request left standing built a
                // starting bathroom below it.
                b.RoomSeedElement = {6, 5};
                *b.roomType.Get(6, 4) = "StartingBathroom";
            }
            // Read after the case may have moved it, so the check below expects (6, 5) in the
            // bathroom case and the floor's own value in the others.
            const Vec2 element = b.RoomSeedElement;
            b.ForceStartingRoom();
            EXPECT_EQ(Cell(b, {12, 16}), before);
            EXPECT_EQ(b.TileAt(14, 16)->layer_0_state, (States{{"DoorOpen", "True"}}))
                << "states stay";
            EXPECT_EQ(b.RoomSeedElement, element);
            EXPECT_EQ(b.hasGhostFollower, stalker);
            // Mark's companion carries the tag too, as his child; she is no stalker.
            std::size_t ghosts = 0;
            for (engine::GameObject* g : f.world->FindGameObjectsWithTag("Enemy"))
                if (!g->Parent() || g->Parent()->tag != "Player") ++ghosts;
            EXPECT_EQ(ghosts, stalker ? 1u : 0u) << "never a second stalker";
        }
    }
}

TEST(ForcedBuilds, TheStartingBathroomBesideTheShownRoom) {
    FloorWorld f(STORY);
    BoardManager& b = *f.board;
    // Compared after the build: an unchanged state would mean the room was made without drawing,
    // or that the generator was put back afterwards.
    const Random::State state = Random::GetState();
    b.ForceRoomRightDoor({15, 17});
    EXPECT_NE(Random::GetState(), state) << "its draws continue the sequence";
    // The new room starts at x 18, one cell of 6 to the right of the shown room's 12, and its left
    // door is in row 17, the row passed in.
    EXPECT_EQ(*b.TileAt(18, 16)->layer_0, "OuterBotLeftWallBathroom");
    EXPECT_EQ(*b.TileAt(18, 17)->layer_0, "LeftDoorBathroom");
    EXPECT_EQ(b.TileAt(18, 17)->layer_0_state, (States{{"DoorOpen", "True"}}));
    EXPECT_EQ(DoorCount(b, {18, 16}), 1) << "a starting bathroom opens only to the left";
    EXPECT_EQ(*b.roomType.Get(6, 6), "StartingBathroom") << "written into the shown room's cell";
    EXPECT_EQ(b.current_screen_start, (Vec2{12, 16})) << "nothing is shown";
    EXPECT_FALSE(*b.loadedObjects_0.Get(18, 16));
}

TEST(ForcedBuilds, RoomsBesideTheStartingHallwayAreBuiltOncePerFloor) {
    FloorWorld f({"GameManager.GameSeed=\"abc\"", "GameManager.isFreeGame=true"});
    BoardManager& b = *f.board;
    const Vec2 left = b.GetDoorPosition({12, 16}, "LeftDoor");
    const Vec2 right = b.GetDoorPosition({12, 16}, "RightDoor");
    // (-1, -1) stands for no such door. The test stops here in that case, since the calls below
    // need a real door tile to start from.
    ASSERT_NE(left, (Vec2{-1, -1}));
    ASSERT_NE(right, (Vec2{-1, -1}));
    b.ForceRoomLeftDoorStartingHallway({left.x, left.y, 0});
    // Cells are 6 tiles wide, so with the starting room at x 12 in column 6, the room at x 6 is
    // column 5 and the one at x 18 is column 7.
    EXPECT_EQ(*b.roomType.Get(5, 6), "VerticalHallway");
    EXPECT_EQ(b.RoomSeedElement, (Vec2{6, 6}));
    const auto built = Cell(b, {6, 16});
    // The generator is compared as well as the tiles, because a second build that happened to give
    // the same tiles would still have used up draws.
    const Random::State state = Random::GetState();
    b.ForceRoomLeftDoorStartingHallway({left.x, left.y, 0});
    EXPECT_EQ(Random::GetState(), state);
    EXPECT_EQ(Cell(b, {6, 16}), built);

    b.ForceRoomRightDoorStartingHallway({right.x, right.y, 0});
    EXPECT_EQ(*b.roomType.Get(7, 6), "HorizontalHallway");
    bool top = false;
    for (int x = 18; x < 24; ++x)
        for (int y = 16; y < 24; ++y)
            top |= b.TileAt(float(x), float(y))->layer_0.value_or("").find("TopDoor") !=
                   std::string::npos;
    EXPECT_FALSE(top) << "its top side is shut";
    EXPECT_TRUE(b.hasForceRoomLeftDoorStartingHallway && b.hasForceRoomRightDoorStartingHallway);

    // Walking in shows the pre-built room, with the door the player came through open.
    ASSERT_TRUE(f.Walk('L'));
    EXPECT_EQ(b.current_screen_start, (Vec2{6, 16}));
    // The same tiles as before the walk, so entering the cell did not build it again.
    EXPECT_EQ(Cell(b, {6, 16}), built);
    const Vec2 door = f.PlayerPosition();
    EXPECT_EQ(b.GetDoorPosition({6, 16}, "RightDoor"), door) << "he stands on its right door";
    EXPECT_EQ(b.TileAt(door.x, door.y)->layer_0_state, (States{{"DoorOpen", "True"}}));
    // The state the standing door was handed when the room was shown.
    engine::Ref<engine::GameObject>* live = b.loadedObjects_0.Get(int(door.x), int(door.y));
    // Get gives a pointer to a slot and the slot holds a reference, so both are tested before the
    // next line follows them.
    ASSERT_TRUE(live && *live);
    EXPECT_EQ((*live)->Position().XY(), door);
}

TEST(ForcedBuilds, TheStartingHallwayIsBuiltByTheFirstWalkDown) {
    FloorWorld f(STORY);
    ASSERT_TRUE(f.Walk('B'));
    EXPECT_FALSE(f.gm->buildStartingHallway);
    // The hallway takes the cell below the starting room: its bottom row is 16 - 8 = 8, and its
    // side doors stand at x 12 and 17, the first and last columns of the cell.
    EXPECT_EQ(f.Layer0(15, 8), "BotDoorStartingHallway");
    EXPECT_EQ(f.Layer0(12, 9), "LeftDoorStartingHallway");
    EXPECT_EQ(f.Layer0(17, 9), "RightDoorStartingHallway");
    // The starting room, taken down, rebuilds itself and writes its kind into his new cell.
    EXPECT_EQ(*f.board->roomType.Get(6, 5), "StartingRoom");
}

}  // namespace
