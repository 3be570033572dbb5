// Special-room builds the story asks for: the starting room rebuilt from its own seed, the
// starting bathroom beside it, the rooms pre-built on either side of the starting hallway, and
// the one-room ending level. None of them moves the player or shows a room by itself.
#include <cmath>

#include "board/Bathrooms.h"
#include "board/Bedrooms.h"
#include "board/BoardManager.h"
#include "board/Burnedrooms.h"
#include "board/Hallways.h"
#include "board/RoomTrace.h"
#include "engine/Random.h"
#include "engine/World.h"

namespace game {

using engine::Random;
using engine::Vec2;
using engine::Vec3;

void BoardManager::ForceStartingRoom() {
    Random::InitState(StartingRoomSeed);
    const Vec2 start = FirstRoomStart();
    StartingRoom room(start);
    const Vec2 half = room.GetMaxRoomSize() * 0.5f;
    // The cell index is not moved: the room type is written into the player's cell. Saved
    // states of the tiles stay as they were, so the build must repeat the floor start's: the
    // same draws, the stalker roll included, and the doors the empty floor allowed then. Else
    // the same seed would put the furniture elsewhere and the saved states would load into
    // other pieces.
    struct Rebuilding {
        bool& flag;
        explicit Rebuilding(bool& f) : flag(f) { flag = true; }
        ~Rebuilding() { flag = false; }
    } rebuilding(rebuildingStartingRoom_);
    MakeNewRoom(start, start + Vec2{std::trunc(half.x), std::trunc(half.y)}, "", &room, false,
                false);
    PlaceFurnature(start, room, "");
}

void BoardManager::ForceRoomRightDoor(Vec2 d) {
    // No reseeding: the bathroom's draws continue the current sequence.
    const Vec2 cur = current_screen_start;
    const Vec2 ns{cur.x + 6, d.y - std::fmod(d.y, 8.0f)};
    StartingBathroom room;
    MakeNewRoom(ns, {d.x - 1, d.y}, "LeftDoor", &room, true, true);
    if (GetDoorPosition(ns, "LeftDoor") == Vec2{-1, -1})
        MakeNewDoor(ns, {d.x + 1, d.y}, "LeftDoor");
}

void BoardManager::ForceRoomLeftDoorStartingHallway(Vec3 d) {
    if (hasForceRoomLeftDoorStartingHallway) return;
    RoomSeedElement.x -= 1;
    const Vec2 cur = current_screen_start;
    const Vec2 ns{cur.x - 6, d.y - std::fmod(d.y, 8.0f)};
    VerticalHallway room;
    MakeNewRoom(ns, {d.x - 1, d.y}, "RightDoor", &room, true, true);
    if (GetDoorPosition(ns, "RightDoor") == Vec2{-1, -1})
        MakeNewDoor(ns, {d.x + 1, d.y}, "RightDoor");
    hasForceRoomLeftDoorStartingHallway = true;
    RoomSeedElement.x += 1;
}

void BoardManager::ForceRoomRightDoorStartingHallway(Vec3 d) {
    if (hasForceRoomRightDoorStartingHallway) return;
    RoomSeedElement.x += 1;
    const Vec2 cur = current_screen_start;
    const Vec2 ns{cur.x + 6, d.y - std::fmod(d.y, 8.0f)};
    HorizontalHallway room;
    room.SetRoomValidDoors(RoomValidDoors(false, true, true, true));
    MakeNewRoom(ns, {d.x - 1, d.y}, "LeftDoor", &room, true, true);
    if (GetDoorPosition(ns, "LeftDoor") == Vec2{-1, -1})
        MakeNewDoor(ns, {d.x + 1, d.y}, "LeftDoor");
    hasForceRoomRightDoorStartingHallway = true;
    RoomSeedElement.x -= 1;
}

void BoardManager::SetupEndingRoomScene() {
    if (DebugMode()) GetWorld().time.timeScale = 0.2f;
    InitialiseList();
    SetRoomSeeds();
    Random::InitState(GetRoomSeed());
    // Off the cell grid on purpose: the ending room is the level's only room.
    const Vec2 start{static_cast<float>(MAX_FLOOR_SIZE_X / 2) + MAX_ROOM_SIZE.x * -0.5f + 1,
                     static_cast<float>(MAX_FLOOR_SIZE_Y / 2) - MAX_ROOM_SIZE.y + 1};
    EndingRoom room(start);
    MakeNewRoom(start, start + Vec2{2, 2}, "TopDoor", &room, false, false);
    PlaceFurnature(start, room, "");
    InstantiateScreen(start);
    hasGhostFollower = hasBathroomGhost = hasBedroomGhost = false;
    current_screen_start = start;
    TraceRoom(*this, 0);
}

}  // namespace game
