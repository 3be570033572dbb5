// The stalker's last appearance: hidden behind the ending room's top door until the door shows
// it, it takes one step down into the room and a second later fills the screen. It never hunts;
// its turns do nothing, and once it has struck it moves no more.
#pragma once

#include "engine/Routine.h"
#include "ghosts/Enemy.h"

namespace game {

class Adam_Ending : public Enemy {
public:
    static constexpr float JUMP_SCARE_AFTER = 3;
    static constexpr float STEP_EVERY = 2;

    std::string PrefabName() const override { return "Adam_Ending"; }

    virtual engine::Routine WaitforJumpScare();
    virtual engine::Routine MoveAdam();
    void JumpScare();

    void Awake() override;
    void Update() override;

private:
    bool DoJumpScare = false;  // set by the timed wait, taken by the next frame
};

}  // namespace game
