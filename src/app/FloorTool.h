// `vesperholt floor`: builds the floor the game would build for a game seed and level, in the
// headless engine, optionally walks through doors, and prints the floor as one JSON object.
//
//   vesperholt floor [--seed TEXT] [--level N] [--free] [--walk SIDES]
//                    [--set Component.field=value]...
//
// Exit codes: 0 printed; 1 a data error (assets, or a room that could not be built);
// 2 a bad argument or a walk through a side without a door.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace game {
class BoardManager;
class GameManager;
}  // namespace game

// Arguments are those after `floor`.
int RunFloorTool(const std::vector<std::string>& args);
int RunFloorTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// "TopDoor", "BotDoor", "LeftDoor" or "RightDoor" for 'T', 'B', 'L', 'R'.
const char* SideDoor(char side);
// Leaves the shown room through its door on `side` as the player's room change does: the
// controller's room change with the door's position, after the requests the player makes when
// he walks out of the starting room. False, with nothing done, when that side has no door.
bool WalkThroughDoor(game::GameManager& gm, game::BoardManager& board, char side);
