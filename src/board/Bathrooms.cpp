/*
 * Each constructor sets a room's tiles, and GetFurnature then answers one location at a time with
 * a piece's name or nothing. An answer depends on the calls before it: the Has flags only go from
 * false to true, and the haunted room also shortens its desk lists. An object therefore serves one
 * room, and the order of calls and random draws decides what a seed yields.
 */
#include "board/Bathrooms.h"

#include "engine/Random.h"

namespace game {

using engine::Random;
using loc = furnature_location;

Bathroom::Bathroom() {
    prefabName = "Bathroom";
    SetSize({4, 4});
    SetSuffixTable("Bathroom");
    SetTile("RightDoor", TileLayers("RightDoorBathroom", "RightDoorWall"));
    SetTile("Floor", TileLayers("FloorBathroom", std::nullopt, std::nullopt, 3, 20, false));
    SetTile("TopWallMirror", TileLayers("TopWallMirror"));
    RoomGhosts.hasGhostDancer = false;
    RoomGhosts.hasMirrorGhost = false;
    // The roll is made even though the chance is 0, to keep the draws of a build in step.
    if (Random::Chance(ChanceOfMirrorGhost)) RoomGhosts.hasMirrorGhost = true;
}

std::optional<std::string> Bathroom::GetFurnature(furnature_location location, engine::Vec2) {
    // A failed roll at the top leaves the flag down, so the next top call tries again; calls for
    // other locations give nothing until one succeeds.
    if (!HasShower) {
        if (location == loc::Top && Random::Chance(ChanceOfShower)) {
            HasShower = true;
            return RoomGhosts.hasShowerGhost ? "MidShowerHauntedFurnature" : "ShowerFurnature";
        }
        return std::nullopt;
    }
    if (location == loc::Bot || location == loc::Middle) return std::nullopt;
    if (!HasToilet && Random::Chance(ChanceOfToilet)) {
        HasToilet = true;
        return std::string(LocationName(location)) + "ToiletFurnature";
    }
    // Reached only when no toilet was placed in this call: with both pieces missing and 10 percent
    // each, a sink comes up in 0.9 x 10 = 9 percent of calls. A piece already placed costs no
    // draw, so reordering these tests would shift the later draws.
    if (!HasSink && Random::Chance(ChanceOfSink)) {
        HasSink = true;
        return std::string(LocationName(location)) + "SinkFurnature";
    }
    return std::nullopt;
}

std::vector<engine::Vec3> Bathroom::GetRoomGhostPositions() {
    return PositionsOf("ShowerHauntedFurnature");
}

StartingBathroom::StartingBathroom() {
    // Bathroom's constructor has already run, mirror roll included, so its size, suffix table and
    // right door carry over.
    prefabName = "StartingBathroom";
    SetTile("Floor", TileLayers("FloorBathroom"));
}

HauntedBathroom::HauntedBathroom() {
    SetSize({5, 5});
    SetSuffixTable("BathroomHaunted");
    SetTile("RightDoor", TileLayers("RightDoorBathroomHaunted", "RightDoorWall"));
    SetTile("TopWallMirror", TileLayers("TopWallMirror"));
    SetTile("Floor", TileLayers("FloorBathroomHaunted", std::nullopt, std::nullopt, 3, 20, false));
    RoomGhosts.hasShowerGhost = true;
    candidates.Top = {"TopDeskHauntedBathroom"};
    candidates.Left = {"LeftDeskHauntedBathroom1", "LeftDeskHauntedBathroom2"};
    candidates.Right = {"RightDeskHauntedBathroom1", "RightDeskHauntedBathroom2"};
}

std::optional<std::string> HauntedBathroom::GetFurnature(furnature_location location,
                                                         engine::Vec2) {
    if (location == loc::Middle && !HasShower && Random::Chance(ChanceOfShower)) {
        HasShower = true;
        if (RoomGhosts.hasShowerGhost) return "MidShowerHauntedFurnature";
    }
    if (location != loc::Bot && location != loc::Middle && !HasToilet &&
        Random::Chance(ChanceOfToilet)) {
        HasToilet = true;
        return std::string(LocationName(location)) + "ToiletHauntedBathroom";
    }
    if (location == loc::Top && !HasTV && Random::Chance(ChanceOfTV)) {
        HasTV = true;
        return "TopPortableTVFurnature";
    }
    // Desks wait for all three flags, so a wall asked before then stays bare unless it takes the
    // toilet or the television.
    if (HasToilet && HasShower && HasTV &&
        (location == loc::Top || location == loc::Left || location == loc::Right)) {
        std::vector<std::string>& list = candidates.List(location);
        if (list.empty()) return std::nullopt;
        std::string piece = Pick(list);
        // The list is a reference into candidates, so the removal lasts for later calls. Taking
        // "LeftDeskHauntedBathroom1" leaves "LeftDeskHauntedBathroom2" for a second desk on that
        // wall.
        std::erase_if(list,
                      [&](const std::string& n) { return n.find(piece) != std::string::npos; });
        return piece;
    }
    return std::nullopt;
}

std::vector<engine::Vec3> HauntedBathroom::GetRoomGhostPositions() {
    // This must stay the exact name GetFurnature gives the middle piece, or the ghost has no
    // position.
    return PositionsOf("MidShowerHauntedFurnature");
}

}  // namespace game
