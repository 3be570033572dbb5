// The player-and-movement subsystem's component types, as data names them.
#include "actors/MovingObject.h"
#include "engine/Registry.h"

namespace game {

void RegisterActorComponents() {
    auto& r = engine::ComponentRegistry::Get();
    // Abstract: a base whose fields every mover's type takes over with Extends("MovingObject").
    r.Register<MovingObject>("MovingObject")
        .Field("moveTime", &MovingObject::moveTime)
        .Field("blockingLayer", &MovingObject::blockingLayer)
        .Field("furnatureLayer", &MovingObject::furnatureLayer)
        .Field("ghostLayer", &MovingObject::ghostLayer)
        .Field("speed", &MovingObject::speed);
}

}  // namespace game
