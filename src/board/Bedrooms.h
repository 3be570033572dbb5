// Bedrooms: the ordinary one (a bed, a television, then the hiding cupboard, each kind of piece
// once), the starting room where the story begins in bed, and the haunted bedroom whose bed holds
// the bedroom ghost and which has only the door it was entered by.
#pragma once

#include "board/Room.h"

namespace game {

class Bedroom : public Room {
public:
    Bedroom();

    FurnatureNames candidates;
    bool hasPlacedBed = false, hasPlacedHidingCupboard = false, hasPlacedTV = false;
    int ChanceOfFurnature = 100;  // percent

    std::optional<std::string> GetFurnature(furnature_location location,
                                            engine::Vec2 position) override;
    RoomRequiredDoors GetRequiredDoors() override { return {}; }
    RoomValidDoors GetValidDoors() override { return {true, true, true, true}; }
    std::vector<engine::Vec3> GetRoomGhostPositions() override { return {}; }
    // Takes every piece of the same kind out of all lists.
    void RemoveFurnature(const std::string& name) {
        candidates.RemoveContaining(FurnatureKind(name));
    }

protected:
    bool HasPlacedAllRequiredFurnature() override { return false; }
};

class StartingRoom : public Room {
public:
    explicit StartingRoom(engine::Vec2 roomStart);
    engine::Vec2 roomStart;

    FurnatureNames candidates;
    bool hasPlacedStartingBed = false, hasPlacedHidingCupboard = false, hasPlacedTV = false;
    int ChanceOfFurnature = 100;

    std::optional<std::string> GetFurnature(furnature_location location,
                                            engine::Vec2 position) override;
    RoomRequiredDoors GetRequiredDoors() override { return {false, false, true, true, false}; }
    RoomValidDoors GetValidDoors() override { return {false, false, true, true}; }
    std::vector<engine::Vec3> GetRoomGhostPositions() override { return {}; }
    void RemoveFurnature(const std::string& name) {
        candidates.RemoveContaining(FurnatureKind(name));
    }

protected:
    bool HasPlacedAllRequiredFurnature() override { return false; }
    // The opening needs Mark to get into the cupboard: one drawn above the bed changes places
    // with the television.
    void ArrangeFurnature(std::vector<Furnature>& pieces) override;
};

// Keeps the base name "Room".
class HauntedBedroom : public Room {
public:
    HauntedBedroom();

    FurnatureNames candidates;
    int NumOfFurnatureLeftToPlace = 100;
    int ChanceOfFurnature = 100;

    std::optional<std::string> GetFurnature(furnature_location location,
                                            engine::Vec2 position) override;
    RoomRequiredDoors GetRequiredDoors() override { return {}; }
    RoomValidDoors GetValidDoors() override { return {true, true, true, true}; }
    std::vector<engine::Vec3> GetRoomGhostPositions() override { return {}; }
    bool GetIfOtherDoors() override { return false; }

protected:
    bool HasPlacedAllRequiredFurnature() override { return NumOfFurnatureLeftToPlace < 0; }
};

}  // namespace game
