// The room ghosts' component types: the bedroom ghost, the shower ghost, the followers and the
// dancer. Called from RegisterGhostComponents, after Enemy.
#include "engine/Registry.h"
#include "ghosts/GhostDancer.h"
#include "ghosts/GhostFollower.h"
#include "ghosts/HauntedBedroomGhost.h"
#include "ghosts/ShowerGhost.h"

namespace game {

// The quoted names are separate from the C++ members: renaming a member here leaves its name for
// callers and data alone, while changing a string changes what they must ask for. A new setting of
// these ghosts needs its own Field line to be reachable by name.
void RegisterRoomGhostComponents() {
    auto& r = engine::ComponentRegistry::Get();

    // Die and SetIsDead take an argument, so each is wrapped in a lambda that fixes it to true;
    // called by name, SetIsDead can therefore not bring the ghost back to life.
    r.Register<HauntedBedroomGhost>("HauntedBedroomGhost")
        .Extends("Enemy")
        .Field("KillGhostForTesting", &HauntedBedroomGhost::KillGhostForTesting)
        .Field("TurnOffTorchOnEntry", &HauntedBedroomGhost::TurnOffTorchOnEntry)
        .Field("HeadStartTimeMax", &HauntedBedroomGhost::HeadStartTimeMax)
        .Field("HeadStartTimeMin", &HauntedBedroomGhost::HeadStartTimeMin)
        .Field("waitTime", &HauntedBedroomGhost::waitTime)
        .Field("SleepClips", &HauntedBedroomGhost::SleepClips)
        .Field("AwakeClips", &HauntedBedroomGhost::AwakeClips)
        .Field("volume", &HauntedBedroomGhost::volume)
        .Field("chanceToSeeMark", &HauntedBedroomGhost::chanceToSeeMark)
        .Field("chanceToSeeMarkIncrement", &HauntedBedroomGhost::chanceToSeeMarkIncrement)
        .Field("waitAfterMoveDecrement", &HauntedBedroomGhost::waitAfterMoveDecrement)
        .Op("Die", [](HauntedBedroomGhost& g) { g.Die(true); })
        .Op("SetIsDead", [](HauntedBedroomGhost& g) { g.SetIsDead(true); })
        .Op("ResetPosition", &HauntedBedroomGhost::ResetPosition);

    // Both death operations end in Die(), which returns at once for a ghost already dead, so
    // calling one after the other is harmless. State worked out while the room runs, such as
    // isDead, initalPosition and WaterPools, is not registered.
    r.Register<ShowerGhost>("ShowerGhost")
        .Extends("Enemy")
        .Field("KillGhostForTesting", &ShowerGhost::KillGhostForTesting)
        .Field("WaterSpreadChance", &ShowerGhost::WaterSpreadChance)
        .Field("WaterDrainChance", &ShowerGhost::WaterDrainChance)
        .Field("HeadStartTime", &ShowerGhost::HeadStartTime)
        .Field("WaterPrefabs", &ShowerGhost::WaterPrefabs)
        .Field("IsTurningOffTorchOnEntry", &ShowerGhost::IsTurningOffTorchOnEntry)
        .Field("waterOffset", &ShowerGhost::waterOffset)
        .Field("ghostOffset", &ShowerGhost::ghostOffset)
        .Field("minWait", &ShowerGhost::minWait)
        .Field("maxWait", &ShowerGhost::maxWait)
        .Field("splashClipsOnMove", &ShowerGhost::splashClipsOnMove)
        .Field("spreadWaterClips", &ShowerGhost::spreadWaterClips)
        .Field("WaterLayer", &ShowerGhost::WaterLayer)
        .Field("DoorLayer", &ShowerGhost::DoorLayer)
        .Op("TeleportToMiddle", &ShowerGhost::TeleportToMiddle)
        .Op("Die", [](ShowerGhost& g) { g.Die(); })
        .Op("SetIsDead", [](ShowerGhost& g) { g.SetIsDead(true); })
        .Op("ResetPosition", &ShowerGhost::ResetPosition);

    r.Register<GhostFollower>("GhostFollower").Extends("Enemy");
    // It extends Enemy directly, not GhostFollower, so a field added to the GhostFollower entry
    // would have to be repeated here.
    r.Register<PushingGhostFollower>("PushingGhostFollower").Extends("Enemy");
    r.Register<GhostDancer>("GhostDancer").Extends("Enemy");
}

}  // namespace game
