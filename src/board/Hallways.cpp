/*
 * Sets the sizes and tiles of the hallways; the base constructor runs first, so the size each
 * derived one sets replaces the base's.
 */
#include "board/Hallways.h"

namespace game {

Hallway::Hallway() {
    SetSize({4, 6});
    SetSuffixTable("");
    SetTile("TopDoor", TileLayers("TopDoor", std::nullopt, std::nullopt, 6, 100, false));
    SetTile("RightDoor", TileLayers("RightDoor", "RightDoorWall"));
    // The pictures are counted across the whole floor (see GetTileLayersByType).
    SetTile("TopWall", TileLayers("TopWallHallwayArt", std::nullopt, std::nullopt, 14, 50, false));
    SetTile("Floor", TileLayers("Floor", std::nullopt, std::nullopt, 3, 20, false));
}

HorizontalHallway::HorizontalHallway() {
    prefabName = "HorizontalHallway";
    SetSize({6, 3});
}

VerticalHallway::VerticalHallway() {
    prefabName = "VerticalHallway";
    SetSize({3, 5});
}

StartingHorizontalHallway::StartingHorizontalHallway(engine::Vec2 start) : roomStart(start) {
    SetSize({6, 3});
    // "LeftDoor" becomes "LeftDoorStartingHallway", for instance, a name OpenTheDoor does not
    // match, so arriving by such a door leaves its saved state as it was.
    for (const char* side : {"TopDoor", "BotDoor", "LeftDoor", "RightDoor"})
        SetTile(side, TileLayers(std::string(side) + "StartingHallway"));
}

}  // namespace game
