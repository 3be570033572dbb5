// What the game controller asks of the floor generator. The generator lives on the controller's
// own object; the controller finds it there and forwards room changes to it unchanged.
#pragma once

#include "engine/Math.h"

namespace game {

class FloorBuilder {
public:
    virtual ~FloorBuilder() = default;
    virtual void SetupScene(int level) = 0;
    virtual void SetupEndingRoomScene() = 0;
    virtual void ChangeRoomTopDoor(engine::Vec2 doorPos) = 0;
    virtual void ChangeRoomBotDoor(engine::Vec2 doorPos) = 0;
    virtual void ChangeRoomLeftDoor(engine::Vec2 doorPos) = 0;
    virtual void ChangeRoomRightDoor(engine::Vec2 doorPos) = 0;
};

}  // namespace game
