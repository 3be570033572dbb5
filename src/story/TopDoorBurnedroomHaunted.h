// The ending room's top door, the way out of the story. It opens by itself 5 s after the room is
// built, or at once when Mark walks into it; a second later the stalker it hides steps out, and
// 4 s after that the closing text begins. It opens once per build of the room.
#pragma once

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "story/StoryDoor.h"

namespace game {

class Adam_Ending;

class TopDoorBurnedroomHaunted : public StoryDoor {
public:
    static constexpr float OPEN_BY_ITSELF_AFTER = 5;
    static constexpr float GHOST_AFTER = 1;
    static constexpr float END_AFTER = 4;

    engine::Ref<Adam_Ending> childGhost;

    std::string PrefabName() const override { return "TopDoorBurnedroomHaunted"; }
    void OpenDoor() override;
    void Start() override;

private:
    engine::Routine OpenByItself();
    engine::Routine GhostAppears();
    engine::Routine TheEnd();
};

}  // namespace game
