/*
 * Reports the board's current room as a trace event, reading the cell from RoomSeedElement and the
 * kind from the board's roomType grid.
 */
#include "board/RoomTrace.h"

#include "board/BoardManager.h"
#include "engine/Trace.h"

namespace game {

engine::Json TracedRoomType(const BoardManager& board) {
    const engine::Vec2 e = board.RoomSeedElement;
    const std::string* type = board.roomType.Get(static_cast<int>(e.x), static_cast<int>(e.y));
    // A missing entry and an empty name both become JSON null, so readers have one case to handle.
    return type && !type->empty() ? engine::Json(*type) : engine::Json();
}

void TraceRoom(const BoardManager& board, char door, const std::string& arrival) {
    // Leaving here spares the grid lookup and the JSON building when no trace is being written.
    if (!engine::trace::Enabled()) return;
    const engine::Vec2 e = board.RoomSeedElement;
    engine::trace::Emit(
        "room",
        engine::Json{{"element", engine::trace::Tile(e.x, e.y)},
                     {"type", TracedRoomType(board)},
                     {"door", door ? engine::Json(std::string(1, door)) : engine::Json()},
                     {"arrival", arrival.empty() ? engine::Json() : engine::Json(arrival)}});
}

}  // namespace game
