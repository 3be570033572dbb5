// What the floor remembers between visits: one `tile` per tile of the floor, with up to four
// layers of template names and their saved states, and the saved moving objects of each room.
#pragma once

#include <optional>
#include <string>

#include "board/StateLoadable.h"

namespace game {

// A tile with no layer_0 lies outside every room.
struct tile {
    std::optional<std::string> layer_3;  // no builder fills it
    std::optional<States> layer_3_state;
    std::optional<std::string> layer_2;  // "Debug" in debug mode
    std::optional<States> layer_2_state;
    std::optional<std::string> layer_1;  // furniture, or "RightDoorWall" on a right door
    std::optional<States> layer_1_state;
    std::optional<std::string> layer_0;  // wall, corner, door or floor
    std::optional<States> layer_0_state;

    std::optional<std::string>& Layer(int i) {
        return i == 0 ? layer_0 : i == 1 ? layer_1 : i == 2 ? layer_2 : layer_3;
    }
    std::optional<States>& LayerState(int i) {
        return i == 0   ? layer_0_state
               : i == 1 ? layer_1_state
               : i == 2 ? layer_2_state
                        : layer_3_state;
    }
};

// A saved moving object of a room; the slot is free while objectName is absent.
struct SaveObject {
    std::optional<std::string> objectName;  // the PrefabName it is made from again
    std::optional<States> objectState;
};

}  // namespace game
