// The story's set-piece component types, as data names them.
#include <functional>

#include "engine/Registry.h"
#include "engine/render/MemberField.h"
#include "story/Adam_Ending.h"
#include "story/AnimationEvents.h"
#include "story/FreeCinematicTrigger.h"
#include "story/RightDoorStartingRoom.h"
#include "story/StartingBed.h"
#include "story/StartingDoor.h"
#include "story/StartingHallwayDoors.h"
#include "story/TopDoorBurnedroomHaunted.h"

namespace game {

namespace {

// The shape every scripted door shares: its sounds and its operations.
template <class Kind>
engine::TypeBuilder<Kind> RegisterDoor(const char* name) {
    auto t = engine::ComponentRegistry::Get().Register<Kind>(name);
    t.Field(engine::MemberField<Kind>("openSound1", &StoryDoor::openSound1))
        .Field(engine::MemberField<Kind>("openSound2", &StoryDoor::openSound2))
        .Field(engine::MemberField<Kind>("lockedSound1", &StoryDoor::lockedSound1))
        .Field(engine::MemberField<Kind>("lockedSound2", &StoryDoor::lockedSound2))
        .Op("OpenDoor", std::function<void(Kind&)>([](Kind& d) { d.OpenDoor(); }))
        .Op("MakeSound", std::function<void(Kind&)>([](Kind& d) { d.MakeSound(); }));
    return t;
}

}  // namespace

void RegisterStoryComponents() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<AnimationEvents>("AnimationEvents")
        .Op("WakeUpPlayer", &AnimationEvents::WakeUpPlayer)
        .Op("ActivatePlayer", &AnimationEvents::ActivatePlayer)
        .Op("HidePlayer", &AnimationEvents::HidePlayer)
        .Op("TurnOnTorch", &AnimationEvents::TurnOnTorch)
        .Op("TurnOffMusic", &AnimationEvents::TurnOffMusic)
        .Op("TurnOnMusic", &AnimationEvents::TurnOnMusic);
    r.Register<StartingBed>("StartingBed");
    RegisterDoor<StartingDoor>("StartingDoor");
    RegisterDoor<TopDoorStartingHallway>("TopDoorStartingHallway")
        .Field("theSoundsOfDrowning", &TopDoorStartingHallway::theSoundsOfDrowning)
        .Op("CloseDoor", &TopDoorStartingHallway::CloseDoor);
    RegisterDoor<LeftDoorStartingHallway>("LeftDoorStartingHallway");
    RegisterDoor<RightDoorStartingHallway>("RightDoorStartingHallway");
    RegisterDoor<BotDoorStartingHallway>("BotDoorStartingHallway");
    RegisterDoor<TopDoorBurnedroomHaunted>("TopDoorBurnedroomHaunted");
    r.Register<RightDoorStartingRoom>("RightDoorStartingRoom");
    r.Register<FreeCinematicTrigger>("FreeCinematicTrigger");
    r.Register<Adam_Ending>("Adam_Ending").Extends("Enemy");
}

}  // namespace game
