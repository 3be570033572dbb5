// The player-and-movement subsystem's component types, as data names them.
#include "actors/ArcCollider2D.h"
#include "actors/Footing.h"
#include "actors/MovingObject.h"
#include "actors/Player.h"
#include "actors/Torch.h"
#include "engine/Registry.h"

namespace game {

// Ties text names to C++ members, one component type at a time: Field pairs a name with a data
// member, and Op pairs one with a method to be run by name. The compiler checks the member
// pointers but not the strings, so a string must stay exactly as the data spells it,
// furnatureLayer and SaySomthingOnWakeUp included, even if the member is renamed. MovingObject is
// registered first and Player builds on it through Extends; the other types stand alone.
void RegisterActorComponents() {
    // A mover's running state (isMoving, stopMoving, the movement log) gets no name below, and its
    // collider and body are looked up in Awake. Of the named fields, speed sets how long a step
    // takes: at 6 units per second one tile takes 1/6 second, whatever moveTime says.
    auto& r = engine::ComponentRegistry::Get();
    // Abstract: a base whose fields every mover's type takes over with Extends("MovingObject").
    r.Register<MovingObject>("MovingObject")
        .Field("moveTime", &MovingObject::moveTime)
        .Field("blockingLayer", &MovingObject::blockingLayer)
        .Field("furnatureLayer", &MovingObject::furnatureLayer)
        .Field("ghostLayer", &MovingObject::ghostLayer)
        .Field("speed", &MovingObject::speed);

    r.Register<Footing>("Footing").Field("steps", &Footing::steps);

    // origin and center are left out because getPoints overwrites both on each call. For the
    // player's vision cone, Player::Awake also replaces offsetRotation with 230, so a value from
    // data does not last there.
    r.Register<ArcCollider2D>("ArcCollider2D")
        .Field("radius", &ArcCollider2D::radius)
        .Field("smoothness", &ArcCollider2D::smoothness)
        .Field("totalAngle", &ArcCollider2D::totalAngle)
        .Field("offsetRotation", &ArcCollider2D::offsetRotation)
        .Field("pizzaSlice", &ArcCollider2D::pizzaSlice);

    // The layers and speed come from MovingObject and are not repeated here. Either move sound may
    // be left empty, since AttemptMove skips empty clips; playKnockbackAnimation decides whether a
    // refused step fires the MarkCantMove trigger.
    r.Register<Player>("Player")
        .Extends("MovingObject")
        .Field("restartLevelDelay", &Player::restartLevelDelay)
        .Field("pointsPerFood", &Player::pointsPerFood)
        .Field("pointsPerSoda", &Player::pointsPerSoda)
        .Field("moveSound1", &Player::moveSound1)
        .Field("moveSound2", &Player::moveSound2)
        .Field("gameOverSound", &Player::gameOverSound)
        .Field("fallSound", &Player::fallSound)
        .Field("playKnockbackAnimation", &Player::playKnockbackAnimation)
        .Field("WordsOnDoorStuck", &Player::WordsOnDoorStuck)
        .Field("WordsOnWakeUp", &Player::WordsOnWakeUp)
        .Field("WordsOnDrop", &Player::WordsOnDrop)
        .Field("WordsOnDeath", &Player::WordsOnDeath)
        .Field("WordsOnSubsequentWakeUp", &Player::WordsOnSubsequentWakeUp)
        .Field("LastWordsOnWakeUp", &Player::LastWordsOnWakeUp)
        .Field("WordsOnStartingTVOn", &Player::WordsOnStartingTVOn)
        .Field("WordsOnStartingTVOff", &Player::WordsOnStartingTVOff)
        .Field("WordsOnBedroomTVOn", &Player::WordsOnBedroomTVOn)
        .Field("chanceOfWordsOnSubsequentWakeUp", &Player::chanceOfWordsOnSubsequentWakeUp)
        .Field("chanceOfWordsOnStartingTVOn", &Player::chanceOfWordsOnStartingTVOn)
        .Field("chanceOfWordsOnStartingTVOff", &Player::chanceOfWordsOnStartingTVOff)
        .Field("chanceOfWordsOnBedroomTVOn", &Player::chanceOfWordsOnBedroomTVOn)
        .Op("SaySomthingOnWakeUp", &Player::SaySomthingOnWakeUp)
        .Op("SaySomthingAboutTheStuckDoor", &Player::SaySomthingAboutTheStuckDoor)
        .Op("SaySomthingAboutTheStartingTVOn", &Player::SaySomthingAboutTheStartingTVOn)
        .Op("SaySomthingAboutTheStartingTVOff", &Player::SaySomthingAboutTheStartingTVOff)
        .Op("SaySomthingAboutTheBedroomTVOn", &Player::SaySomthingAboutTheBedroomTVOn)
        .Op("BeQuiet", &Player::BeQuiet)
        .Op("OKToTalk", &Player::OKToTalk)
        .Op("Hide", &Player::Hide)
        .Op("Show", &Player::Show)
        .Op("TurnOffLight", &Player::TurnOffLight)
        .Op("TurnOnLight", &Player::TurnOnLight)
        .Op("TriggerFreeCinematic", &Player::TriggerFreeCinematic)
        .Op("EmmaRunsAway", &Player::EmmaRunsAway);

    // There is no Extends here, so the names of a mover's fields do not apply to a Torch.
    r.Register<Torch>("Torch")
        .Field("clickSoundOn", &Torch::clickSoundOn)
        .Field("clickSoundOff", &Torch::clickSoundOff)
        .Field("zapSoundOn", &Torch::zapSoundOn)
        .Field("zapSoundOff", &Torch::zapSoundOff)
        .Op("TurnOn", &Torch::TurnOn)
        .Op("TurnOff", &Torch::TurnOff)
        .Op("ZapOn", &Torch::ZapOn)
        .Op("ZapOff", &Torch::ZapOff)
        .Op("ForceTurnOff", &Torch::ForceTurnOff)
        .Op("ReduceSize", &Torch::ReduceSize)
        .Op("CentrePosition", &Torch::CentrePosition);
}

}  // namespace game
