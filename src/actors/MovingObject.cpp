#include "actors/MovingObject.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "board/StateLoadable.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/RenderSystem.h"
#include "flow/GameManager.h"

namespace game {

using engine::GameObject;
using engine::Vec2;

namespace {
// A frame this close to a step's end (game seconds) is its end: the body's float position
// and the clock's double time part there by less than a thousandth of a tile.
constexpr double ARRIVAL_SLACK = 1e-4;

bool Whole(float v) {
    return std::floor(v) == v;
}
}  // namespace

void MovingObject::Awake() {
    boxCollider = gameObject().GetComponent<engine::BoxCollider2D>();
    rb2D = gameObject().GetComponent<engine::Rigidbody2D>();
    isForceMoving = false;
}

std::string MovingObject::TraceName(const GameObject& object) {
    if (object.tag == "Player") return "player";
    for (const StateLoadable* saved : object.GetComponents<StateLoadable>()) {
        std::string name = saved->PrefabName();
        if (!name.empty()) return name;
    }
    return engine::trace::ObjectName(object.name);
}

Vec2 MovingObject::BodyPosition() const {
    return rb2D ? rb2D->position() : gameObject().Position().XY();
}

GameObject* MovingObject::Cast(Vec2 start, Vec2 end, engine::LayerMask mask) const {
    engine::RaycastHit2D hit = engine::Physics2D::Of(GetWorld()).Linecast(start, end, mask.value);
    return hit.gameObject();
}

void MovingObject::DebugSegment(Vec2 start, Vec2 end, bool blocked) const {
    if (!GameManager::instance || !GameManager::instance->isDebugMode) return;
    if (auto* render = engine::RenderSystem::Of(GetWorld()))
        render->DrawLine(start, end,
                         blocked ? engine::Color{1, 0, 0, 1} : engine::Color{0, 1, 0, 1});
}

void MovingObject::SetVelocity(Vec2 v) {
    if (rb2D) rb2D->velocity = v;
}

void MovingObject::PlaceBody(Vec2 p) {
    if (rb2D) {
        rb2D->SetPosition(p);
    } else {
        gameObject().SetPosition({p.x, p.y, 0});
    }
}

bool MovingObject::Move(int xDir, int yDir, GameObject*& hit) {
    Vec2 start = BodyPosition();
    Vec2 end = start + Vec2(static_cast<float>(xDir), static_cast<float>(yDir));
    bool wasEnabled = boxCollider && boxCollider->Enabled();
    if (boxCollider) boxCollider->SetEnabled(false);
    hit = Cast(start, end, blockingLayer);
    DebugSegment(start, end, hit != nullptr);
    if (!Whole(start.x) || !Whole(start.y)) {
        if (boxCollider) boxCollider->SetEnabled(wasEnabled);
        return false;
    }
    if (!hit) hit = Cast(start, end, furnatureLayer);
    if (!hit) hit = Cast(start, end, ghostLayer);
    if (boxCollider) boxCollider->SetEnabled(wasEnabled);
    if (stopMoving || isMoving || hit) return false;
    isMoving = true;
    BeginStep(start, end, {speed.x * static_cast<float>(xDir), speed.y * static_cast<float>(yDir)});
    StartCoroutine(SmoothMovement(end));
    return true;
}

bool MovingObject::Move(Vec2 newPosition, GameObject*& hit) {
    Vec2 start = BodyPosition();
    bool wasEnabled = boxCollider && boxCollider->Enabled();
    if (boxCollider) boxCollider->SetEnabled(false);
    hit = Cast(start, newPosition, blockingLayer);
    if (!hit) hit = Cast(start, newPosition, furnatureLayer);
    if (!hit) hit = Cast(start, newPosition, ghostLayer);
    if (boxCollider) boxCollider->SetEnabled(wasEnabled);
    DebugSegment(start, newPosition, hit != nullptr);
    if (stopMoving || isMoving || hit) return false;
    isMoving = true;
    Vec2 dir;
    if (std::fabs(newPosition.x - start.x) < FLT_MIN) {
        dir = newPosition.y > start.y ? Vec2(0, 1) : Vec2(0, -1);
    } else {
        dir = start.x < newPosition.x ? Vec2(1, 0) : Vec2(-1, 0);
    }
    BeginStep(start, newPosition, {dir.x * speed.x, dir.y * speed.y});
    StartCoroutine(SmoothMovement(newPosition));
    return true;
}

bool MovingObject::AttemptMove(int xDir, int yDir) {
    GameObject* hit = nullptr;
    Move(xDir, yDir, hit);
    if (!hit) return true;
    OnCantMove(hit);
    return false;
}

bool MovingObject::AttemptMove(Vec2 newPosition) {
    GameObject* hit = nullptr;
    bool started = Move(newPosition, hit);
    if (!started && hit) OnCantMove(hit);
    return started;
}

void MovingObject::NoClipStep(int xDir, int yDir, bool attack) {
    if (stopMoving) return;
    Vec2 start = BodyPosition();
    Vec2 end = start + Vec2(static_cast<float>(xDir), static_cast<float>(yDir));
    // std::rint rounds a half to the even neighbour, as the walk-through step wants.
    if (attack) end = {std::rint(end.x), std::rint(end.y)};
    if (boxCollider) boxCollider->SetEnabled(false);
    GameObject* hit = Cast(start, end, blockingLayer);
    if (boxCollider) boxCollider->SetEnabled(true);
    bool clear = !hit || hit->tag != "Player";
    bool mayStart = attack || gameObject().ActiveInHierarchy();
    if (clear && !isMoving && mayStart) {
        isMoving = true;
        BeginStep(start, end,
                  {speed.x * static_cast<float>(xDir), speed.y * static_cast<float>(yDir)});
        StartCoroutine(SmoothMovement(end));
    }
    if (attack && hit) OnCantMove(hit);
}

void MovingObject::BeginStep(Vec2 start, Vec2 end, Vec2 velocity) {
    const engine::World& world = GetWorld();
    const double now = world.time.time;
    // Along the axis the step moves on; a target off that axis is reached by the snap.
    const float length = velocity.x != 0 ? std::fabs(end.x - start.x) : std::fabs(end.y - start.y);
    const float pace = std::fabs(velocity.x != 0 ? velocity.x : velocity.y);
    const double duration = pace > 0 ? length / pace : 0.0;
    double begin = now;
    if (lastDue_ >= 0 && lastDue_ <= now && world.time.frameCount <= lastArrivalFrame_ + 1 &&
        start == lastEnd_)
        begin = lastDue_;
    stepDue_ = begin + duration;
    SetVelocity(velocity);
    if (!rb2D || !(duration > 0)) return;
    // The bodies were last moved at the last fixed step: put this one where the clock says it
    // is by then, so the fixed steps carry it on from there. A step that begins after that
    // moment is carried by the next fixed step only the part of it that comes after its start.
    const double bodiesAt = now - world.FixedStepLag();
    if (begin <= bodiesAt) {
        const double lead = std::min(bodiesAt - begin, duration);
        rb2D->SetPosition(start + velocity * static_cast<float>(lead));
    } else {
        const double firstPart = std::min(bodiesAt + world.time.fixedDeltaTime - begin, duration);
        rb2D->MovePosition(start + velocity * static_cast<float>(firstPart));
    }
}

void MovingObject::Arrive(Vec2 end) {
    SetVelocity({});
    PlaceBody(end);
    SetVelocity({});
    gameObject().SetPosition({end.x, end.y, 0});
}

engine::Routine MovingObject::SmoothMovement(Vec2 end) {
    auto haltEarly = [this] {
        engine::Log(gameObject().tag + "Stopping Movement Early");
        SetVelocity({});
        PlaceBody(BodyPosition());
        SetVelocity({});
    };
    isMoving = true;
    if (stopMoving) {
        haltEarly();
        co_return;
    }
    // A step that begins within reach of its target needs no frame at all. Otherwise the step
    // ends when the clock says the body has reached the target, never on the frame rate's say:
    // with a test of the distance alone a fast display ends each step early (in reach sooner)
    // and a slow one late. Passing the target (a body something else moved) also ends it.
    float d = (BodyPosition() - end).SqrLength();
    if (d > 0.05f) {
        while (GetWorld().time.time < stepDue_ - ARRIVAL_SLACK) {
            if (stopMoving) {
                haltEarly();
                co_return;
            }
            float n = (BodyPosition() - end).SqrLength();
            if (n > d) break;  // passed the target
            co_await engine::NextFrame();
            d = n;
        }
    }
    // A stop that came as the step ran out halts it too: left with its velocity, the body
    // would glide on through walls for good (a dead Mark sliding out of the room).
    if (stopMoving) {
        haltEarly();
        co_return;
    }
    Arrive(end);
    lastDue_ = std::min(stepDue_, GetWorld().time.time);
    lastEnd_ = end;
    lastArrivalFrame_ = GetWorld().time.frameCount;
    movement_history.push_back(end);
    isMoving = false;
    ++current_movement_history;
    if (engine::trace::Enabled() && !ReportsOwnSteps())
        engine::trace::Emit("step", engine::Json{{"who", TraceName(gameObject())},
                                                 {"to", engine::trace::Tile(end.x, end.y)}});
}

engine::Routine MovingObject::ForceMove(Vec2 newPosition) {
    isForceMoving = true;
    co_await engine::WaitUntil([this] { return !isMoving; });
    lastDue_ = -1;  // a relocation is no walk to carry on
    Vec2 start = BodyPosition();
    isMoving = true;
    if (rb2D) {
        SetVelocity({});
        rb2D->SetPosition(newPosition);
        SetVelocity({});
        co_await engine::WaitUntil(
            [this, &newPosition] { return !rb2D || rb2D->position() == newPosition; });
    } else {
        gameObject().SetPosition({newPosition.x, newPosition.y, 0});
        co_await engine::WaitUntil(
            [this, &newPosition] { return gameObject().Position().XY() == newPosition; });
    }
    if (boxCollider) boxCollider->SetEnabled(false);
    GameObject* hit = Cast(start, newPosition, blockingLayer);
    if (!hit) hit = Cast(start, newPosition, furnatureLayer);
    if (!hit) hit = Cast(start, newPosition, ghostLayer);
    if (boxCollider) boxCollider->SetEnabled(true);
    DebugSegment(start, newPosition, hit != nullptr);
    movement_history.push_back(newPosition);
    isMoving = false;
    isForceMoving = false;
    ++current_movement_history;
    if (hit) OnCantMove(hit);
}

void MovingObject::ForceMoveParallel(Vec2 newPosition) {
    if (stopMoving) return;
    StartCoroutine(ForceMove(newPosition));
}

}  // namespace game
