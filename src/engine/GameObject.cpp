/*
 * Implements the object tree: activity, transforms, parent links and component attachment. An
 * object is active only if it and all its ancestors are, so SetActive and SetParent compare that
 * result before and after a change and run PropagateActivation only when it flips. Transforms are
 * stored relative to the parent; world values are worked out on demand by walking up the chain,
 * and setters bump a version through the subtree. While an object is being built, its hooks are
 * held back.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/World.h"

namespace engine {
namespace {
// Turns x towards y for positive angles: (1, 0) by 90 degrees gives (0, 1). z is untouched.
Vec3 Rotate(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(&world) {}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool before = ActiveInHierarchy();
    activeSelf_ = active;
    bool after = ActiveInHierarchy();
    // Under a hidden parent both values are false, so no hook runs; the new flag counts once the
    // parent is shown.
    if (before != after && !building_) PropagateActivation(after);
}

void GameObject::PropagateActivation(bool nowActive) {
    // Hooks may add components or children; walk by index and over a copy of the children.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->removing_) continue;
        if (nowActive) {
            if (!ActiveInHierarchy()) return;  // a hook hid us again
            if (!c->awoken_) {
                c->awoken_ = true;
                world_->Guard(c, "Awake", [&] { c->Awake(); });
            }
            // Checked afresh because Awake may have hidden the object, disabled the component, or
            // already caused OnEnable through SetEnabled.
            if (c->enabled_ && !c->enableDelivered_ && ActiveInHierarchy()) {
                c->enableDelivered_ = true;
                world_->QueueStart(c);
                world_->Guard(c, "OnEnable", [&] { c->OnEnable(); });
            }
        } else {
            if (c->enableDelivered_) {
                c->enableDelivered_ = false;
                world_->Guard(c, "OnDisable", [&] { c->OnDisable(); });
            }
            c->StopAllCoroutines();
        }
    }
    auto children = children_;
    // A child hidden by its own flag saw no change in activity. The parent test skips children
    // that a hook moved elsewhere.
    for (auto* child : children)
        if (child->activeSelf_ && child->parent_ == this) child->PropagateActivation(nowActive);
}

void GameObject::MarkTransformDirty() {
    ++transformVersion_;
    // World values of descendants depend on this transform, so their versions must move too.
    for (auto* c : children_) c->MarkTransformDirty();
}

unsigned GameObject::TransformVersion() const {
    return transformVersion_;
}

void GameObject::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkTransformDirty();
}

// Scale, then rotate, then translate, then the same for each ancestor. With scale 2, rotation 90
// and position (5, 5), local (1, 0) becomes (2, 0), (0, 2), then (5, 7).
Vec3 GameObject::TransformPoint(Vec3 local) const {
    Vec3 scaled{local.x * localScale_.x, local.y * localScale_.y, local.z * localScale_.z};
    Vec3 p = Rotate(scaled, localRotationZ_) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse order, outermost ancestor first: (5, 7) in that example returns
// to (1, 0). An axis with zero scale cannot be inverted and yields 0.
Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = Rotate(p - localPosition_, -localRotationZ_);
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(p.x, localScale_.x), div(p.y, localScale_.y), div(p.z, localScale_.z)};
}

Vec3 GameObject::Position() const {
    // The object's own scale and rotation do not move its origin, so only the parent's mapping
    // applies.
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void GameObject::SetPosition(Vec3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void GameObject::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkTransformDirty();
}

Vec3 GameObject::LossyScale() const {
    Vec3 s = localScale_;
    for (const GameObject* o = parent_; o; o = o->parent_)
        s = {s.x * o->localScale_.x, s.y * o->localScale_.y, s.z * o->localScale_.z};
    return s;
}

void GameObject::SetLocalRotationZ(float degrees) {
    localRotationZ_ = degrees;
    MarkTransformDirty();
}

float GameObject::RotationZ() const {
    float r = localRotationZ_;
    for (const GameObject* o = parent_; o; o = o->parent_) r += o->localRotationZ_;
    return r;
}

void GameObject::SetRotationZ(float degrees) {
    // World rotation is the sum up the chain: a target of 90 under a parent at 30 stores 60.
    SetLocalRotationZ(degrees - (parent_ ? parent_->RotationZ() : 0.0f));
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    // A cycle would make every walk up the parents endless, so it is refused before anything
    // changes.
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) {
            Log("SetParent: " + name + " cannot become a child of its own descendant " +
                parent->name);
            return;
        }
    bool before = ActiveInHierarchy();
    // World values must be read while the old parent is still linked.
    Vec3 worldPos = Position();
    float worldRot = RotationZ();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    // Position and rotation are re-expressed under the new parent; local scale is left alone.
    // Without keepWorld the local values stay and the object moves with its new parent.
    if (keepWorld) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
        localRotationZ_ = worldRot - (parent_ ? parent_->RotationZ() : 0.0f);
    }
    MarkTransformDirty();
    bool after = ActiveInHierarchy();
    if (before != after && !building_) PropagateActivation(after);
}

// For "A/B" the first pass takes "A" and leaves "B"; the second finds no slash and uses up the
// path. Each level takes the first match without backtracking. A missing part or an empty path
// gives null.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto* c : at->children_)
            if (c->name == part && !c->destroying_) {
                next = c;
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at == this ? nullptr : at);
}

// Defined here because the header's templates see Component only as a forward declaration.
bool GameObject::IsRemoved(const Component* c) const {
    return c->removing_;
}

Component* GameObject::AddComponent(const ComponentType& type) {
    if (!type.create) {
        Log("AddComponent: " + type.name + " cannot be made by name");
        return nullptr;
    }
    auto c = type.create();
    Component* raw = c.get();
    // The component keeps a pointer to the type, so the type must outlive it.
    Attach(std::move(c), &type);
    return raw;
}

void GameObject::Attach(std::unique_ptr<Component> c, const ComponentType* type) {
    Component* raw = c.get();
    raw->owner_ = this;
    if (type) raw->type_ = type;
    components_.push_back(std::move(c));
    world_->RegisterComponent(raw);
    // On a hidden or unfinished object the hooks wait; awoken_ stays false so that
    // PropagateActivation runs Awake later.
    if (building_ || !ActiveInHierarchy()) return;
    raw->awoken_ = true;
    world_->Guard(raw, "Awake", [&] { raw->Awake(); });
    // Awake may have hidden the object or disabled or removed this component, so its state is read
    // again.
    if (raw->enabled_ && ActiveInHierarchy() && !raw->removing_) {
        raw->enableDelivered_ = true;
        world_->QueueStart(raw);
        world_->Guard(raw, "OnEnable", [&] { raw->OnEnable(); });
    }
}

}  // namespace engine
