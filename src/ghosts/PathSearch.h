// The ghosts' short path search over the floor's saved tiles. It is bounded on purpose: after 20
// expansions it gives up, so a ghost loses a Mark who is more than a few tiles of detour away.
// Its heuristic is the signed sum of the two differences, not a distance, and a node already in
// the open list is overwritten by every later candidate for its tile; both shape which routes
// it finds and are kept as they are.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/FloorRecords.h"
#include "board/Grid.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace game {

// A node of the search.
struct PathCheckpoint {
    engine::Vec2 Position;
    engine::Vec2 Parent;
    std::int32_t G = 0;
    std::int32_t H = 0;
};

struct PathQuery {
    const Grid<tile>* savedStaticObjects = nullptr;
    // When set, a tile is only entered while its base object stands in the shown room.
    const Grid<engine::Ref<engine::GameObject>>* loadedObjects_0 = nullptr;
    bool onlyLoadedTiles = false;
    int maxExpansions = 20;
    // Filled with the segments to neighbours that were turned away, for the debug view.
    std::vector<std::pair<engine::Vec2, engine::Vec2>>* rejected = nullptr;
};

// The path from `end` back to `start`, both included; empty when the target was not taken
// within the expansions, the open list ran dry or a neighbour fell outside the grid.
std::vector<engine::Vec2> FindTilePath(engine::Vec2 start, engine::Vec2 end,
                                       const PathQuery& query);

// Tile-type names, tested ignoring case; a missing name is none of them.
bool IsFloorName(const std::optional<std::string>& name);  // contains "Floor"
bool IsWallName(const std::optional<std::string>& name);   // contains "Wall"
bool IsDoorTypeName(const std::optional<std::string>& name);
// Only the middle piece of a furniture item counts: "Furnature" and "Mid" both in the name.
bool IsFurnatureName(const std::optional<std::string>& name);

// Whether a saved tile can be walked: floor or door underneath, no furniture's middle on it.
bool IsWalkableTile(const tile& t);

}  // namespace game
