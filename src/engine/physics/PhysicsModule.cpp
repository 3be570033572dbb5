// The physics module: registers the collider and body component types so templates can name
// them, and gives every World its Physics2D system.
#include "engine/Assets.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "engine/physics/Physics2D.h"

namespace engine {

void RegisterPhysicsModule() {
    auto& registry = ComponentRegistry::Get();
    // The base is registered for its fields only: it has no shape, so data cannot make one.
    registry.Register<Collider2D>("Collider2D")
        .Field("offset", &Collider2D::offset)
        .Field("isTrigger", &Collider2D::isTrigger);
    registry.Register<BoxCollider2D>("BoxCollider2D")
        .Extends("Collider2D")
        .Field("size", &BoxCollider2D::size);
    registry.Register<EdgeCollider2D>("EdgeCollider2D")
        .Extends("Collider2D")
        .Field("points", &EdgeCollider2D::points_);
    registry.Register<Rigidbody2D>("Rigidbody2D")
        .Field("velocity", &Rigidbody2D::velocity)
        .Field("bodyType", &Rigidbody2D::bodyType)
        .Field("simulated", &Rigidbody2D::simulated);
}

void InstallPhysicsSystems(World& world) {
    world.AddSystem<Physics2D>();
}

}  // namespace engine
