// The side a new room is entered by keeps its door when the door filter would wall it up
// because a starting room lies behind it: the starting hallway under the starting room, and the
// rooms built round the hallway once its cell is marked. The floor's draws stay as they were.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "board/Bathrooms.h"
#include "board/BoardFixture.h"
#include "board/Hallways.h"
#include "engine/Random.h"

using namespace game;
using board_test::BareBoard;
using engine::Random;
using engine::Vec2;

namespace {

// A bathroom whose own template shuts its top: the wall a filtered entry side used to get.
class BathroomShutAbove : public Bathroom {
public:
    RoomValidDoors GetValidDoors() override { return {false, true, true, true}; }
};

struct Build {
    std::string layers;  // every tile's layers and door state, in scan order
    Random::State after;
    std::string door, inside;  // the entry tile's base and the furniture just inside it
    std::optional<States> doorState;
};

std::string Describe(const tile& t) {
    std::string s = t.layer_0.value_or("-") + "/" + t.layer_1.value_or("-");
    if (t.layer_0_state)
        for (const auto& [k, v] : *t.layer_0_state) s += " " + k + "=" + v;
    return s + ";";
}

// Builds `room` at `start` from seed `seed` with furniture, entered by `entry` ("TopDoor" or
// "LeftDoor") at `entryPos`, the neighbour behind the entry side holding `behind`. The entry
// tile is the one on the entering line in the top row or the left column.
Build Make(Room& room, Vec2 start, Vec2 element, Vec2 behindElement, const char* behind,
           const char* entry, Vec2 entryPos, int seed) {
    BareBoard bare;
    BoardManager& b = *bare.board;
    b.RoomSeedElement = element;
    *b.roomType.Get(static_cast<int>(behindElement.x), static_cast<int>(behindElement.y)) = behind;
    Random::InitState(seed);
    b.MakeNewRoom(start, entryPos, entry, &room, true, true);
    Build out;
    out.after = Random::GetState();

    const bool top = std::string(entry) == "TopDoor";
    Vec2 door{start.x, entryPos.y};
    if (top) {
        door = {entryPos.x, start.y};
        while (b.TileAt(door.x, door.y + 1)->layer_0) door.y += 1;
    }
    const engine::Vec3 inside = BoardManager::GetDoorArrivalLocation(entry, {door.x, door.y, 0});
    for (int x = 0; x < 31; ++x)
        for (int y = 0; y < 41; ++y)
            if (x != door.x || y != door.y) {
                tile t = *b.TileAt(static_cast<float>(x), static_cast<float>(y));
                if (x == inside.x && y == inside.y) t.layer_1.reset();
                out.layers += Describe(t);
            }
    const tile* d = b.TileAt(door.x, door.y);
    out.door = d->layer_0.value_or("");
    out.doorState = d->layer_0_state;
    out.inside = b.TileAt(inside.x, inside.y)->layer_1.value_or("");
    return out;
}

TEST(EntryDoor, TheSideHeWalksInByKeepsTheRoomsOwnDoorWithTheDrawsAsBefore) {
    struct Case {
        const char* what;
        std::function<std::unique_ptr<Room>(bool shut)> room;  // shut: its own template walls it
        Vec2 start, element, behind;
        const char* entry;
        Vec2 entryPos;
        const char* doorName;
    };
    const Case cases[] = {
        {"the starting hallway below the starting room",
         [](bool shut) {
             auto h = std::make_unique<StartingHorizontalHallway>(Vec2{12, 8});
             if (shut) h->SetRoomValidDoors({false, true, true, true});
             return std::unique_ptr<Room>(std::move(h));
         },
         {12, 8},
         {6, 5},
         {6, 6},
         "TopDoor",
         {14, 15},
         "TopDoorStartingHallway"},
        {"a room below the hallway once its cell reads as the starting room's",
         [](bool shut) -> std::unique_ptr<Room> {
             if (shut) return std::make_unique<BathroomShutAbove>();
             return std::make_unique<Bathroom>();
         },
         {12, 0},
         {6, 4},
         {6, 5},
         "TopDoor",
         {14, 7},
         "TopDoorBathroom"},
        {"the room pre-built right of the hallway",
         [](bool shut) {
             auto h = std::make_unique<HorizontalHallway>();
             h->SetRoomValidDoors({false, !shut, true, true});
             return std::unique_ptr<Room>(std::move(h));
         },
         {18, 8},
         {7, 5},
         {6, 5},
         "LeftDoor",
         {18, 9},
         "LeftDoor"},
    };
    for (const Case& c : cases) {
        for (int seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(std::string(c.what) + ", seed " + std::to_string(seed));
            std::unique_ptr<Room> entered = c.room(false), walled = c.room(true);
            const Build built = Make(*entered, c.start, c.element, c.behind, "StartingRoom",
                                     c.entry, c.entryPos, seed);
            const Build before =
                Make(*walled, c.start, c.element, c.behind, "", c.entry, c.entryPos, seed);
            EXPECT_EQ(built.door, c.doorName);
            EXPECT_EQ(built.doorState, (States{{"DoorOpen", "True"}})) << "opened for him";
            EXPECT_EQ(built.inside, "") << "the way in is free";
            EXPECT_NE(before.door.find("Wall"), std::string::npos) << before.door;
            EXPECT_EQ(built.after, before.after) << "the same draws as the wall took";
            EXPECT_EQ(built.layers, before.layers) << "the rest of the room as before";
        }
    }
}

}  // namespace
