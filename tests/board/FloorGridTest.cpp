/*
 * Checks the floor generator in two steps: single methods on a bare board whose cells and flags
 * the test sets itself, then whole floors loaded from a seed given as an override. Random results
 * are checked by replay: the test seeds the shared generator, makes the draws it expects and
 * compares values or the state left behind. That works only if nothing else draws between the
 * seeding and the call under test. Expected tiles follow from the cell grid, where a step of one
 * cell is 6 tiles across or 8 up and cell (6, 6) starts at tile (12, 16).
 */
#include <gtest/gtest.h>

#include <climits>

#include "board/BoardFixture.h"
#include "engine/Random.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/GameManager.h"
#include "ghosts/Adam_Searching.h"

using namespace game;
using board_test::BareBoard;
using board_test::FloorWorld;
using engine::Random;
using engine::Vec2;

namespace {

TEST(FloorGrid, Constants) {
    EXPECT_EQ(BoardManager::MAX_ROOMS, 25);
    EXPECT_EQ(BoardManager::MAX_ROOM_SIZE, (Vec2{6, 8}));
    // 30 by 40 tiles hold 5 by 5 rooms of 6 by 8, which is the 25 above. The tile grids are one
    // larger each way, 31 by 41, so indexes 30 and 40 are valid too.
    EXPECT_EQ(BoardManager::MAX_FLOOR_SIZE_X, 30);
    EXPECT_EQ(BoardManager::MAX_FLOOR_SIZE_Y, 40);
    EXPECT_EQ(BoardManager::MAX_ROOM_OBJECTS, 35);
    EXPECT_EQ(BoardManager::PREFABS_PATH, "Prefabs\\");
    BareBoard bare;
    EXPECT_EQ(bare.board->roomSeeds.Width(), 12);
    EXPECT_EQ(bare.board->savedStaticObjects.Width(), 31);
    EXPECT_EQ(bare.board->savedStaticObjects.Height(), 41);
    EXPECT_EQ(bare.board->loadedObjects_4.Slots(), 35);
    EXPECT_EQ(bare.board->floorExitChance, 4);
    EXPECT_EQ(bare.board->RoomSeedElement, (Vec2{0, 0}));
}

TEST(FloorGrid, RoomSeedsAreDrawnInOrder) {
    BareBoard bare;
    Random::InitState(1234);
    std::vector<int> expected;
    // The replay must pass the same bounds in the same order, high first, since the value drawn
    // depends on them.
    for (int i = 0; i < 144; ++i) expected.push_back(Random::Range(INT_MAX, INT_MIN));
    Random::InitState(1234);
    bare.board->SetRoomSeeds();
    // The second index runs fastest: cell (i, j) holds draw i * 12 + j, so cell (1, 0) holds draw
    // 12, counted from 0.
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j)
            ASSERT_EQ(*bare.board->roomSeeds.Get(i, j), expected[std::size_t(i * 12 + j)]);
    EXPECT_EQ(bare.board->RoomSeedElement, (Vec2{6, 6}));
    // The seed is read from the current cell, (6, 6), which is draw 78 counted from 0.
    EXPECT_EQ(bare.board->GetRoomSeed(), expected[6 * 12 + 6]);
}

TEST(FloorGrid, CellMovesAndNeighbours) {
    BareBoard bare;
    BoardManager& b = *bare.board;
    struct Move {
        const char* door;
        Vec2 element;
    };
    // The argument names the door the next room is entered by.
    for (const Move& m :
         {Move{"TopDoor", {6, 5}}, Move{"RightDoor", {5, 6}}, Move{"LeftDoorBedroom", {7, 6}},
          Move{"BotDoor", {6, 7}}, Move{"Door", {6, 6}}, Move{"TopDoorRightDoor", {6, 5}}}) {
        b.RoomSeedElement = {6, 6};
        b.UpdateRoomSeedElement(m.door);
        EXPECT_EQ(b.RoomSeedElement, m.element) << m.door;
    }
    // Put back to the middle, as the last case above left it at (6, 5). Here the door names the
    // side looked through, so "TopDoor" reads the cell above, (6, 7), though entering by "TopDoor"
    // moves to the cell below.
    b.RoomSeedElement = {6, 6};
    *b.roomType.Get(6, 7) = "Above";
    *b.roomType.Get(7, 6) = "Right";
    *b.roomType.Get(5, 6) = "Left";
    *b.roomType.Get(6, 5) = "Below";
    EXPECT_EQ(b.GetNextdoorRoomType("TopDoor"), "Above");
    EXPECT_EQ(b.GetNextdoorRoomType("RightDoorBathroom"), "Right");
    EXPECT_EQ(b.GetNextdoorRoomType("LeftDoor"), "Left");
    EXPECT_EQ(b.GetNextdoorRoomType("BotDoor"), "Below");
    EXPECT_EQ(b.GetNextdoorRoomType("Door"), "");
}

TEST(FloorGrid, DoorsNeverOpenIntoTheStoryRooms) {
    BareBoard bare;
    BoardManager& b = *bare.board;
    b.RoomSeedElement = {6, 6};
    *b.roomType.Get(7, 6) = "StartingBathroom";
    *b.roomType.Get(6, 7) = "Bedroom";
    // Only the right door closes, because of the starting bathroom at (7, 6); the ordinary bedroom
    // above leaves the top door open.
    RoomValidDoors d = b.UpdateValidDoors({true, true, true, true});
    EXPECT_TRUE(d.TopDoor);
    EXPECT_TRUE(d.LeftDoor);
    EXPECT_TRUE(d.BotDoor);
    EXPECT_FALSE(d.RightDoor);
    *b.roomType.Get(6, 5) = "StartingRoom";
    // The second flag is the left door's. Its neighbour cell forbids nothing, so a filter that
    // rebuilt the flags instead of only clearing them would open it again.
    d = b.UpdateValidDoors({true, false, true, true});
    EXPECT_FALSE(d.BotDoor);
    EXPECT_FALSE(d.LeftDoor) << "a cleared flag stays cleared";
}

TEST(FloorGrid, StalkerRoll) {
    struct Case {
        bool has, force, enable;
        int chance;
        bool result;
        int draws;
    };
    // The cases give the order of the tests: an existing follower refuses even a forced one, force
    // comes next, and only then does the enable flag allow a roll. The first two and the disabled
    // case must not draw, or the rest of the floor would come out differently. A chance of 0
    // succeeds just as 1 does.
    for (const Case& c :
         {Case{true, true, true, 1, false, 0}, Case{false, true, false, 9, true, 0},
          Case{false, false, true, 1, true, 1}, Case{false, false, true, 0, true, 1},
          Case{false, false, false, 1, false, 0}}) {
        BareBoard bare;
        BoardManager& b = *bare.board;
        b.hasGhostFollower = c.has;
        b.forceGhostFollower = c.force;
        b.enableGhostFollower = c.enable;
        b.chanceOfGhostFollower = c.chance;
        Random::InitState(5);
        // Worked out between the seeding and the call. StateAfterDraws puts the state back, so the
        // roll still starts from seed 5.
        const Random::State expected = board_test::StateAfterDraws(c.draws, 0, c.chance);
        EXPECT_EQ(b.MakeGhostFollower(), c.result);
        EXPECT_EQ(Random::GetState(), expected);
    }
    // One chance in three comes up now and then, not always.
    BareBoard bare;
    bare.board->enableGhostFollower = true;
    bare.board->chanceOfGhostFollower = 3;
    int yes = 0;
    // About 100 of 300 are expected, and the limits leave 50 either way. The roll must not set
    // hasGhostFollower itself, or the first success would refuse all later ones and the count
    // would stop at 1.
    for (int i = 0; i < 300; ++i) yes += bare.board->MakeGhostFollower();
    EXPECT_GT(yes, 50);
    EXPECT_LT(yes, 150);
}

TEST(FloorStart, StoryStartsInTheStartingRoom) {
    // The follower is switched off so that the last part of the start has a known answer: no
    // stalker, whatever the seed draws.
    FloorWorld f({"GameManager.GameSeed=\"abc\"", "BoardManager.enableGhostFollower=false"});
    BoardManager& b = *f.board;
    EXPECT_EQ(b.RoomSeedElement, (Vec2{6, 6}));
    EXPECT_EQ(b.current_screen_start, (Vec2{12, 16}));
    // The end corner is the last tile of the room, not one past it: 12 to 15 is four tiles.
    EXPECT_EQ(b.current_screen_end, (Vec2{15, 19}));
    EXPECT_EQ(*b.roomType.Get(6, 6), "StartingRoom");
    EXPECT_EQ(f.Layer0(14, 16), "BotDoorStartingBedroom");
    EXPECT_EQ(f.Layer0(15, 17), "RightDoorStartingBedroom");
    EXPECT_EQ(f.Layer0(12, 16), "OuterBotLeftWallBedroom");
    EXPECT_EQ(f.Layer0(16, 16), "") << "a 4 x 4 room";
    EXPECT_EQ(f.PlayerPosition(), (Vec2{14, 17}));
    EXPECT_EQ(b.StartingRoomSeed, *b.roomSeeds.Get(6, 6));
    EXPECT_FALSE(b.hasGhostFollower);
    ASSERT_NE(f.world->Find("Main Camera"), nullptr);
    // The middle of the room's corner tiles: (12 + 15) / 2 = 13.5 and (16 + 19) / 2 = 17.5.
    EXPECT_EQ(f.world->Find("Main Camera")->Position(), (engine::Vec3{13.5f, 17.5f, -10}));
    if (auto* view = f.world->Find("Main Camera")->GetComponent<engine::Camera>()) {
        // Tiles are centred on whole coordinates, so the bounds reach half a tile past the corner
        // ones: 12 - 0.5 = 11.5 and 15 + 0.5 = 15.5.
        EXPECT_EQ(view->lightBounds, (engine::Rect{{11.5f, 15.5f}, {15.5f, 19.5f}}))
            << "lights are kept to the room's tiles";
    } else {
        ADD_FAILURE() << "the floor's camera has no Camera";
    }
    // The room stands as live objects.
    ASSERT_TRUE(*b.loadedObjects_0.Get(14, 16));
    // The live object's name is the template's plus "(Clone)", while its tag is the bare side
    // without the room's suffix.
    EXPECT_EQ((*b.loadedObjects_0.Get(14, 16))->name, "BotDoorStartingBedroom(Clone)");
    EXPECT_EQ((*b.loadedObjects_0.Get(14, 16))->tag, "BotDoor");
}

TEST(FloorStart, FreeGameStartsInTheStartingHallwayBesideTwoUnbuiltCells) {
    FloorWorld f({"GameManager.GameSeed=\"abc\"", "GameManager.isFreeGame=true"});
    BoardManager& b = *f.board;
    EXPECT_EQ(*b.roomType.Get(6, 6), "Room");
    // These two cells are only marked, which is enough for the door filter to keep doors from
    // opening into them.
    EXPECT_EQ(*b.roomType.Get(6, 7), "StartingRoom");
    EXPECT_EQ(*b.roomType.Get(7, 7), "StartingBathroom");
    // Cells (6, 7) and (7, 7) start at tiles (12, 24) and (18, 24); at 6 by 8 each they cover x 12
    // to 23 and y 24 to 31.
    for (int x = 12; x < 24; ++x)
        for (int y = 24; y < 32; ++y) EXPECT_EQ(f.Layer0(x, y), "") << x << "," << y;
    // Six by three tiles from (12, 16) end at (17, 18), the corner looked at here.
    EXPECT_EQ(f.Layer0(17, 18), "OuterTopRightWall") << "a 6 x 3 hallway";
    EXPECT_EQ(f.PlayerPosition(), (Vec2{13, 17}));
    ASSERT_TRUE(b.ghostFollower);
    EXPECT_TRUE(b.hasGhostFollower);
    EXPECT_EQ(b.ghostFollower->Position().XY(), (Vec2{16, 18})) << "behind the top door";
    EXPECT_FALSE(b.ghostFollower->GetComponent<engine::SpriteRenderer>()->Enabled())
        << "the stalker stays unseen until the opening cinematic";
    // The start step keeps later floors of the free game without haunted rooms.
    EXPECT_TRUE(b.enableBathroomGhost);
    f.world->StepFrames(1);
    EXPECT_FALSE(b.enableBathroomGhost);
    EXPECT_FALSE(b.enableBedroomGhost);
}

// The free game's stalker waits behind the starting hallway's top door wherever the floor drew
// it, so that its entrance's first step, one tile down into the hallway, is free. Anywhere else
// in that row it would stand inside the wall, and every step it tried would meet the wall it
// stands in.
TEST(FloorStart, TheFreeGamesStalkerWaitsBehindTheTopDoorFreeToStepIntoTheHallway) {
    struct Case {
        const char* seed;
        int doorX;
    };
    // The four seeds put the door on each tile of the top row between its end columns, 12 and 17.
    // A change to the order or number of draws moves the doors, and the seeds then have to be
    // picked again.
    for (const Case& c : {Case{"f", 13}, Case{"b", 14}, Case{"h", 15}, Case{"abc", 16}}) {
        SCOPED_TRACE(c.seed);
        FloorWorld f({std::string("GameManager.GameSeed=\"") + c.seed + "\"",
                      "GameManager.isFreeGame=true"});
        ASSERT_EQ(f.Layer0(c.doorX, 18), "TopDoorStartingHallway");
        ASSERT_TRUE(f.board->ghostFollower);
        const Vec2 door{static_cast<float>(c.doorX), 18};
        EXPECT_EQ(f.board->ghostFollower->Position().XY(), door);
        // Mark is where the entrance finds him, on the right door.
        engine::GameObject* mark = f.world->FindWithTag("Player");
        ASSERT_NE(mark, nullptr);
        mark->SetPosition({17, 17, 0});
        // The body is moved along with the object, so that physics also has him at (17, 17) when
        // the stalker's step is tested.
        if (auto* body = mark->GetComponent<engine::Rigidbody2D>()) body->SetPosition({17, 17});
        f.world->StepFrames(1);
        auto* adam = f.board->ghostFollower->GetComponent<Adam_Searching>();
        ASSERT_NE(adam, nullptr);
        engine::GameObject* hit = nullptr;
        // One tile down, from the door in row 18 to row 17. `hit` receives what is in the way and
        // serves only to name it on failure.
        EXPECT_TRUE(adam->Move(0, -1, hit)) << "stopped by " << (hit ? hit->name : "nothing");
    }
}

// Everything a floor start writes, as one comparable value.
std::vector<std::string> Snapshot(const BoardManager& b) {
    std::vector<std::string> out;
    for (int x = 0; x < 31; ++x)
        for (int y = 0; y < 41; ++y) {
            const tile* t = b.savedStaticObjects.Get(x, y);
            // A dash marks an absent layer, so that it differs from a layer with an empty name.
            out.push_back(t->layer_0.value_or("-") + "/" + t->layer_1.value_or("-"));
        }
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j)
            out.push_back(std::to_string(*b.roomSeeds.Get(i, j)) + *b.roomType.Get(i, j));
    return out;
}

TEST(FloorStart, TheSameSeedGivesTheSameFloorAndLevelsUseTheirOwnSeeds) {
    for (const char* mode : {"false", "true"}) {
        const std::vector<std::string> o{"GameManager.GameSeed=\"vesper\"",
                                         std::string("GameManager.isFreeGame=") + mode};
        std::vector<std::string> first;
        {
            // The inner block ends this world before the second is built, as both would share
            // GameManager::instance.
            FloorWorld a(o);
            first = Snapshot(*a.board);
            // Level 1 draws from the game seed's stream after the level seeds.
            Random::InitState(GameManager::SeedFromText("vesper"));
            // The first level does not seed again, so the 1000 level seeds come off the stream
            // first. Then the 78 cells before (6, 6) are skipped, and the next draw is the
            // starting room's seed.
            for (int i = 0; i < 1000; ++i) Random::Range(INT_MAX, INT_MIN);
            for (int i = 0; i < 6 * 12 + 6; ++i) Random::Range(INT_MAX, INT_MIN);
            EXPECT_EQ(a.board->StartingRoomSeed, Random::Range(INT_MAX, INT_MIN));
        }
        FloorWorld a(o);
        EXPECT_EQ(Snapshot(*a.board), first) << "free game " << mode;

        // The next level seeds with its own entry and builds another floor.
        a.world->StepFrames(1);
        // The same world loads the scene again. `gm` and `board` are read afterwards, so the
        // controller has to outlive the change of scene.
        a.world->LoadSceneNow("floor");
        ASSERT_EQ(a.gm->level, 2);
        // This level starts its stream from its own entry, so only the 78 cells are skipped and no
        // level seeds.
        Random::InitState(a.gm->LevelSeeds[2]);
        for (int i = 0; i < 6 * 12 + 6; ++i) Random::Range(INT_MAX, INT_MIN);
        EXPECT_EQ(a.board->StartingRoomSeed, Random::Range(INT_MAX, INT_MIN));
        EXPECT_NE(Snapshot(*a.board), first);
    }
}

TEST(FloorStart, TheFloorGridsAndTheLastFloorsSavedGhostsAreEmptied) {
    BareBoard bare;
    BoardManager& b = *bare.board;
    b.savedStaticObjects.Get(3, 4)->layer_0 = "Floor";
    *b.roomType.Get(1, 1) = "Bedroom";
    b.floorHasExit = true;
    b.floorExitChance = 40;
    // Fills the first free slot of tile (6, 8), slot 0, which is the one checked after the reset.
    // The other values set above also differ from their defaults, so a reset that skipped one
    // would show.
    b.AddSaveObjectToSavedDynamicObjects(SaveObject{"MirrorGhost", std::nullopt}, {6, 8});
    b.InitialiseList();
    EXPECT_FALSE(b.savedStaticObjects.Get(3, 4)->layer_0);
    EXPECT_EQ(*b.roomType.Get(1, 1), "");
    EXPECT_FALSE(b.floorHasExit);
    EXPECT_EQ(b.floorExitChance, 4);
    EXPECT_FALSE(b.savedDynamicObjects.Get(6, 8, 0)->objectName)
        << "a ghost saved on the last floor does not walk out of the new one";
}

TEST(FloorStart, DebugModeSlowsTheClockAndMarksTiles) {
    FloorWorld f({"GameManager.GameSeed=\"abc\"", "BoardManager.isDebugMode=true"});
    EXPECT_FLOAT_EQ(f.world->time.timeScale, 0.2f);
    // Tile (13, 17) lies inside the starting room, which spans (12, 16) to (15, 19). The mark has
    // to be both in the saved grid and standing as a live object.
    EXPECT_EQ(f.board->savedStaticObjects.Get(13, 17)->layer_2, "Debug");
    EXPECT_TRUE(*f.board->loadedObjects_2.Get(13, 17));
}

}  // namespace
