// The run trace's "room" event: the room the player now stands in, with its cell, its kind as
// the floor tool names it, and the side of the last room he left by.
#pragma once

#include "engine/DataError.h"

namespace game {

class BoardManager;

// `door` is 'T', 'B', 'L' or 'R' for the side of the room he left through (as the floor tool's
// --walk writes it), or 0 for a room he did not walk into (the first room of a level).
void TraceRoom(const BoardManager& board, char door);

// The kind of the room at the floor generator's current cell, or null before one is built there.
engine::Json TracedRoomType(const BoardManager& board);

}  // namespace game
