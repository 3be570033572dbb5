// The furniture subsystem's component types, as data names them.
#include "engine/Registry.h"
#include "furniture/BedHaunted.h"
#include "furniture/Door.h"
#include "furniture/HauntedStateChange.h"
#include "furniture/ShowerHaunted.h"
#include "furniture/ShowerInteraction.h"
#include "furniture/StartingCupboardInteraction.h"
#include "furniture/TVInteraction.h"
#include "furniture/TVInteractionEndroom.h"
#include "furniture/TVStationInteraction.h"
#include "furniture/TvInteractionStartroom.h"

namespace game {

// Each string is the name data uses for a type, field or operation, so renaming a C++ member
// leaves data working only while its string here stays the same.
void RegisterFurnitureComponents() {
    auto& r = engine::ComponentRegistry::Get();

    // The class has pure virtual methods, so no object is ever just this; the entry holds the
    // clips field for the hiding places that extend it.
    r.Register<ObjectInteraction>("ObjectInteraction")
        .Field("interactionClips", &ObjectInteraction::interactionClips);
    r.Register<ShowerInteraction>("ShowerInteraction").Extends("ObjectInteraction");
    // In C++ this derives from ShowerInteraction, but the entry names ObjectInteraction, which
    // holds the one field that either of them registers.
    r.Register<StartingCupboardInteraction>("StartingCupboardInteraction")
        .Extends("ObjectInteraction");

    // The three operations are pointers to virtual methods, so calling one on a TVInteraction runs
    // that class's override, not the base version.
    r.Register<Television>("Television")
        .Field("turnOnSound", &Television::turnOnSound)
        .Field("turnOffSound", &Television::turnOffSound)
        .Field("OnLoopSound", &Television::OnLoopSound)
        .Op("TurnOnTV", &Television::TurnOnTV)
        .Op("TurnOffTV", &Television::TurnOffTV)
        .Op("TvOn", &Television::TvOn);
    r.Register<TVInteraction>("TVInteraction").Extends("Television");
    r.Register<TVInteractionEndroom>("TVInteractionEndroom").Extends("Television");
    r.Register<TVStationInteraction>("TVStationInteraction")
        .Extends("Television")
        .Field("OnWordsSounds", &TVStationInteraction::OnWordsSounds)
        .Field("WordsOnUse", &TVStationInteraction::WordsOnUse)
        .Field("minWaitTime", &TVStationInteraction::minWaitTime)
        .Field("maxWaitTime", &TVStationInteraction::maxWaitTime)
        .Field("defaultSound", &TVStationInteraction::defaultSound);
    r.Register<TvInteractionStartroom>("TvInteractionStartroom")
        .Extends("Television")
        .Field("autoTurnOnSound", &TvInteractionStartroom::autoTurnOnSound)
        .Op("TvOff", &TvInteractionStartroom::TvOff);

    r.Register<Door>("Door")
        .Field("openSound1", &Door::openSound1)
        .Field("openSound2", &Door::openSound2)
        .Op("OpenDoor", &Door::OpenDoor);
    r.Register<BedHaunted>("BedHaunted");
    // Only the loop is set from data: waterPools comes from the saved room state and efxSource is
    // looked up in Awake.
    r.Register<ShowerHaunted>("ShowerHaunted")
        .Field("backgroundSound", &ShowerHaunted::backgroundSound);
    // Both waits are in seconds; the class's own defaults are 5 and 6000.
    r.Register<HauntedStateChange>("HauntedStateChange")
        .Field("minWaitTime", &HauntedStateChange::minWaitTime)
        .Field("maxWaitTime", &HauntedStateChange::maxWaitTime)
        .Field("hauntSound", &HauntedStateChange::hauntSound);
}

}  // namespace game
