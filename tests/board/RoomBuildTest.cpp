/*
 * Builds rooms on a board from fixed random seeds and reads the saved tiles back, to pin down
 * where doors, room kinds, free tiles and ghosts end up. A typical test sets the board's flags,
 * seeds the generator, calls MakeNewRoom and then looks into savedStaticObjects or
 * savedDynamicObjects. The generator is shared by the whole program, so the seed has to be set
 * before the build whose result is checked. Tests of doors cut in later first show a room with
 * InstantiateScreen and then call MakeNewDoor, because the cut concerns both the saved tile and
 * the object standing on it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "board/Bathrooms.h"
#include "board/Bedrooms.h"
#include "board/BoardFixture.h"
#include "board/Burnedrooms.h"
#include "board/Hallways.h"
#include "engine/Random.h"
#include "engine/Trace.h"

using namespace game;
using board_test::BareBoard;
using engine::Random;
using engine::Vec2;
using engine::Vec3;

namespace {

// The name is the tile's whole base name, such as "TopDoorHidden", and the side has to be read out
// of it.
struct Door {
    int x, y;
    std::string name;
};

// Doors in the cell at `start`, in scan order.
std::vector<Door> DoorsIn(const BoardManager& b, Vec2 start) {
    std::vector<Door> out;
    // A cell is 6 wide and 8 high, and the scan goes column by column from the bottom up. A place
    // for which Get returns null is skipped before its name is read.
    for (int x = int(start.x); x < int(start.x) + 6; ++x)
        for (int y = int(start.y); y < int(start.y) + 8; ++y)
            if (const tile* t = b.savedStaticObjects.Get(x, y);
                t && BoardManager::isDoor(t->layer_0))
                out.push_back({x, y, *t->layer_0});
    return out;
}

bool HasDoorAt(const std::vector<Door>& doors, int x, int y) {
    return std::any_of(doors.begin(), doors.end(),
                       [&](const Door& d) { return d.x == x && d.y == y; });
}

// Matches part of the name and minds upper and lower case, so "TopDoor" also counts
// "TopDoorBathroomHidden".
int DoorsOnSide(const std::vector<Door>& doors, const char* side) {
    return int(std::count_if(doors.begin(), doors.end(), [&](const Door& d) {
        return d.name.find(side) != std::string::npos;
    }));
}

// One build per seed, on a fresh board, with the configuration `setup` gives.
struct BuildCase {
    const char* name;
    Vec2 start;
    // A factory rather than a room, so that each of the 25 builds gets a new object and nothing
    // one build does to its room reaches the next.
    std::function<std::unique_ptr<Room>()> room;
    // The door of the new room through which it is entered, or "" for a room that nobody enters.
    const char* entry;
    // The tile just outside the new room that the player comes from: {5, 10} with "LeftDoor" leads
    // to a door at (6, 10). It may also miss the wall, which some cases do on purpose.
    Vec2 entryPos;
    bool forceAllDoors;
    // Runs after the build of each seed, so what it expects must hold for all 25 seeds and not
    // just for a lucky one.
    std::function<void(const std::vector<Door>&, const BoardManager&)> check;
};

// The cells at the board's edges are built with forced doors, which shows that the edge wins over
// the flag. The later cases fix the place and the state of the door the player enters by.
TEST(SideRules, DoorsOfANewRoom) {
    auto hall = [] { return std::make_unique<HorizontalHallway>(); };
    auto bed = [] { return std::make_unique<Bedroom>(); };
    auto bath = [] { return std::make_unique<Bathroom>(); };
    const std::vector<BuildCase> cases{
        {"left edge: no left door, even forced",
         {0, 8},
         hall,
         "",
         {0, 0},
         true,
         [](auto& d, auto&) {
             EXPECT_EQ(DoorsOnSide(d, "LeftDoor"), 0);
             EXPECT_TRUE(HasDoorAt(d, 1, 8)) << "forced bottom door at its first place";
             EXPECT_TRUE(HasDoorAt(d, 1, 10)) << "forced top door at its first place";
             EXPECT_TRUE(HasDoorAt(d, 5, 9)) << "a needed right door at the first place";
         }},
        {"bottom edge: no bottom door",
         {6, 0},
         hall,
         "",
         {0, 0},
         true,
         [](auto& d, auto&) { EXPECT_EQ(DoorsOnSide(d, "BotDoor"), 0); }},
        {"top edge: no top door",
         {6, 32},
         hall,
         "",
         {0, 0},
         true,
         [](auto& d, auto&) { EXPECT_EQ(DoorsOnSide(d, "TopDoor"), 0); }},
        {"right edge: no right door",
         {24, 8},
         hall,
         "",
         {0, 0},
         true,
         [](auto& d, auto&) { EXPECT_EQ(DoorsOnSide(d, "RightDoor"), 0); }},
        {"hallways get every door they may have",
         {12, 8},
         hall,
         "",
         {0, 0},
         false,
         [](auto& d, auto&) {
             // The cell at (12, 8) touches no edge and nothing is forced, yet each side gets
             // exactly one door.
             for (const char* side : {"TopDoor", "BotDoor", "LeftDoor", "RightDoor"})
                 EXPECT_EQ(DoorsOnSide(d, side), 1) << side;
         }},
        {"entered from below beyond its width",
         {6, 8},
         bed,
         "BotDoor",
         {11, 7},
         false,
         [](auto& d, const BoardManager& b) {
             // The entering column, x = 11, offers no place on this room's bottom wall, so the
             // door moves in to (9, 8). It must still be the one bottom door, standing open for
             // the player who comes through it.
             EXPECT_TRUE(HasDoorAt(d, 9, 8));
             EXPECT_EQ(DoorsOnSide(d, "BotDoor"), 1);
             EXPECT_EQ(b.savedStaticObjects.Get(9, 8)->layer_0_state,
                       (States{{"DoorOpen", "True"}}));
         }},
        {"entered from the left on the entering line",
         {6, 8},
         bed,
         "LeftDoor",
         {5, 10},
         false,
         [](auto& d, const BoardManager& b) {
             EXPECT_TRUE(HasDoorAt(d, 6, 10));
             EXPECT_EQ(b.savedStaticObjects.Get(6, 10)->layer_0_state,
                       (States{{"DoorOpen", "True"}}));
         }},
        {"a forced bedroom entered from the left",
         {6, 8},
         bed,
         "LeftDoor",
         {5, 10},
         true,
         [](auto& d, auto&) {
             EXPECT_TRUE(HasDoorAt(d, 7, 8)) << "bottom at its first non-corner place";
             EXPECT_TRUE(HasDoorAt(d, 7, 12)) << "top at its first non-corner place";
             EXPECT_EQ(DoorsOnSide(d, "LeftDoor"), 1);
         }},
        {"a bathroom's top wall and side doors",
         {6, 8},
         bath,
         "LeftDoor",
         {5, 9},
         true,
         [](auto& d, auto&) {
             EXPECT_EQ(DoorsOnSide(d, "TopDoor"), 0);
             EXPECT_FALSE(HasDoorAt(d, 9, 10)) << "no right door at end.y - 2";
         }},
        {"a bathroom entered from above keeps that one top door",
         {6, 8},
         bath,
         "TopDoor",
         {7, 12},
         true,
         [](auto& d, const BoardManager& b) {
             EXPECT_EQ(DoorsOnSide(d, "TopDoor"), 1);
             EXPECT_TRUE(HasDoorAt(d, 7, 11));
             EXPECT_FALSE(HasDoorAt(d, 6, 10)) << "no left door at end.y - 2";
             EXPECT_EQ(b.savedStaticObjects.Get(7, 11)->layer_0_state, States{})
                 << "a top entry door is shown open only when asked";
         }},
    };
    for (const BuildCase& c : cases) {
        BareBoard bare;
        for (int seed = 1; seed <= 25; ++seed) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            // One board serves all the seeds of a case, so it is set up again before each build.
            // Doors left from the seed before would otherwise be counted with the new ones.
            bare.board->InitialiseList();
            bare.board->forceAllDoors = c.forceAllDoors;
            bare.board->RoomSeedElement = {6, 6};
            // Seeded after the board is set up and right before the room is made, so the build's
            // draws depend on the seed number alone.
            Random::InitState(seed);
            auto room = c.room();
            bare.board->MakeNewRoom(c.start, c.entryPos, c.entry, room.get(), false, false);
            c.check(DoorsIn(*bare.board, c.start), *bare.board);
        }
    }
}

// Forcing gives a bedroom its top and bottom doors in the table above, but the right side is still
// left to the draw. One seed in 40 without a right door is enough to prove that, so the count is
// only compared with zero.
TEST(SideRules, TheRightSideIgnoresForcedDoors) {
    int withoutRight = 0;
    BareBoard bare;
    for (int seed = 1; seed <= 40; ++seed) {
        bare.board->InitialiseList();
        bare.board->forceAllDoors = true;
        Random::InitState(seed);
        Bedroom room;
        bare.board->MakeNewRoom({6, 8}, {5, 10}, "LeftDoor", &room, false, false);
        withoutRight += DoorsOnSide(DoorsIn(*bare.board, {6, 8}), "RightDoor") == 0;
    }
    EXPECT_GT(withoutRight, 0);
}

TEST(SideRules, AnOpenedTopEntryDoor) {
    BareBoard bare;
    Random::InitState(3);
    Bedroom room;
    // The fifth argument is what asks for the open state here. With false, as in the bathroom case
    // above, a top entry door is saved with an empty state, whereas left and bottom entry doors
    // come out open even then.
    bare.board->MakeNewRoom({6, 8}, {8, 13}, "TopDoor", &room, true, false);
    EXPECT_EQ(bare.board->savedStaticObjects.Get(8, 12)->layer_0_state,
              (States{{"DoorOpen", "True"}}));
}

// ---------------------------------------------------------------- kinds

std::string KindBuilt(BareBoard& bare, const char* entry, int seed) {
    bare.board->RoomSeedElement = {6, 6};
    Random::InitState(seed);
    // Passing null instead of a room leaves the choice of kind to the board, which is what these
    // tests are about.
    bare.board->MakeNewRoom({6, 8}, {5, 10}, entry, nullptr, false, false);
    const std::string base = bare.board->savedStaticObjects.Get(6, 8)->layer_0.value_or("");
    // The kind is read from the bottom left corner: "OuterBotLeftWallBedroom" gives "Bedroom", and
    // a hallway's corner has no suffix and gives "". If the corner had no base name, substr would
    // throw, since the empty string is shorter than the prefix.
    return base.substr(std::string("OuterBotLeftWall").size());
}

// Where a kind has a rival further down the order, the row switches that rival on as well, so the
// result proves the order and not just the flag. With "TopDoor" the haunted bathroom is passed
// over and the next rule, the plain bathroom, applies.
TEST(Kinds, RulesInOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> config;
        const char* entry;
        const char* kind;  // the corner's suffix
    };
    for (const Case& c : std::vector<Case>{
             {"haunted bedroom first",
              {"forceBedroomGhost", "forceBathroomGhost", "forceBathroom"},
              "LeftDoor",
              "BedroomHaunted"},
             {"haunted bathroom next",
              {"forceBathroomGhost", "forceBathroom"},
              "LeftDoor",
              "BathroomHaunted"},
             {"never entered from above",
              {"forceBathroomGhost", "forceBathroom"},
              "TopDoor",
              "Bathroom"},
             {"bathroom", {"forceBathroom", "forceBedroom"}, "LeftDoor", "Bathroom"},
             {"bedroom", {"forceBedroom", "forceBurnedroom"}, "LeftDoor", "Bedroom"},
             {"burned room", {"forceBurnedroom"}, "LeftDoor", "Burnedroom"},
             {"hallway", {}, "LeftDoor", ""},
         }) {
        BareBoard bare;
        BoardManager& b = *bare.board;
        // A name without a line of its own here is ignored silently, so a new flag in the table
        // needs a new line in this loop.
        for (const std::string& f : c.config) {
            if (f == "forceBedroomGhost") b.forceBedroomGhost = true;
            if (f == "forceBathroomGhost") b.forceBathroomGhost = true;
            if (f == "forceBathroom") b.forceBathroom = true;
            if (f == "forceBedroom") b.forceBedroom = true;
            if (f == "forceBurnedroom") b.forceBurnedroom = true;
        }
        b.floorExitChance = -100;  // keeps the exit roll out of the hallway case
        EXPECT_EQ(KindBuilt(bare, c.entry, 4), c.kind) << c.name;
    }
}

// All builds go to the same cell of the same board without a reset in between. What carries over
// is the floor's own memory, hasBedroomGhost and floorHasExit, and that is what limits the special
// rooms.
TEST(Kinds, HauntedRoomsAndTheExitComeOncePerFloor) {
    BareBoard bare;
    BoardManager& b = *bare.board;
    b.forceBedroomGhost = true;
    EXPECT_EQ(KindBuilt(bare, "LeftDoor", 1), "BedroomHaunted");
    EXPECT_TRUE(b.hasBedroomGhost);
    b.floorExitChance = -100;
    // The force flag is still on, but the ghost already has its room, so the board falls through
    // to a hallway. Setting multipleSpecialRooms below lifts this limit.
    EXPECT_EQ(KindBuilt(bare, "LeftDoor", 1), "");
    b.multipleSpecialRooms = true;
    EXPECT_EQ(KindBuilt(bare, "LeftDoor", 1), "BedroomHaunted");
    b.forceBedroomGhost = false;
    b.multipleSpecialRooms = false;

    b.forceBurnedroom = true;
    b.floorExitChance = 4;
    // The burned room is the room with the exit: building it sets floorHasExit. The next build has
    // the same flag forced and still gives a hallway.
    EXPECT_EQ(KindBuilt(bare, "LeftDoor", 2), "Burnedroom");
    EXPECT_TRUE(b.floorHasExit);
    EXPECT_EQ(b.floorExitChance, 4) << "no rise once the floor has its exit";
    EXPECT_EQ(KindBuilt(bare, "LeftDoor", 2), "");
}

TEST(Kinds, TheExitChanceRisesWithEveryRoomUntilTheExitStands) {
    for (int seed = 1; seed <= 10; ++seed) {
        BareBoard bare;
        BoardManager& b = *bare.board;
        b.chanceOfBathroom = 30;
        b.chanceOfBedroom = 30;
        int built = 0;
        // The limit of 40 rooms makes the loop end even if no exit ever comes, and the check after
        // it then fails instead of the test hanging.
        while (!b.floorHasExit && built < 40) {
            const int before = b.floorExitChance;
            // Gives each room a seed of its own: the third room of seed 2 uses 202. As built stays
            // below 100, the ranges of two seeds never overlap.
            KindBuilt(bare, "LeftDoor", seed * 100 + built);
            ++built;
            // floorHasExit is read after the build, so the room that brings the exit is expected
            // to leave the chance alone, and each room before it to add 4.
            EXPECT_EQ(b.floorExitChance, b.floorHasExit ? before : before + 4);
        }
        EXPECT_TRUE(b.floorHasExit) << "the rising chance brings the exit in the end";
    }
}

// ---------------------------------------------------------------- furniture cells and doors

TEST(Candidates, TheTileInsideEveryDoorStaysFree) {
    BareBoard bare;
    for (int seed = 1; seed <= 40; ++seed) {
        bare.board->InitialiseList();
        bare.board->forceAllDoors = true;
        Random::InitState(seed);
        bare.board->forceBedroom = true;
        bare.board->MakeNewRoom({6, 8}, {5, 10}, "LeftDoor", nullptr, true, true);
        for (const Door& d : DoorsIn(*bare.board, {6, 8})) {
            // The arrival tile is one step into the room, so the left door at (6, 10) leads to (7,
            // 10). Furniture on that tile would block the door.
            Vec3 inside =
                BoardManager::GetDoorArrivalLocation(d.name, Vec3(float(d.x), float(d.y)));
            EXPECT_FALSE(bare.board->TileAt(inside.x, inside.y)->layer_1)
                << d.name << " at " << d.x << "," << d.y << " seed " << seed;
        }
        PossibleFurnatureLocations l =
            bare.board->GetPossibleFurnatureLocations({6, 8}, "LeftDoor");
        // The candidate list must leave the tile out as well, since furniture is placed from such
        // lists.
        EXPECT_EQ(std::count(l.Left.begin(), l.Left.end(), Vec2{7, 10}), 0);
    }
}

TEST(Candidates, ListsOfARoom) {
    BareBoard bare;
    BoardManager& b = *bare.board;
    // A 4 x 4 room at (0, 0) with one door on the left at (0, 1).
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            b.savedStaticObjects.Get(x, y)->layer_0 =
                (x == 0 || y == 0 || x == 3 || y == 3) ? "Wall" : "Floor";
    b.savedStaticObjects.Get(0, 1)->layer_0 = "LeftDoor";
    PossibleFurnatureLocations l = b.GetPossibleFurnatureLocations({0, 0}, "");
    // The floor is the four tiles (1, 1) to (2, 2). The door at (0, 1) leads to (1, 1), which
    // therefore drops out of Left and Bot. A tile in a corner belongs to two lists, as (2, 1) does
    // to Right and Bot, and Middle is empty because each floor tile touches a wall.
    EXPECT_EQ(l.Left, (std::vector<Vec2>{{1, 2}}));
    EXPECT_EQ(l.Right, (std::vector<Vec2>{{2, 1}, {2, 2}}));
    EXPECT_EQ(l.Bot, (std::vector<Vec2>{{2, 1}}));
    EXPECT_EQ(l.Top, (std::vector<Vec2>{{1, 2}, {2, 2}}));
    EXPECT_TRUE(l.Middle.empty());
}

TEST(Doors, ArrivalTilesAndNameTests) {
    // The side in the name decides the direction, whatever follows it, and the step goes away from
    // that wall. The z value is passed through unchanged.
    EXPECT_EQ(BoardManager::GetDoorArrivalLocation("RightDoorBedroom", {10, 5, 0}),
              (Vec3{9, 5, 0}));
    EXPECT_EQ(BoardManager::GetDoorArrivalLocation("TopDoor3", {10, 5, 0}), (Vec3{10, 4, 0}));
    EXPECT_EQ(BoardManager::GetDoorArrivalLocation("LeftDoorHidden", {10, 5, 2}), (Vec3{11, 5, 2}));
    EXPECT_EQ(BoardManager::GetDoorArrivalLocation("BotDoorDoorBurnedroom", {10, 5, 0}),
              (Vec3{10, 6, 0}));
    // A name without a side gives the zero vector and not the position passed in, so a caller has
    // to make sure it has a door before using the result as a tile.
    EXPECT_EQ(BoardManager::GetDoorArrivalLocation("Floor", {10, 5, 0}), (Vec3{0, 0, 0}));

    struct Case {
        bool (*test)(const std::optional<std::string>&);
        std::optional<std::string> name;
        bool result;
    };
    // The tests look for a word anywhere in the name and ignore upper and lower case, as "topdoor"
    // and "xtopx" show. An absent name is false rather than an error, so tiles without a layer can
    // be passed directly.
    for (const Case& c : std::vector<Case>{
             {BoardManager::isDoor, "topdoor", true},
             {BoardManager::isDoor, "OuterTopLeftDoorHidden", true},
             {BoardManager::isDoor, "RightDoorWall", true},
             {BoardManager::isDoor, "TopWall", false},
             {BoardManager::isDoor, std::nullopt, false},
             {BoardManager::isFloor, "FloorBedroom2", true},
             {BoardManager::isFloor, "LeftWall", false},
             {BoardManager::isBurnedroom, "TopDoorburnedroomHaunted", true},
             {BoardManager::isEndroom, "FurnatureBedGameWon", true},
             {BoardManager::isEndroom, "RightWallEndroom", true},
             {BoardManager::isEndroom, "Bedroom", false},
             {BoardManager::isTop, "xtopx", true},
             {BoardManager::isTop, std::nullopt, false},
         })
        EXPECT_EQ(c.test(c.name), c.result) << c.name.value_or("(absent)");
}

TEST(Doors, PositionOfADoorOrNone) {
    BareBoard bare;
    Random::InitState(2);
    Hallway hall;
    bare.board->MakeNewRoom({12, 8}, {0, 0}, "", &hall, false, false);
    Vec2 top = bare.board->GetDoorPosition({12, 8}, "TopDoor");
    EXPECT_EQ(top.y, 13);
    // {-1, -1} stands for no door, and a side that matches no name gives the same answer.
    EXPECT_EQ(bare.board->GetDoorPosition({12, 8}, "Nowhere"), (Vec2{-1, -1}));
}

TEST(Doors, CuttingADoorIntoAHallwayWithPictures) {
    for (int seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        BareBoard bare;
        BoardManager& b = *bare.board;
        Random::InitState(seed);
        HorizontalHallway hall;
        // The first value is the top side and the last the right one. Without a top door of its
        // own, the hallway has none that could be mistaken for the one cut below.
        hall.SetRoomValidDoors({false, true, true, true});
        b.MakeNewRoom({12, 8}, {0, 0}, "", &hall, false, false);
        // The room has to be shown before the cut, because the test also checks the object that
        // stands on the tile.
        ASSERT_TRUE(b.InstantiateScreen({12, 8}));
        ASSERT_EQ(b.current_screen_end, (Vec2{17, 10}));
        // (14, 9) is the tile below the coming door at (14, 10), where the player will arrive.
        b.TileAt(14, 9)->layer_1 = "ShowerFurnature";
        ASSERT_TRUE(b.MakeNewDoor({12, 8}, {14, 11}, "TopDoor"));
        EXPECT_EQ(*b.TileAt(14, 10)->layer_0, "TopDoorHidden");
        EXPECT_EQ(b.TileAt(14, 10)->layer_0_state, (States{{"DoorOpen", "True"}}));
        EXPECT_FALSE(b.TileAt(14, 9)->layer_1) << "the furniture inside is cleared";
        EXPECT_EQ((*b.loadedObjects_0.Get(14, 10))->name, "TopDoorHidden(Clone)");
        EXPECT_EQ(*b.TileAt(13, 10)->layer_0, "TopWall") << "scanned pictures become plain walls";
        EXPECT_NE(b.TileAt(16, 10)->layer_0->find("TopWallHallwayArt"), std::string::npos)
            << "the scan stops at the door";
    }
}

TEST(Doors, CutDoorFallsBackTwoBeforeTheCorner) {
    BareBoard bare;
    BoardManager& b = *bare.board;
    Random::InitState(1);
    Bathroom bath;  // a bathroom never has another top door
    b.MakeNewRoom({12, 8}, {11, 9}, "RightDoor", &bath, false, false);
    b.InstantiateScreen({12, 8});
    ASSERT_EQ(b.GetDoorPosition({12, 8}, "TopDoor"), (Vec2{-1, -1}));
    // Column 40 lies far off the room, so the entering line gives no place. The bathroom spans x =
    // 12 to 15, and two before the corner at 15 is 13.
    EXPECT_TRUE(b.MakeNewDoor({12, 8}, {40, 12}, "TopDoor"));
    EXPECT_EQ(b.GetDoorPosition({12, 8}, "TopDoor"), (Vec2{13, 11}));
    EXPECT_EQ(*b.TileAt(13, 11)->layer_0, "TopDoorBathroomHidden");
    EXPECT_FALSE(b.MakeNewDoor({12, 8}, {13, 12}, "Nothing")) << "no side to cut";
    b.current_screen_end = {3, 3};
    EXPECT_FALSE(b.MakeNewDoor({12, 8}, {13, 12}, "TopDoor")) << "the shown room lies elsewhere";
}

// A room built ahead beside the one on show (the starting hallway's neighbours) gets the door
// cut into it in its saved tile only: nothing of it is to stand in the dark beside the room on
// show, nor twice once it is shown.
TEST(Doors, ACutDoorOfARoomNotOnShowWaitsInTheSavedTile) {
    BareBoard bare;
    BoardManager& b = *bare.board;
    Random::InitState(1);
    HorizontalHallway hall;
    b.MakeNewRoom({12, 8}, {0, 0}, "", &hall, false, false);
    ASSERT_TRUE(b.InstantiateScreen({12, 8}));
    VerticalHallway beside;
    // Leaves the right side without a door, so the one found there later can only come from the
    // cut.
    beside.SetRoomValidDoors({true, true, true, false});  // no right door of its own
    b.MakeNewRoom({6, 8}, {0, 0}, "", &beside, false, false);
    ASSERT_EQ(b.GetDoorPosition({6, 8}, "RightDoor"), (Vec2{-1, -1}));
    // Counts standing objects by their clone name. Those already marked for destruction are left
    // out, since they can still be in the world's list for a while.
    auto count = [&](const std::string& name) {
        int n = 0;
        for (engine::GameObject* o : bare.world->AllObjects())
            n += o->name == name + "(Clone)" && !o->IsDestroying();
        return n;
    };

    ASSERT_TRUE(b.MakeNewDoor({6, 8}, {13, 9}, "RightDoor"));
    const Vec2 door = b.GetDoorPosition({6, 8}, "RightDoor");
    ASSERT_NE(door, (Vec2{-1, -1}));
    const std::string name = *b.TileAt(door.x, door.y)->layer_0;
    EXPECT_NE(name.find("Hidden"), std::string::npos);
    EXPECT_EQ(b.TileAt(door.x, door.y)->layer_0_state, (States{{"DoorOpen", "True"}}));
    // The lookup can fail in two ways, with a null pointer or with an empty reference, and both
    // mean that nothing stands there.
    const engine::Ref<engine::GameObject>* live = b.loadedObjects_0.Get(int(door.x), int(door.y));
    EXPECT_FALSE(live && *live);
    EXPECT_EQ(count(name), 0) << "nothing of the room stands yet";

    // The old room is taken down before the next is shown. A count of two afterwards would mean
    // that the cut had placed a door of its own besides the one built from the saved tile.
    b.DestroyScreen({12, 8});
    ASSERT_TRUE(b.InstantiateScreen({6, 8}));
    EXPECT_EQ(count(name), 1) << "shown, the room stands with its one door";
}

TEST(Doors, ACutDoorAlwaysOpensOntoTheFloor) {
    // Rooms three tiles tall or wide, entered from a side without a door: the fall-back place is
    // a corner there, and the entering line may miss the side altogether.
    struct Case {
        const char* name;
        bool vertical;  // a 3 x 5 hallway, else a 6 x 3 one; both at (12, 8), no doors
        const char* entry;
        Vec2 entryPos;
        // A wall three tiles long has one place that is not a corner. The 6 x 3 room reaches from
        // (12, 8) to (17, 10), so its right door can stand only at (17, 9); the 3 x 5 room reaches
        // to (14, 12), so its top door can stand only at (13, 12).
        Vec2 door;
        const char* doorName;
        bool nearest;  // neither the entering line nor the fall-back place would do
    };
    // clang-format off
    const Case cases[] = {
        {"entering line off the side, fall-back on the corner",
                                                  false, "RightDoor", {18, 40}, {17, 9}, "RightDoorHidden", true},
        {"entering line on the far corner",       false, "LeftDoor",  {11, 10}, {12, 9}, "LeftDoorHidden", true},
        {"the entering line, past the corner",    false, "RightDoor", {18, 9},  {17, 9}, "RightDoorHidden", false},
        {"entered from above, off the middle",    true,  "TopDoor",   {16, 13}, {13, 12}, "TopDoorHidden", true},
        {"entered from below on a corner column", true,  "BotDoor",   {12, 7},  {13, 8}, "BotDoorHidden", true},
        {"entered from below beyond the room",    true,  "BotDoor",   {17, 7},  {13, 8}, "BotDoorHidden", true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BareBoard bare;
        BoardManager& b = *bare.board;
        Random::InitState(3);
        std::unique_ptr<Hallway> hall;
        if (c.vertical)
            hall = std::make_unique<VerticalHallway>();
        else
            hall = std::make_unique<HorizontalHallway>();
        hall->SetRoomValidDoors({false, false, false, false});
        b.MakeNewRoom({12, 8}, {0, 0}, "", hall.get(), false, false);
        ASSERT_TRUE(b.InstantiateScreen({12, 8}));
        ASSERT_EQ(b.GetDoorPosition({12, 8}, c.entry), (Vec2{-1, -1}));
        // Worked out from the expected door and not from the one cut, so the furniture is in place
        // beforehand and a door cut elsewhere would leave it standing.
        const Vec3 inside = BoardManager::GetDoorArrivalLocation(c.entry, {c.door.x, c.door.y, 0});
        b.TileAt(inside.x, inside.y)->layer_1 = "ShowerFurnature";

        std::vector<engine::Json> cuts;
        {
            // The sink lives in a block of its own, so it records the cut and nothing that happens
            // before or after it.
            engine::trace::ScopedSink sink([&](std::string_view event, const engine::Json& j) {
                if (event == "door_cut") cuts.push_back(j);
            });
            ASSERT_TRUE(b.MakeNewDoor({12, 8}, c.entryPos, c.entry));
        }
        ASSERT_EQ(cuts.size(), 1u);
        EXPECT_EQ(cuts[0]["tile"], engine::trace::Tile(c.door.x, c.door.y));
        EXPECT_EQ(cuts[0]["door"], c.doorName);
        EXPECT_EQ(cuts[0]["nearest"], c.nearest);
        EXPECT_EQ(b.GetDoorPosition({12, 8}, c.entry), c.door);
        EXPECT_EQ(b.TileAt(c.door.x, c.door.y)->layer_0, c.doorName);
        EXPECT_TRUE(BoardManager::isFloor(b.TileAt(inside.x, inside.y)->layer_0));
        EXPECT_FALSE(b.TileAt(inside.x, inside.y)->layer_1) << "the way in is cleared";
        EXPECT_EQ(DoorsIn(b, {12, 8}).size(), 1u) << "one door, and no corner turned into one";
    }
}

// ---------------------------------------------------------------- ghosts

class GhostRoom : public Bedroom {
public:
    // Sets exactly one of the two ghost flags, so one class serves both tests below.
    explicit GhostRoom(bool dancer) {
        RoomGhosts.hasMirrorGhost = !dancer;
        RoomGhosts.hasGhostDancer = dancer;
    }
};

TEST(Ghosts, RoomGhostsAreSavedWithTheirRoom) {
    BareBoard bare;
    Random::InitState(1);
    GhostRoom room(false);
    bare.board->MakeNewRoom({6, 8}, {5, 10}, "LeftDoor", &room, false, false);
    // Ghosts are saved under the bottom left tile of their cell, with a slot number as third
    // index; the first ghost takes slot 0.
    const SaveObject* s = bare.board->savedDynamicObjects.Get(6, 8, 0);
    EXPECT_EQ(s->objectName, "MirrorGhost");
    EXPECT_EQ(s->objectState, (States{{"position", "(8.0, 10.0, 0.0)"}}));
    // Positions are saved as text with brackets and a decimal place. Text without brackets, or
    // with a number that is not finite, parses to an empty result, so a damaged state never
    // becomes a position.
    EXPECT_EQ(StatePosition({12, 19, 0}), "(12.0, 19.0, 0.0)");
    EXPECT_EQ(ParseStatePosition("(12.0, 19.5, -1.0)"), (Vec3{12, 19.5f, -1}));
    EXPECT_FALSE(ParseStatePosition("12, 19"));
    EXPECT_FALSE(ParseStatePosition("(inf, 19.0, 0.0)"));
    EXPECT_FALSE(ParseStatePosition("(12.0, nan, 0.0)"));
    EXPECT_EQ(ParseStateBool("tRUE"), true);
    EXPECT_EQ(StateBool(false), "False");
}

TEST(Ghosts, ADancerWithoutItsFloorAbortsTheBuild) {
    BareBoard bare;
    Random::InitState(1);
    GhostRoom room(true);
    // Seed and arguments are the same as for the mirror ghost above, which builds without trouble,
    // so the exception comes from the dancer alone.
    EXPECT_THROW(bare.board->MakeNewRoom({6, 8}, {5, 10}, "LeftDoor", &room, false, false),
                 NotImplementedError);
}

TEST(Ghosts, TheStalkerMayWaitOnTheStartingRoomsBottomDoor) {
    board_test::FloorWorld f(
        {"GameManager.GameSeed=\"abc\"", "BoardManager.forceGhostFollower=true"});
    ASSERT_TRUE(f.board->ghostFollower);
    EXPECT_TRUE(f.board->hasGhostFollower);
    // The starting room covers x = 12 to 15 and y = 16 to 19, so y = 16 is its bottom wall.
    EXPECT_EQ(f.board->ghostFollower->Position(), (Vec3{14, 16, 0}));
    EXPECT_EQ(f.board->ghostFollower->name, "Adam Searching(Clone)");
}

TEST(Ghosts, ASlotlessRoomTakesNoMore) {
    BareBoard bare;
    // Ghost i is given x = i, so slot 34 must hold 34. The last call, with 35, must not overwrite
    // it.
    for (int i = 0; i < 36; ++i) bare.board->AddGhost("MirrorGhost", {6, 8, 0}, {float(i), 0, 0});
    EXPECT_EQ(bare.board->savedDynamicObjects.Get(6, 8, 34)->objectState->at("position"),
              "(34.0, 0.0, 0.0)");
}

}  // namespace
