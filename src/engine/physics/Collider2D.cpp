#include "engine/physics/Collider2D.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

Collider2D::Collider2D(Shape shape) : shape_(shape), serial_(Physics2D::NextSerial()) {}

Collider2D::~Collider2D() {
    if (system_) system_->RemoveCollider(*this);
}

Bounds2D Collider2D::Bounds() const {
    Refresh();
    return bounds_;
}

void Collider2D::Refresh() const {
    const unsigned version = gameObject().TransformVersion();
    if (shapeValid_ && version == shapeTransform_ && offset == shapeOffset_ && !LocalShapeChanged())
        return;
    bounds_ = RebuildWorldShape();
    shapeTransform_ = version;
    shapeOffset_ = offset;
    shapeValid_ = true;
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    const Physics2D* physics = system_ ? system_ : GetWorld().GetSystem<Physics2D>();
    const unsigned epoch = physics ? physics->BodyEpoch() : 0;
    const unsigned version = gameObject().TransformVersion();
    if (!bodyValid_ || version != bodyTransform_ || epoch != bodyEpoch_) {
        body_.Reset();
        for (const GameObject* o = &gameObject(); o && !body_; o = o->Parent())
            for (Rigidbody2D* rb : o->GetComponents<Rigidbody2D>())
                if (rb->Enabled()) {
                    body_ = rb;
                    break;
                }
        bodyValid_ = true;
        bodyTransform_ = version;
        bodyEpoch_ = epoch;
    }
    return body_.Get();
}

void Collider2D::OnEnable() {
    Physics2D::Of(GetWorld()).AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (system_) system_->RemoveCollider(*this);
}

void Collider2D::OnDestroy() {
    Physics2D* physics = system_ ? system_ : GetWorld().GetSystem<Physics2D>();
    if (!physics) return;
    // A real destruction (of the object, or of this one component) tells the other side of each
    // contact now, while this collider still exists to be named. A world being taken down runs
    // OnDestroy without either mark, and then no one is told: every object is going anyway.
    auto mine = gameObject().GetComponents<Collider2D>();
    bool removing = std::find(mine.begin(), mine.end(), this) == mine.end();
    physics->ForgetContacts(*this, gameObject().IsDestroying() || removing);
}

}  // namespace engine
