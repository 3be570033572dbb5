#include "actors/MovingObject.h"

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
    std::string name = object.name;
    constexpr std::string_view CLONE = "(Clone)";
    if (name.ends_with(CLONE)) name.erase(name.size() - CLONE.size());
    return name;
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
    SetVelocity({speed.x * static_cast<float>(xDir), speed.y * static_cast<float>(yDir)});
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
    SetVelocity({dir.x * speed.x, dir.y * speed.y});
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
        SetVelocity({speed.x * static_cast<float>(xDir), speed.y * static_cast<float>(yDir)});
        StartCoroutine(SmoothMovement(end));
    }
    if (attack && hit) OnCantMove(hit);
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
    float d = (BodyPosition() - end).SqrLength();
    while (d > 0.05f) {
        if (stopMoving) {
            haltEarly();
            co_return;
        }
        float n = (BodyPosition() - end).SqrLength();
        if (n > d) break;  // passed the target
        co_await engine::NextFrame();
        d = n;
    }
    if (stopMoving) co_return;
    Arrive(end);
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
