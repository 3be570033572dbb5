// A faint ghost that repeats one dance, a step every frame: right, up, two left, two down. The
// step is asked for every frame and a step still under way refuses the next, so which steps are
// danced depends on the frame rate. It grows more visible while Mark's vision cone is on it.
#pragma once

#include <string>

#include "ghosts/Enemy.h"

namespace game {

class GhostDancer : public Enemy {
public:
    std::string PrefabName() const override { return "GhostDancer"; }

    void Awake() override;
    bool AttemptMove(int xDir, int yDir) override { return Enemy::AttemptMove(xDir, yDir); }
    using Enemy::AttemptMove;
    void MoveEnemy() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override { Watched(other); }
    void OnTriggerStay2D(engine::Collider2D& other) override { Watched(other); }
    void OnTriggerExit2D(engine::Collider2D& other) override;

    void Dance();
    // The next step of the dance; the phase moves on at every call. Each step costs one draw
    // of the shared random generator.
    engine::Vec2 getNextPosition();
    bool InVision() const { return in_vision; }

private:
    void Watched(engine::Collider2D& other);
    bool in_vision = false;
    bool went_left = false;
    bool went_down = false;
    bool went_right = false;
    bool went_up = false;
};

}  // namespace game
