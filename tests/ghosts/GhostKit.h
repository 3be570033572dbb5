// Ghosts on the player's stage: the real controller, Mark from his template, and ghosts made in
// code with the body, box and layers every ghost template gives them.
#pragma once

#include "actors/PlayerKit.h"
#include "ghosts/Enemy.h"

namespace ghost_kit {

// A ghost kind that walks one way each turn and then pauses, as the real kinds do.
class Walker : public game::Enemy {
public:
    int turns = 0;
    int xDir = 1;
    float decrement = 0;
    void MoveEnemy() override {
        if (isGivingHeadStart || isMoving) return;
        ++turns;
        AttemptMove(xDir, 0);
        StartCoroutine(WaitToMove(decrement));
    }
};

// Adds what a ghost's template gives it (tag, layer, body, box, sprite) to a new object, then
// the kind's component.
template <class Kind>
Kind* MakeGhost(engine::World& world, engine::Vec2 at, const char* name = "Ghost") {
    engine::GameObject* o = world.CreateObject(name);
    o->tag = "Enemy";
    o->layer = engine::LayerMask::NameToLayer("Units");
    o->SetPosition({at.x, at.y, 0});
    o->AddComponent<engine::SpriteRenderer>();
    o->AddComponent<engine::BoxCollider2D>()->size = {0.9f, 0.9f};
    o->AddComponent<engine::Rigidbody2D>();
    auto* ghost = o->AddComponent<Kind>();
    ghost->blockingLayer.value = engine::LayerMask::GetMask({"BlockingLayer"});
    ghost->furnatureLayer.value = engine::LayerMask::GetMask({"GhostBlockingLayer"});
    ghost->ghostLayer.value = engine::LayerMask::GetMask({"Units"});
    return ghost;
}

}  // namespace ghost_kit
