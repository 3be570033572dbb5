/*
 * Enrols a body with its world's Physics2D while enabled and, when FixedStep calls Integrate,
 * turns a pending target or a velocity into a new object position.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Physics2D.h"

namespace engine {

Rigidbody2D::Rigidbody2D() : serial_(Physics2D::NextSerial()) {}

Rigidbody2D::~Rigidbody2D() {
    if (system_) system_->RemoveBody(*this);
}

Vec2 Rigidbody2D::position() const {
    return gameObject().Position().XY();
}

void Rigidbody2D::SetPosition(Vec2 p) {
    GameObject& o = gameObject();
    o.SetPosition({p.x, p.y, o.Position().z});
}

void Rigidbody2D::MovePosition(Vec2 p) {
    pendingMove_ = p;
}

void Rigidbody2D::Integrate(float dt) {
    // Comes before the bodyType test, so a pending target moves even a Static body; clearing it
    // makes the move happen once.
    if (pendingMove_) {
        Vec2 to = *pendingMove_;
        pendingMove_.reset();
        SetPosition(to);
        return;
    }
    if (bodyType == RigidbodyType2D::Static || (velocity.x == 0 && velocity.y == 0)) return;
    SetPosition(position() + velocity * dt);
}

void Rigidbody2D::OnEnable() {
    Physics2D::Of(GetWorld()).AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    if (system_) system_->RemoveBody(*this);
}

}  // namespace engine
