// The ghosts' component types, as data names them. Enemy comes first: every kind extends it.
#include "engine/Registry.h"
#include "ghosts/Enemy.h"

namespace game {

void RegisterGhostComponents() {
    auto& r = engine::ComponentRegistry::Get();
    // The base every ghost kind's type takes over with Extends("Enemy").
    r.Register<Enemy>("Enemy")
        .Extends("MovingObject")
        .Field("playerDamage", &Enemy::playerDamage)
        .Field("headStartAmmount", &Enemy::headStartAmmount)
        .Field("ghost_min_alpha", &Enemy::ghost_min_alpha)
        .Field("GhostKillThreshold", &Enemy::GhostKillThreshold)
        .Field("GameOverText", &Enemy::GameOverText)
        .Field("waitAfterMove", &Enemy::waitAfterMove)
        .Field("minWaitAfterMove", &Enemy::minWaitAfterMove)
        .Field("DeathSound", &Enemy::DeathSound)
        .Field("JumpScareSound", &Enemy::JumpScareSound)
        .Op("Hide", &Enemy::Hide)
        .Op("StopPlaying", &Enemy::StopPlaying);
}

}  // namespace game
