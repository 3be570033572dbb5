// The floor-generation subsystem's component types, as data names them.
#include "board/BoardManager.h"
#include "engine/Registry.h"

namespace game {

// Each string is the key that data uses, tied to a member by pointer. Renaming a member needs a
// change only on the right, while changing a string breaks data that holds the old key. The
// settings are registered here; floor state such as the seeds, the grids and hasGhostFollower is
// not.
void RegisterBoardComponents() {
    // Held by reference so that the entries land in the shared registry.
    auto& r = engine::ComponentRegistry::Get();
    // A loaded value is not always final: BoardManager::Start turns enableBedroomGhost and
    // enableBathroomGhost off in the free game, whatever was set here.
    r.Register<BoardManager>("BoardManager")
        .Field("isDebugMode", &BoardManager::isDebugMode)
        .Field("glitchMaterial", &BoardManager::glitchMaterial)
        .Field("multipleSpecialRooms", &BoardManager::multipleSpecialRooms)
        .Field("enableBedroomGhost", &BoardManager::enableBedroomGhost)
        .Field("chanceOfBedroomGhost", &BoardManager::chanceOfBedroomGhost)
        .Field("forceBedroomGhost", &BoardManager::forceBedroomGhost)
        .Field("enableBathroomGhost", &BoardManager::enableBathroomGhost)
        .Field("chanceOfBathroomGhost", &BoardManager::chanceOfBathroomGhost)
        .Field("forceBathroomGhost", &BoardManager::forceBathroomGhost)
        .Field("chanceOfBathroom", &BoardManager::chanceOfBathroom)
        .Field("forceBathroom", &BoardManager::forceBathroom)
        .Field("chanceOfBedroom", &BoardManager::chanceOfBedroom)
        .Field("forceBedroom", &BoardManager::forceBedroom)
        .Field("chanceOfBurnedroom", &BoardManager::chanceOfBurnedroom)
        .Field("forceBurnedroom", &BoardManager::forceBurnedroom)
        .Field("forceAllDoors", &BoardManager::forceAllDoors)
        .Field("enableGhostFollower", &BoardManager::enableGhostFollower)
        .Field("chanceOfGhostFollower", &BoardManager::chanceOfGhostFollower)
        .Field("forceGhostFollower", &BoardManager::forceGhostFollower)
        .Field("DontDestroyRooms", &BoardManager::DontDestroyRooms)
        .Op("ForceStartingRoom", &BoardManager::ForceStartingRoom);
}

}  // namespace game
