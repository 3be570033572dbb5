/*
 * Checks what a room change does to the board: which objects are built, which are saved and taken
 * down, and what comes back on return. A test either plays a seeded floor through FloorWorld and
 * its walks, or lays single tiles on a BareBoard and calls the board directly. State goes from a
 * live object into its tile or into the saved moving objects when a room is left, and from there
 * into a new object when the room is built again. SavedThing is the probe: it carries a value,
 * counts its loads and writes a shared journal, which has to be cleared before the walk under
 * test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "board/BoardFixture.h"
#include "engine/Random.h"
#include "engine/render/SpriteRenderer.h"

using namespace game;
using board_test::BareBoard;
using board_test::FloorWorld;
using board_test::SavedThing;
using engine::GameObject;
using engine::Ref;
using engine::Vec2;
using engine::Vec3;

namespace {

// The story floor of seed "abc": the starting room at (12, 16), the starting hallway below it
// at (12, 8) with its top door cut at (14, 10), a bathroom left of the hallway at (6, 8).
const std::vector<std::string> STORY{"GameManager.GameSeed=\"abc\"",
                                     "BoardManager.enableGhostFollower=false"};

// Gives null both when the board holds no entry for the cell and when the entry refers to no live
// object, so callers assert the result before using it.
SavedThing* ThingAt(BoardManager& b, int x, int y) {
    Ref<GameObject>* live = b.loadedObjects_3.Get(x, y);
    return live && *live ? (*live)->GetComponent<SavedThing>() : nullptr;
}

TEST(RoomStream, SavedStateSurvivesLeavingAndComingBack) {
    FloorWorld f(STORY);
    BoardManager& b = *f.board;
    ASSERT_TRUE(f.Walk('B'));
    ASSERT_EQ(b.current_screen_start, (Vec2{12, 8}));
    // The starting room is down while the player stands in the hallway, so a name written into its
    // tile is enough: the walk back builds the room and makes the object from it.
    b.TileAt(13, 17)->layer_3 = "SavedThing";
    ASSERT_TRUE(f.Walk('T'));
    SavedThing* thing = ThingAt(b, 13, 17);
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->loads, 0) << "an object never saved gets no saved state";
    thing->value = 7;

    ASSERT_TRUE(f.Walk('B'));
    EXPECT_EQ(b.TileAt(13, 17)->layer_3_state, (States{{"value", "7"}}));
    EXPECT_FALSE(*b.loadedObjects_3.Get(13, 17)) << "the old room's objects are gone";
    ASSERT_TRUE(f.Walk('T'));
    thing = ThingAt(b, 13, 17);
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->loads, 1);
    EXPECT_EQ(thing->value, 7);
    EXPECT_FALSE(thing->startedBeforeLoad) << "the state arrives before the first frame";
}

TEST(RoomStream, SavedMovingObjectsComeBackFromTheirPrefabName) {
    FloorWorld f(STORY);
    BoardManager& b = *f.board;
    // Filed under (12, 16), the start of the starting room. The third index used below is the
    // position in that room's list, so the first saved mover is index 0.
    b.AddSaveObjectToSavedDynamicObjects(SaveObject{"SavedMover", States{{"value", "3"}}},
                                         {12, 16});
    ASSERT_TRUE(f.Walk('B'));
    ASSERT_TRUE(f.Walk('T'));
    Ref<GameObject>* live = b.loadedObjects_4.Get(12, 16, 0);
    ASSERT_TRUE(live && *live);
    EXPECT_EQ((*live)->Position(), (Vec3{12, 16, 0})) << "made at the room's start";
    SavedThing* mover = (*live)->GetComponent<SavedThing>();
    EXPECT_EQ(mover->value, 3);
    mover->value = 9;
    ASSERT_TRUE(f.Walk('B'));
    const SaveObject* saved = b.savedDynamicObjects.Get(12, 16, 0);
    EXPECT_EQ(saved->objectName, "SavedMover");
    EXPECT_EQ(saved->objectState, (States{{"value", "9"}}));
    // Leaving rewrites entry 0 and adds no second one. A mover appended on each exit would
    // multiply with every visit.
    EXPECT_FALSE(b.savedDynamicObjects.Get(12, 16, 1)->objectName);
    ASSERT_TRUE(f.Walk('T'));
    EXPECT_EQ((*b.loadedObjects_4.Get(12, 16, 0))->GetComponent<SavedThing>()->value, 9);
}

TEST(RoomStream, TheNewRoomStandsBeforeTheOldGoesAndBothHearTheChange) {
    FloorWorld f(STORY);
    BoardManager& b = *f.board;
    ASSERT_TRUE(f.Walk('B'));
    b.TileAt(13, 17)->layer_3 = "SavedThing";
    ASSERT_TRUE(f.Walk('T'));
    // The hallway is down now, so this second probe first comes to life during the walk being
    // checked. One probe in each room lets the journal show how building and teardown interleave.
    b.TileAt(13, 9)->layer_3 = "SavedThing";
    // The walk up has already built the probe at (13, 17), so the journal is emptied to hold the
    // entries of the next walk alone.
    SavedThing::Journal().clear();
    // A copy of the reference, taken before the walk, can still be asked afterwards whether the
    // object it points to is alive.
    Ref<GameObject> old = *b.loadedObjects_3.Get(13, 17);

    ASSERT_TRUE(f.Walk('B'));
    EXPECT_EQ(SavedThing::Journal(),
              (std::vector<std::string>{"enable@13,9", "save@13,17", "heard@13,17 14,10",
                                        "heard@13,9 14,10"}));
    EXPECT_FALSE(old) << "gone at the end of the frame";
    EXPECT_EQ(f.PlayerPosition(), (Vec2{14, 10})) << "the player stands on the arrival door";
    EXPECT_EQ(*b.TileAt(14, 10)->layer_0, "TopDoorStartingHallway")
        << "the hallway's own door where the player came through, though the starting room lies "
           "above";
    // Built open for him, the door then saved both of its bools.
    EXPECT_EQ(b.TileAt(14, 10)->layer_0_state,
              (States{{"DoorClosed", "False"}, {"DoorOpen", "True"}}));
    EXPECT_EQ(f.world->Find("Main Camera")->Position(), (Vec3{14.5f, 9, -10}));
}

TEST(RoomStream, RoomChangeEventSubscriptions) {
    ChangeRoomEvent event;
    std::vector<int> calls;
    // Declared before the first handler because that handler captures it by reference; the id
    // itself is known only once the second handler has subscribed.
    int second = 0;
    int first = event.Subscribe([&](Vec2) {
        calls.push_back(1);
        event.Unsubscribe(second);
    });
    second = event.Subscribe([&](Vec2) { calls.push_back(2); });
    event.Subscribe([&](Vec2 p) { calls.push_back(int(p.x)); });
    // Handler 1 removes handler 2 in the middle of this call, so the loop over subscribers has to
    // survive a removal and skip the one removed. Handler 3 still runs and adds p.x, giving 1, 3.
    event.Invoke({3, 0});
    EXPECT_EQ(calls, (std::vector<int>{1, 3})) << "in order; one that left is not called";
    event.Unsubscribe(first);
    event.Invoke({4, 0});
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 4}));
}

TEST(RoomStream, NewRoomsGetTheirEntryDoorOpened) {
    // With seed "abd" the hallway pre-built right of the starting hallway leads on right to
    // another, which a forced top door leads out of.
    FloorWorld f({"GameManager.GameSeed=\"abd\"", "BoardManager.forceAllDoors=true"});
    BoardManager& b = *f.board;
    f.world->StepFrames(1);  // the starting room's set pieces start, as before a first step
    // Looks at the tile under the player, which after a walk is the door he came in by: its name
    // must contain the given side and its state must be open.
    auto arrival = [&](const char* door) {
        const Vec2 p = f.PlayerPosition();
        EXPECT_NE(b.TileAt(p.x, p.y)->layer_0->find(door), std::string::npos) << door;
        EXPECT_EQ(b.TileAt(p.x, p.y)->layer_0_state, (States{{"DoorOpen", "True"}})) << door;
    };
    ASSERT_TRUE(f.Walk('B'));
    ASSERT_TRUE(f.Walk('B'));
    arrival("TopDoor");  // entered from above
    ASSERT_TRUE(f.Walk('T'));
    ASSERT_TRUE(f.Walk('R'));
    arrival("LeftDoor");
    ASSERT_TRUE(f.Walk('R'));
    ASSERT_TRUE(f.Walk('T'));
    arrival("BotDoor");  // entered from below
    // Rooms are 6 wide and 8 high. From the starting hallway at (12, 8), two steps right lead to
    // (24, 8) and one up to (24, 16).
    EXPECT_EQ(b.current_screen_start, (Vec2{24, 16}));
}

TEST(RoomStream, OnlyPlainDoorsAreOpenedOnReturn) {
    BareBoard bare;
    BoardManager& b = *bare.board;
    b.TileAt(3, 1)->layer_0 = "BotDoor";
    b.TileAt(3, 1)->layer_0_state = States{{"DoorOpen", "False"}};
    b.TileAt(4, 1)->layer_0 = "BotDoorBedroom3";
    b.TileAt(4, 1)->layer_0_state = States{{"DoorOpen", "False"}};
    // No screen has been instantiated on this board, so the live door is made by hand and entered
    // in the layer 0 objects, where OpenTheDoor can reach it.
    GameObject* door = bare.world->Instantiate("SavedThing", Vec3{3, 1});
    *b.loadedObjects_0.Get(3, 1) = door;
    b.OpenTheDoor({0, 0}, "BotDoor");
    EXPECT_EQ(b.TileAt(3, 1)->layer_0_state, (States{{"DoorOpen", "True"}}));
    EXPECT_EQ(door->GetComponent<SavedThing>()->loads, 1) << "the live door hears it";
    EXPECT_EQ(b.TileAt(4, 1)->layer_0_state, (States{{"DoorOpen", "False"}}));
}

TEST(RoomStream, TheStartingBathroomIsBuiltOnRequestOnce) {
    FloorWorld f(STORY);
    BoardManager& b = *f.board;
    ASSERT_TRUE(f.Walk('R'));
    EXPECT_FALSE(f.gm->buildStartingBathroom) << "consumed by the new room";
    // The starting room, taken down, has itself rebuilt from its seed, and that build writes
    // its kind into the cell he now stands in.
    EXPECT_EQ(*b.roomType.Get(7, 6), "StartingRoom");
    EXPECT_EQ(f.Layer0(18, 16), "OuterBotLeftWallBathroom");
    EXPECT_EQ(b.current_screen_start, (Vec2{18, 16}));
    ASSERT_TRUE(f.Walk('L'));
    ASSERT_TRUE(f.Walk('R'));
    EXPECT_FALSE(f.gm->buildStartingBathroom)
        << "a built cell drops the request: it was for that room change only";
}

TEST(RoomStream, WithoutTheRequestTheRoomBelowIsAnOrdinaryRoom) {
    FloorWorld f(STORY);
    // Takes the bottom door through the game manager directly instead of through Walk, so the
    // starting hallway is not asked for and the cell below gets another room.
    const Vec2 p = f.board->GetDoorPosition(f.board->current_screen_start, "BotDoor");
    f.gm->ChangeRoomBotDoor(p);
    // Shows that a room was built at all; otherwise the loop below would pass on an empty area.
    EXPECT_NE(*f.board->roomType.Get(6, 5), "");
    for (int x = 12; x < 18; ++x)
        for (int y = 8; y < 16; ++y)
            EXPECT_EQ(f.Layer0(x, y).find("StartingHallway"), std::string::npos) << x << "," << y;
}

TEST(RoomStream, RoomsCanBeLeftStanding) {
    FloorWorld f({"GameManager.GameSeed=\"abc\"", "BoardManager.DontDestroyRooms=true"});
    Ref<GameObject> door = *f.board->loadedObjects_0.Get(14, 16);
    ASSERT_TRUE(door);
    ASSERT_TRUE(f.Walk('B'));
    EXPECT_TRUE(door) << "the starting room stays up";
}

TEST(RoomStream, ShowingAnUnbuiltCellMakesNothing) {
    BareBoard bare;
    EXPECT_FALSE(bare.board->InstantiateScreen({6, 8}));
    // The screen's end stays at its initial zero, so a refused call leaves the current screen as
    // it was.
    EXPECT_EQ(bare.board->current_screen_end, (Vec2{0, 0}));
}

TEST(RoomStream, AGlitchingWorldGlitchesItsRoomsButNotTheBurnedOnes) {
    FloorWorld f(STORY);
    f.gm->worldIsGlitching = true;
    ASSERT_TRUE(f.Walk('B'));
    Ref<GameObject>* wall = f.board->loadedObjects_0.Get(12, 8);  // the hallway's corner
    ASSERT_TRUE(wall && *wall);
    EXPECT_EQ((*wall)->GetComponent<engine::SpriteRenderer>()->material, "glitch");

    BareBoard bare;
    bare.gm->worldIsGlitching = true;
    // The bare board gets its material by hand, so that a glitched tile can be told from an
    // untouched one, whose material is the empty string.
    bare.board->glitchMaterial = "glitch";
    bare.board->TileAt(1, 1)->layer_0 = "FloorBurnedroom";
    bare.board->TileAt(1, 2)->layer_0 = "FloorEndroom";
    bare.board->TileAt(1, 3)->layer_0 = "Floor";
    bare.board->InstantiateScreen({0, 0});
    auto material = [&](int y) {
        return (*bare.board->loadedObjects_0.Get(1, y))
            ->GetComponent<engine::SpriteRenderer>()
            ->material;
    };
    EXPECT_EQ(material(1), "");
    EXPECT_EQ(material(2), "");
    EXPECT_EQ(material(3), "glitch");
}

TEST(RoomStream, FurnitureLeansIntoItsWall) {
    BareBoard bare;
    bare.board->TileAt(1, 1)->layer_0 = "Floor";
    bare.board->TileAt(1, 1)->layer_1 = "TopSofaFurnature";
    bare.board->TileAt(2, 1)->layer_0 = "Floor";
    bare.board->TileAt(2, 1)->layer_1 = "LeftSofaFurnature";
    bare.board->InstantiateScreen({0, 0});
    // The top piece is raised by 0.6 from its cell, 1 to 1.6, while the left piece keeps its
    // cell's y.
    EXPECT_FLOAT_EQ((*bare.board->loadedObjects_1.Get(1, 1))->Position().y, 1.6f);
    EXPECT_FLOAT_EQ((*bare.board->loadedObjects_1.Get(2, 1))->Position().y, 1.0f);
    bare.board->DestroyFurnature(1, 1);
    // Both halves must go: a name left in the tile would bring the piece back the next time the
    // room is built.
    EXPECT_FALSE(bare.board->TileAt(1, 1)->layer_1);
    EXPECT_TRUE((*bare.board->loadedObjects_1.Get(1, 1)) == nullptr);
}

}  // namespace
