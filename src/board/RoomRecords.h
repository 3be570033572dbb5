// The small records the room builder and the room templates hand each other: which tile
// templates stand for a tile key, where furniture goes, which doors a room may or must have,
// which ghosts it carries, and the candidate cells for furniture.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace game {

// The kind of candidate cell: against a wall, or free-standing. The names are also text inside
// furniture names ("LeftToiletFurnature").
enum class furnature_location : std::int32_t { Top = 0, Bot = 1, Left = 2, Right = 3, Middle = 4 };

const char* LocationName(furnature_location location);

// The templates of one tile key. Copies share `usedSpecials`, so a variant number used through
// a copy counts for the table entry it came from.
struct TileLayers {
    std::string layer_0;
    std::optional<std::string> layer_1;
    std::optional<std::string> layer_2;
    int numDiffTiles = 0;     // numbered variants "Name1" ... "NameN"
    int chanceOfSpecial = 0;  // percent chance of a numbered variant
    bool repeatSpecials = false;
    std::shared_ptr<std::vector<int>> usedSpecials = std::make_shared<std::vector<int>>();

    TileLayers() = default;
    explicit TileLayers(std::string Layer0, std::optional<std::string> Layer1 = std::nullopt,
                        std::optional<std::string> Layer2 = std::nullopt, int NumDiffTiles = 0,
                        int ChanceOfSpecial = 0, bool RepeatSpecials = false)
        : layer_0(std::move(Layer0)),
          layer_1(std::move(Layer1)),
          layer_2(std::move(Layer2)),
          numDiffTiles(NumDiffTiles),
          chanceOfSpecial(ChanceOfSpecial),
          repeatSpecials(RepeatSpecials) {}
};

struct Furnature {
    std::string prefabName;  // a furniture template
    engine::Vec2 location;   // the tile it stands on
};

struct RoomValidDoors {
    bool TopDoor = false, LeftDoor = false, BotDoor = false, RightDoor = false;
    RoomValidDoors() = default;
    RoomValidDoors(bool top, bool left, bool bot, bool right)
        : TopDoor(top), LeftDoor(left), BotDoor(bot), RightDoor(right) {}
};

// NeedsExit is carried for the templates' sake; the builder never reads it.
struct RoomRequiredDoors {
    bool NeedsTopDoor = false, NeedsLeftDoor = false, NeedsBotDoor = false, NeedsRightDoor = false,
         NeedsExit = false;
    RoomRequiredDoors() = default;
    RoomRequiredDoors(bool hasTopDoor, bool hasLeftDoor, bool hasBotDoor, bool hasRightDoor,
                      bool hasExit)
        : NeedsTopDoor(hasTopDoor),
          NeedsLeftDoor(hasLeftDoor),
          NeedsBotDoor(hasBotDoor),
          NeedsRightDoor(hasRightDoor),
          NeedsExit(hasExit) {}
};

struct RoomGhosts {
    bool hasGhostDancer = false;
    bool hasMirrorGhost = false;
    bool hasShowerGhost = false;  // selects the haunted shower piece
};

// Candidate cells of a room, filled by the builder and used up by furniture placement.
struct PossibleFurnatureLocations {
    std::vector<engine::Vec2> Top, Bot, Left, Right, Middle;
    std::vector<engine::Vec2>& List(furnature_location location);
};

// One pool of the shower ghost's water.
struct WaterPool {
    engine::Ref<engine::GameObject> waterPool;
    int NumberTimesSpread = 0;
    bool isCoolingOff = true;
    explicit WaterPool(engine::GameObject* pool) : waterPool(pool) {}
};

// Furniture names a template may still place, per kind of cell.
struct FurnatureNames {
    std::vector<std::string> Top, Bot, Left, Right, Middle;
    std::vector<std::string>& List(furnature_location location);
    // Removes every entry, from all five lists, whose name contains `part`.
    void RemoveContaining(const std::string& part);
};

// The kind of a furniture name: every "Top", "Bot", "Left", "Right", "Mid", "1", "2", "3" and
// "4" deleted, in that order ("LeftSofaFurnature" gives "SofaFurnature").
std::string FurnatureKind(std::string name);

}  // namespace game
