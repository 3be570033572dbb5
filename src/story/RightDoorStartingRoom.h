// Marks the starting room's right door. Each time the starting room is shown it has the
// starting bathroom built behind this door, and each time the room is taken down it has the
// starting room rebuilt from its own seed, so the room Mark woke in comes back as it was.
#pragma once

#include "engine/Component.h"

namespace game {

class RightDoorStartingRoom : public engine::Component {
public:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace game
