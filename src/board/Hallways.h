// Hallways: doorways on every side, pictures on the top wall, no furniture. The starting
// hallway of the opening sequence and of the free game is one of them with its own doors.
#pragma once

#include "board/Room.h"

namespace game {

class Hallway : public Room {
public:
    Hallway();
    RoomValidDoors hallwayValidDoors{true, true, true, true};
    // Shuts sides of a pre-built hallway (the one beside the starting hallway has no top door).
    void SetRoomValidDoors(RoomValidDoors roomValidDoors) { hallwayValidDoors = roomValidDoors; }

    std::optional<std::string> GetFurnature(furnature_location, engine::Vec2) override {
        return std::nullopt;
    }
    RoomRequiredDoors GetRequiredDoors() override { return {true, true, true, true, false}; }
    RoomValidDoors GetValidDoors() override { return hallwayValidDoors; }
    std::vector<engine::Vec3> GetRoomGhostPositions() override { return {}; }

protected:
    bool HasPlacedAllRequiredFurnature() override { return true; }
};

class HorizontalHallway : public Hallway {
public:
    HorizontalHallway();
};

class VerticalHallway : public Hallway {
public:
    VerticalHallway();
};

// Keeps the base name "Room", so the floor records it as a plain room.
class StartingHorizontalHallway : public Hallway {
public:
    explicit StartingHorizontalHallway(engine::Vec2 roomStart);
    engine::Vec2 roomStart;
};

}  // namespace game
