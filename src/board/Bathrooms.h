// Bathrooms: the ordinary one (shower first, then toilet and sink), the starting bathroom of the
// opening sequence beside the starting room, and the haunted bathroom whose shower holds the
// shower ghost and which has only the door it was entered by.
#pragma once

#include "board/Room.h"

namespace game {

class Bathroom : public Room {
public:
    Bathroom();

    bool HasShower = false, HasSink = false, HasToilet = false;
    int ChanceOfShower = 10, ChanceOfSink = 10, ChanceOfToilet = 10;  // percent
    int ChanceOfMirrorGhost = 0;                                      // percent

    std::optional<std::string> GetFurnature(furnature_location location,
                                            engine::Vec2 position) override;
    RoomRequiredDoors GetRequiredDoors() override { return {}; }
    RoomValidDoors GetValidDoors() override { return {true, true, true, true}; }
    // Positions of "ShowerHauntedFurnature", a name no bathroom places.
    std::vector<engine::Vec3> GetRoomGhostPositions() override;

protected:
    bool HasPlacedAllRequiredFurnature() override { return HasShower && HasSink && HasToilet; }
};

class StartingBathroom : public Bathroom {
public:
    StartingBathroom();
    RoomValidDoors GetValidDoors() override { return {false, true, false, false}; }
};

// Keeps the base name "Room".
class HauntedBathroom : public Room {
public:
    HauntedBathroom();

    FurnatureNames candidates;
    bool HasShower = false, HasSink = false, HasToilet = false, HasTV = false;
    int ChanceOfShower = 100, ChanceOfSink = 10, ChanceOfToilet = 10, ChanceOfTV = 10;

    std::optional<std::string> GetFurnature(furnature_location location,
                                            engine::Vec2 position) override;
    RoomRequiredDoors GetRequiredDoors() override { return {}; }
    RoomValidDoors GetValidDoors() override { return {false, true, true, true}; }
    std::vector<engine::Vec3> GetRoomGhostPositions() override;
    bool GetIfOtherDoors() override { return false; }

protected:
    // Nothing places a sink here, so every pass runs.
    bool HasPlacedAllRequiredFurnature() override {
        return HasShower && HasSink && HasToilet && HasTV;
    }
};

}  // namespace game
