// Burned rooms: the ordinary burned room, which is the floor's exit (its hole in the floor comes
// first), and the ending room of the level after the game is won, built from burned tiles.
#pragma once

#include "board/Room.h"

namespace game {

class Burnedroom : public Room {
public:
    Burnedroom();

    FurnatureNames candidates;
    bool HasExit = false, hasCuppboard = false;
    int ChanceOfExit = 10, ChanceOfFurnature = 10;  // percent
    int NumOfFurnatureLeftToPlace = 999;

    std::optional<std::string> GetFurnature(furnature_location location,
                                            engine::Vec2 position) override;
    RoomRequiredDoors GetRequiredDoors() override { return {}; }
    RoomValidDoors GetValidDoors() override { return {true, true, true, true}; }
    std::vector<engine::Vec3> GetRoomGhostPositions() override { return {}; }
    // Plain cabinets may stand many times; every other kind once.
    void RemoveFurnature(const std::string& name);

protected:
    bool HasPlacedAllRequiredFurnature() override {
        return NumOfFurnatureLeftToPlace < 0 && HasExit;
    }
};

class EndingRoom : public Room {
public:
    explicit EndingRoom(engine::Vec2 roomStart);
    engine::Vec2 roomStart;

    int NumOfFurnatureLeftToPlace = 100;
    int ChanceOfFurnature = 100;
    bool HasFurnatureBedGameWon = false;  // nothing sets it, so every pass runs

    std::optional<std::string> GetFurnature(furnature_location location,
                                            engine::Vec2 position) override;
    RoomRequiredDoors GetRequiredDoors() override { return {true, false, false, true, false}; }
    RoomValidDoors GetValidDoors() override { return {true, false, false, true}; }
    std::vector<engine::Vec3> GetRoomGhostPositions() override { return {}; }

protected:
    bool HasPlacedAllRequiredFurnature() override {
        return NumOfFurnatureLeftToPlace < 0 && HasFurnatureBedGameWon;
    }
};

}  // namespace game
