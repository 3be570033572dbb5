// Tile movement shared by the player and every ghost: one tile per step along one axis, refused
// when a line cast from the mover to the target meets a wall, furniture or a ghost on the
// mover's layer masks. An accepted step gives the body a velocity; a routine watches it arrive,
// snaps it exactly onto the tile and writes the tile into the movement log that ghosts follow.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Project.h"
#include "engine/Routine.h"

namespace engine {
class BoxCollider2D;
class Rigidbody2D;
struct RaycastHit2D;
}  // namespace engine

namespace game {

class MovingObject : public engine::Component {
public:
    float moveTime = 1;  // pacing that ghost behaviours set; a step's pace comes from `speed`
    engine::LayerMask blockingLayer;
    engine::LayerMask furnatureLayer;
    engine::LayerMask ghostLayer;
    engine::BoxCollider2D* boxCollider = nullptr;  // off while this mover casts
    engine::Rigidbody2D* rb2D = nullptr;           // carries a step's velocity
    bool isForceMoving = false;
    std::vector<engine::Vec2> movement_history;  // every completed step and forced move
    int current_movement_history = 0;
    engine::Vec2 speed{6, 6};  // units per second on each axis
    bool isMoving = false;
    bool stopMoving = false;  // once set, never moves again

    void Awake() override;

    // One step by a unit direction. True if it started; `hit` is what the last cast met.
    bool Move(int xDir, int yDir, engine::GameObject*& hit);
    // A step straight to a point (approached along x first when both axes differ).
    bool Move(engine::Vec2 newPosition, engine::GameObject*& hit);

    // Move, then report a hit. True when nothing was hit, even if no step could start.
    virtual bool AttemptMove(int xDir, int yDir);
    virtual bool AttemptMove(engine::Vec2 newPosition);
    // The ghost variants; the kind they are aimed at is a label only: the player is recognised by
    // its tag.
    template <class Target>
    void AttemptMoveNoAttack(int xDir, int yDir) {
        engine::GameObject* hit = nullptr;
        Move(xDir, yDir, hit);
    }
    template <class Target>
    void AttemptMoveNoClip(int xDir, int yDir) {
        NoClipStep(xDir, yDir, true);
    }
    template <class Target>
    void AttemptMoveNoClipNoAttack(int xDir, int yDir) {
        NoClipStep(xDir, yDir, false);
    }

    // What to do about whatever a cast met.
    virtual void OnCantMove(engine::GameObject* hitObject) = 0;

    engine::Routine SmoothMovement(engine::Vec2 end);
    // Relocates the object, then reports what lay on the way: a forced move always arrives.
    engine::Routine ForceMove(engine::Vec2 newPosition);
    // Starts ForceMove as a routine of this object unless it has stopped for good.
    void ForceMoveParallel(engine::Vec2 newPosition);

    // The body's position, or the object's when it has no body.
    engine::Vec2 BodyPosition() const;

    // What the run trace calls a mover or an attacker: "player" for the object tagged "Player",
    // else the template its saved state names (a ghost's PrefabName), else the object's name
    // without its clone mark.
    static std::string TraceName(const engine::GameObject& object);

protected:
    void NoClipStep(int xDir, int yDir, bool attack);
    // A mover that reports its own steps to the run trace (a ghost, which also counts its
    // jumps) says so, and the walk leaves the report to it.
    virtual bool ReportsOwnSteps() const { return false; }

private:
    engine::GameObject* Cast(engine::Vec2 start, engine::Vec2 end, engine::LayerMask mask) const;
    void DebugSegment(engine::Vec2 start, engine::Vec2 end, bool blocked) const;
    void SetVelocity(engine::Vec2 v);
    void PlaceBody(engine::Vec2 p);
    void Arrive(engine::Vec2 end);
};

}  // namespace game
