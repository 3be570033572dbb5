// The run trace's "room" event: the room the player now stands in, with its cell, its kind as
// the floor tool names it, the side of the last room he left by and the door he arrived on.
#pragma once

#include <string>

#include "engine/DataError.h"

namespace game {

class BoardManager;

// `door` is 'T', 'B', 'L' or 'R' for the side of the room he left through (as the floor tool's
// --walk writes it), or 0 for a room he did not walk into (the first room of a level).
// `arrival` is the template of the door tile he arrived on, empty for none.
void TraceRoom(const BoardManager& board, char door, const std::string& arrival = {});

// The kind of the room at the floor generator's current cell, or null before one is built there.
engine::Json TracedRoomType(const BoardManager& board);

}  // namespace game
