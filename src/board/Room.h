// The room template base. The builder makes one template object per room it builds and asks it
// for the room's size, the tile templates of each tile key, which doors it may or must have,
// its ghost flags and, through GetRoomFurnature, its furniture. A template lives for one build.
#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/RoomRecords.h"
#include "engine/Math.h"

namespace game {

// The one error the game raises itself: a room template without an entry for a tile key.
// It aborts the room build.
class NotImplementedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Room {
public:
    static constexpr int MAX_FURNATURE_PASSES = 500;

    Room() = default;
    virtual ~Room() = default;
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;

    engine::Vec2 MAX_ROOM_SIZE{6, 6};
    engine::Vec2 MIN_ROOM_SIZE{4, 4};
    game::RoomGhosts RoomGhosts;
    std::map<std::string, TileLayers> Tiles;
    std::optional<std::vector<Furnature>> RoomFurnature;  // chosen once
    std::string prefabName = "Room";                      // goes into the floor's room types

    engine::Vec2 GetMaxRoomSize() const { return MAX_ROOM_SIZE; }
    engine::Vec2 GetMinRoomSize() const { return MIN_ROOM_SIZE; }
    game::RoomGhosts GetRoomGhosts() const { return RoomGhosts; }

    // Height is drawn first, then width; a float draw may return its upper bound exactly.
    engine::Vec2 GetRoomSize();
    // The layers of one tile of `type`, numbered when the variant roll says so. Throws
    // NotImplementedError for a key the table lacks.
    TileLayers GetTileLayersByType(const std::string& type);
    // Chooses the furniture once, consuming the candidate cells; later calls return the same.
    const std::vector<Furnature>& GetRoomFurnature(PossibleFurnatureLocations locations);

    // Names the piece for one candidate cell, or nothing; `position` is offered to every
    // template, though none looks at it.
    virtual std::optional<std::string> GetFurnature(furnature_location location,
                                                    engine::Vec2 position) = 0;
    virtual RoomRequiredDoors GetRequiredDoors() = 0;
    virtual RoomValidDoors GetValidDoors() = 0;
    virtual std::vector<engine::Vec3> GetRoomGhostPositions() = 0;
    virtual bool GetIfOtherDoors() { return true; }

protected:
    virtual bool HasPlacedAllRequiredFurnature() = 0;
    // A last look at the chosen pieces once every pass has drawn; moves pieces, draws nothing.
    virtual void ArrangeFurnature(std::vector<Furnature>&) {}

    // Table helpers. A suffix table maps every key K but "Floor" to K + suffix, and "Floor" to
    // "Floor" + suffix, all plain; rooms then change the entries that differ.
    void SetSuffixTable(const std::string& suffix);
    void SetTile(const std::string& key, TileLayers layers) { Tiles[key] = std::move(layers); }
    void SetSize(engine::Vec2 size) { MAX_ROOM_SIZE = MIN_ROOM_SIZE = size; }
    // Positions of the chosen pieces of that exact name, for ghost positions.
    std::vector<engine::Vec3> PositionsOf(const std::string& piece) const;
    // An entry of `list` picked by one integer draw [0, count); the list must not be empty.
    static std::string Pick(const std::vector<std::string>& list);
};

}  // namespace game
