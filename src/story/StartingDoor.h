// The starting room's door. It holds while the game controller's `isDoorStuck` is set (its
// template layer stops the player, who then hears it rattle and says so) and opens by itself
// 3 s after the opening cut-scene begins, letting the stalker in and Mark out. Never stuck in
// debug mode, and passable at once on every floor after the first escape.
#pragma once

#include "engine/Routine.h"
#include "story/StoryDoor.h"

namespace game {

class StartingDoor : public StoryDoor {
public:
    // Seconds from the cut-scene's start to the door giving way.
    static constexpr float OPEN_DELAY = 3;

    std::string PrefabName() const override { return "StartingDoor"; }
    void Start() override;

private:
    engine::Routine OpenForTheStalker();
};

}  // namespace game
