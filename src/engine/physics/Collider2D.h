// The base of the shapes physics queries and trigger contacts see. A collider takes part from its
// OnEnable to its OnDisable: switching it off (or hiding its object) takes it out of every query
// at once, and its contacts end at the next fixed step. Its world shape is cached and rebuilt
// only when its object's transform version or its own shape values change.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/physics/Geometry2D.h"

namespace engine {

class Physics2D;
class Rigidbody2D;

class Collider2D : public Component {
public:
    enum class Shape { Box, Edge };

    ~Collider2D() override;

    // Local space, before the object's scale and rotation.
    Vec2 offset{};
    // A trigger is never hit by casts; it reports contacts instead of blocking.
    bool isTrigger = false;

    Shape GetShape() const { return shape_; }
    // The world-space box around the shape.
    Bounds2D Bounds() const;
    // The Rigidbody2D on this object or its nearest ancestor (a body switched off counts as none).
    Rigidbody2D* AttachedRigidbody() const;
    // Closed point test in world space; an edge has no area, so it never holds a point.
    virtual bool OverlapPoint(Vec2 point) const = 0;
    // Monotonic over the process: ties between colliders are broken by it (earlier made first).
    std::uint64_t CreationOrder() const { return serial_; }

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

protected:
    explicit Collider2D(Shape shape);

    // Brings the world shape up to date with the transform and the shape's values.
    void Refresh() const;
    // Subclasses say whether their own values changed since the last rebuild...
    virtual bool LocalShapeChanged() const = 0;
    // ...and rebuild their world shape, returning its bounds.
    virtual Bounds2D RebuildWorldShape() const = 0;

private:
    friend class Physics2D;

    Shape shape_;
    std::uint64_t serial_;
    Physics2D* system_ = nullptr;  // set while registered with the world's physics

    // World shape cache, keyed on the object's transform version and the offset.
    mutable bool shapeValid_ = false;
    mutable unsigned shapeTransform_ = 0;
    mutable Vec2 shapeOffset_{};
    mutable Bounds2D bounds_{};

    // Attached body cache, keyed on the transform version (re-parenting bumps it) and the
    // physics body epoch (any body switched on or off bumps it).
    mutable bool bodyValid_ = false;
    mutable unsigned bodyTransform_ = 0;
    mutable unsigned bodyEpoch_ = 0;
    mutable Ref<Rigidbody2D> body_;
};

}  // namespace engine
