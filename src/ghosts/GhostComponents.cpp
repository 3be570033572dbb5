// The ghosts' component types, as data names them. Enemy comes first: every kind extends it.
#include "engine/Registry.h"
#include "ghosts/Adam_Searching.h"
#include "ghosts/Enemy.h"
#include "ghosts/Hideable.h"
#include "ghosts/VisableOnFloor.h"

namespace game {

// Defined outside this source file and declared here by hand, not through a header. A change to
// either name or signature must be made here too, or the calls at the end of
// RegisterGhostComponents stop linking.
void RegisterMirrorGhostComponents();
void RegisterRoomGhostComponents();

// Ties the names used in data to C++ members: a Field string names a value that data may set, an
// Op string names a method that can be called by name. The strings are a contract of their own.
// Renaming a member breaks the build here until its pointer is updated, but changing a string
// compiles cleanly and leaves data that uses the old spelling without a match. Odd spellings such
// as "headStartAmmount" must therefore stay as they are.
void RegisterGhostComponents() {
    // Held by reference, so that the registrations below land in the registry Get() returns and
    // not in a copy.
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

    // Extends("Enemy") means the shared settings, waitAfterMove and DeathSound among them, are not
    // listed again; what follows is what this kind adds. Many settings come in pairs, a plain one
    // and one whose name has "free" in it, such as searchWaitAfterMove and
    // freeSearchWaitAfterMove. They are separate members, so setting one in data leaves the other
    // at its own value. A new member of the class stays out of reach of data until it gets a line
    // here.
    r.Register<Adam_Searching>("Adam_Searching")
        .Extends("Enemy")
        .Field("searchWaitAfterMove", &Adam_Searching::searchWaitAfterMove)
        .Field("freeSearchWaitAfterMove", &Adam_Searching::freeSearchWaitAfterMove)
        .Field("backtrackWaitAfterMove", &Adam_Searching::backtrackWaitAfterMove)
        .Field("freeBacktrackWaitAfterMove", &Adam_Searching::freeBacktrackWaitAfterMove)
        .Field("followWaitAfterMove", &Adam_Searching::followWaitAfterMove)
        .Field("freeFollowWaitAfterMove", &Adam_Searching::freeFollowWaitAfterMove)
        .Field("chaseWaitAfterMove", &Adam_Searching::chaseWaitAfterMove)
        .Field("freeChaseWaitAfterMove", &Adam_Searching::freeChaseWaitAfterMove)
        .Field("pushWaitAfterMove", &Adam_Searching::pushWaitAfterMove)
        .Field("waitAfterMoveDecrement", &Adam_Searching::waitAfterMoveDecrement)
        .Field("MinNumberSearches", &Adam_Searching::MinNumberSearches)
        .Field("MaxNumberSearches", &Adam_Searching::MaxNumberSearches)
        .Field("FreeMinNumberSearches", &Adam_Searching::FreeMinNumberSearches)
        .Field("FreeMaxNumberSearches", &Adam_Searching::FreeMaxNumberSearches)
        .Field("MinNumberBacktracks", &Adam_Searching::MinNumberBacktracks)
        .Field("MaxNumberBacktracks", &Adam_Searching::MaxNumberBacktracks)
        .Field("FreeMinNumberBacktracks", &Adam_Searching::FreeMinNumberBacktracks)
        .Field("FreeMaxNumberBacktracks", &Adam_Searching::FreeMaxNumberBacktracks)
        .Field("NumBacktracks", &Adam_Searching::NumBacktracks)
        .Field("CurrentNumSearches", &Adam_Searching::CurrentNumSearches)
        .Field("numberSearchesBeforeAlwaysFinding",
               &Adam_Searching::numberSearchesBeforeAlwaysFinding)
        .Field("chanceToHide", &Adam_Searching::chanceToHide)
        .Field("chanceOfKillingWhileSearching", &Adam_Searching::chanceOfKillingWhileSearching)
        .Field("freeChanceOfKillingWhileSearching",
               &Adam_Searching::freeChanceOfKillingWhileSearching)
        .Field("chanceOfKillingWhileSearchingIncrement",
               &Adam_Searching::chanceOfKillingWhileSearchingIncrement)
        .Field("freeChanceOfKillingWhileSearchingIncrement",
               &Adam_Searching::freeChanceOfKillingWhileSearchingIncrement)
        .Field("howManySquaresCloseBeforeWarning",
               &Adam_Searching::howManySquaresCloseBeforeWarning)
        .Field("backgroundSound", &Adam_Searching::backgroundSound)
        .Field("freeBackgroundSound", &Adam_Searching::freeBackgroundSound)
        .Field("backgoundSoundMaxVolume", &Adam_Searching::backgoundSoundMaxVolume)
        .Field("backgoundSoundMinVolume", &Adam_Searching::backgoundSoundMinVolume)
        .Field("backgoundSoundVolume", &Adam_Searching::backgoundSoundVolume)
        .Field("backgoundSoundVolumeIncrement", &Adam_Searching::backgoundSoundVolumeIncrement)
        .Field("backgoundSoundVolumeDecrement", &Adam_Searching::backgoundSoundVolumeDecrement)
        .Field("ghostJumpscare", &Adam_Searching::ghostJumpscare)
        .Field("freeJumpscareSound", &Adam_Searching::freeJumpscareSound)
        .Field("glitchMaterial", &Adam_Searching::glitchMaterial)
        .Field("freeGlitchMaterial", &Adam_Searching::freeGlitchMaterial)
        .Field("headStartMin", &Adam_Searching::headStartMin)
        .Field("headStartMax", &Adam_Searching::headStartMax)
        .Field("WaitAfterKillingGhost", &Adam_Searching::WaitAfterKillingGhost)
        .Field("bloodSpotDropPercentChance", &Adam_Searching::bloodSpotDropPercentChance)
        .Field("BloodSpotTiles", &Adam_Searching::BloodSpotTiles)
        .Field("createBloodSpots", &Adam_Searching::createBloodSpots);

    // Registered without Extends, so neither this type nor Hideable takes over Enemy's fields
    // here.
    r.Register<VisableOnFloor>("VisableOnFloor").Field("maxAlpha", &VisableOnFloor::maxAlpha);
    // The same op name as Enemy's "Hide", but bound to this type's own method.
    r.Register<Hideable>("Hideable").Op("Hide", &Hideable::Hide);

    // These run after Enemy has been registered above, so a kind registered there can name it in
    // Extends. Keep them below that registration.
    RegisterMirrorGhostComponents();
    RegisterRoomGhostComponents();
}

}  // namespace game
