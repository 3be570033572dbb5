// The mirror ghosts' component types: the room's MirrorGhost and Mark's companion,
// PushingMirrorGhost. Both take over Enemy's fields; RegisterGhostComponents calls this after
// registering Enemy.
#include "engine/Registry.h"
#include "ghosts/MirrorGhost.h"
#include "ghosts/PushingMirrorGhost.h"

namespace game {

void RegisterMirrorGhostComponents() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<MirrorGhost>("MirrorGhost")
        .Extends("Enemy")
        .Field("ChanceOfMirrorGhost", &MirrorGhost::ChanceOfMirrorGhost)
        .Field("IsAlive", &MirrorGhost::IsAlive)
        .Field("alphaVisableIncrement", &MirrorGhost::alphaVisableIncrement)
        .Field("alphaInvisableIncrement", &MirrorGhost::alphaInvisableIncrement)
        .Field("headStartSeconds", &MirrorGhost::headStartSeconds)
        .Op("Die", &MirrorGhost::Die);

    // Mark calls these by name on the first child of his tagged "Enemy".
    r.Register<PushingMirrorGhost>("PushingMirrorGhost")
        .Extends("Enemy")
        .Field("fadeSpeed", &PushingMirrorGhost::fadeSpeed)
        .Field("maxAlpha", &PushingMirrorGhost::maxAlpha)
        .Field("minAlpha", &PushingMirrorGhost::minAlpha)
        .Field("secondsBetweenFades", &PushingMirrorGhost::secondsBetweenFades)
        .Field("floatSpeed", &PushingMirrorGhost::floatSpeed)
        .Op("MoveLeft", &PushingMirrorGhost::MoveLeft)
        .Op("MoveRight", &PushingMirrorGhost::MoveRight)
        .Op("MoveUp", &PushingMirrorGhost::MoveUp)
        .Op("MoveDown", &PushingMirrorGhost::MoveDown)
        .Op("MoveFarLeft", &PushingMirrorGhost::MoveFarLeft)
        .Op("MoveFarRight", &PushingMirrorGhost::MoveFarRight)
        .Op("SnapBack", &PushingMirrorGhost::SnapBack)
        .Op("Hide", &PushingMirrorGhost::Hide)
        .Op("Show", &PushingMirrorGhost::Show)
        .Op("RunAway", &PushingMirrorGhost::RunAway)
        .Op("Die", &PushingMirrorGhost::Die);
}

}  // namespace game
