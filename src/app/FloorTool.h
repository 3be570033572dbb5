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

// Arguments are those after `floor`.
int RunFloorTool(const std::vector<std::string>& args);
int RunFloorTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
