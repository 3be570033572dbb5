// Doors that open once and stay open, the haunted bed and shower that remember their ghost's
// death (and the shower its water), and the furniture that haunts in the story only.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "furniture/BedHaunted.h"
#include "furniture/Door.h"
#include "furniture/FurnitureKit.h"
#include "furniture/HauntedStateChange.h"
#include "furniture/ShowerHaunted.h"

using namespace engine;
using furniture_kit::FurnitureStage;

namespace {

// Builds fixtures with Piece, steps the world frame by frame and reads the outcome from child
// objects or the animator, from the map SaveState returns, and from the trace events the base
// stage collects. The rebuilt-room tests give a saved or hand-written map to a new piece's
// LoadState before its first frame, the order the rest of those tests rely on. Two fake ghosts
// record the calls a bed or shower makes on them. Where cases run in a loop they share one world,
// so a round ends by destroying its objects and stepping a frame.
class Fixtures : public FurnitureStage {
protected:
    // A body with `tag` walked onto `at` (placed there; its area meets the door's next step).
    GameObject* Walker(const std::string& tag, Vec2 at) {
        GameObject* o = world->CreateObject(tag + " walker");
        o->tag = tag;
        o->SetPosition({at.x, at.y, 0});
        o->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
        // The box reaches 0.45 either way from the centre. A walker at (10, 12) covers y from
        // 11.55 to 12.45, clear of the tile at (10, 10), which ends at 10.5.
        o->AddComponent<BoxCollider2D>()->size = {0.9f, 0.9f};
        return o;
    }
    // The child is used without a null check, so it must exist when this is called. The test that
    // destroys DoorOpen therefore asks about DoorClosed alone.
    static bool ChildActive(GameObject* o, const char* child) {
        return o->FindChild(child)->ActiveSelf();
    }
};

// ---------------------------------------------------------------- doors

struct DoorCase {
    const char* what;
    const char* walker;
    bool openedBefore;  // opened by the floor generator's saved pair before anyone came
    // Expected count of door_open effects after the first visit. The second visit is checked
    // against the same number, so it is also the total for the case.
    std::size_t sounds;
};

TEST_F(Fixtures, ADoorOpensOnceForThePlayerOrAGhostWithASound) {
    const DoorCase cases[] = {
        {"a ghost through a closed door", "Enemy", false, 1},
        {"the player through a closed door", "Player", false, 1},
        {"the player into a door opened for his arrival", "Player", true, 0},
        {"a ghost into an open door", "Enemy", true, 0},
        {"something else", "Untagged", false, 0},
    };
    for (const DoorCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* door = Piece("TopDoor", {10, 10});
        // Loaded before the first frame, as for a door in a room being rebuilt. DoorOpen alone is
        // enough to open it; the DoorClosed entry that SaveState also writes is not needed here.
        if (c.openedBefore) door->GetComponent<game::Door>()->LoadState({{"DoorOpen", "True"}});
        world->StepFrames(1);
        // Drops what was reported while the door was set up, so the counts below start with the
        // walker's arrival.
        events.clear();
        // The sound manager drops an effect asked for while its one source is still sounding, so a
        // clip left from the previous case could swallow this one's sound.
        game::SoundManager::instance->efxSource->Stop();  // the last case's door has sounded
        GameObject* walker = Walker(c.walker, {10, 10});
        world->StepFrames(3);
        EXPECT_EQ(Sounds("sfx", "door_open").size(), c.sounds);
        // Open either by the saved pair or by this walker, whose opening is the one that sounds.
        // The Untagged walker has neither, false and 0, so the door must still be shut.
        const bool open = c.openedBefore || c.sounds > 0;
        EXPECT_EQ(door->GetComponent<game::Door>()->IsOpen(), open);
        EXPECT_EQ(ChildActive(door, "DoorOpen"), open);
        EXPECT_EQ(ChildActive(door, "DoorClosed"), !open);
        walker->SetPosition({10, 12, 0});  // away, and back again: no second sound
        world->StepFrames(3);
        walker->SetPosition({10, 10, 0});
        world->StepFrames(3);
        EXPECT_EQ(Sounds("sfx", "door_open").size(), c.sounds);
        world->Destroy(door);
        world->Destroy(walker);
        // The frame lets both removals take effect before the next case puts a door and a walker
        // on the same tile.
        world->StepFrames(1);
    }
}

TEST_F(Fixtures, ADoorOpenedLeftAndRevisitedIsOpenWithoutASound) {
    GameObject* door = Piece("BotDoorBedroom3", {10, 10});
    world->StepFrames(1);
    ASSERT_TRUE(ChildActive(door, "DoorClosed"));
    // The closed picture is named after this kind of door, and the open one adds Open to the same
    // name, so the rebuilt door is checked for its kind as well as its state.
    EXPECT_EQ(door->FindChild("DoorClosed")->GetComponent<SpriteRenderer>()->sprite,
              "BotDoorBedroom3");
    door->GetComponent<game::Door>()->OpenDoor();
    const game::States saved = door->GetComponent<game::Door>()->SaveState();
    EXPECT_EQ(saved, (game::States{{"DoorClosed", "False"}, {"DoorOpen", "True"}}));
    // The save name is the plain Door, which does not tell one kind of door from another. The test
    // names the template itself when it builds the second door.
    EXPECT_EQ(door->GetComponent<game::Door>()->PrefabName(), "Door");
    world->Destroy(door);
    world->StepFrames(1);
    // Forgets the first door's reports, since OpenDoor above may have sounded. The final check
    // then concerns the rebuilt door alone.
    events.clear();

    GameObject* again = Piece("BotDoorBedroom3", {10, 10});
    again->GetComponent<game::Door>()->LoadState(saved);
    world->StepFrames(1);
    EXPECT_TRUE(ChildActive(again, "DoorOpen"));
    EXPECT_FALSE(ChildActive(again, "DoorClosed"));
    EXPECT_EQ(again->FindChild("DoorOpen")->GetComponent<SpriteRenderer>()->sprite,
              "BotDoorBedroom3Open");
    Walker("Player", {10, 10});
    world->StepFrames(3);
    EXPECT_TRUE(Sounds("sfx", "door_open").empty());
}

TEST_F(Fixtures, ADoorWithoutItsPicturesStillOpensAndSaves) {
    GameObject* door = Piece("TopDoor", {10, 10});
    // The frame that follows makes the child really gone before OpenDoor looks for its pictures.
    world->Destroy(door->FindChild("DoorOpen"));
    world->StepFrames(1);
    door->GetComponent<game::Door>()->OpenDoor();
    EXPECT_TRUE(ChildActive(door, "DoorClosed")) << "the remaining picture is left as it was";
    // The saved value does not depend on the pictures: DoorClosed is still showing, yet the door
    // counts and saves as open.
    EXPECT_EQ(door->GetComponent<game::Door>()->SaveState().at("DoorOpen"), "True");
}

// ---------------------------------------------------------------- haunted bed and shower

class FakeBedGhost : public Component, public game::BedGhostHooks {
public:
    // Tests write this directly to play a death that came from elsewhere; SetIsDead changes it
    // too, so the bed reads one flag whichever side set it.
    bool dead = false;
    // Each value received, in order. A list tells no call from a call with false, and shows a
    // repeated call that a single flag would hide.
    std::vector<bool> setIsDead;
    bool IsDead() const override { return dead; }
    void SetIsDead(bool d) override {
        dead = d;
        setIsDead.push_back(d);
    }
};

class FakeShowerGhost : public Component, public game::ShowerGhostHooks {
public:
    bool dead = false;
    // A count rather than a flag, so a shower that killed its ghost again on a later frame would
    // be caught.
    int dies = 0;
    std::vector<Vec3> pools;
    bool IsDead() const override { return dead; }
    void AddWaterPool(Vec3 p) override { pools.push_back(p); }
    void Die() override {
        dead = true;
        ++dies;
    }
};

template <class Ghost>
Ghost* GhostUnder(World& world, GameObject* fixture, Vec3 at) {
    GameObject* g = world.CreateObject("Ghost");
    // Parented first and positioned afterwards, so the position set last is the one that holds.
    // The ghost component is added at the end, when the object is already under its fixture.
    g->SetParent(fixture, false);
    g->SetPosition(at);
    return g->AddComponent<Ghost>();
}

TEST_F(Fixtures, AKilledBedroomGhostIsDeadAgainInTheRebuiltRoom) {
    GameObject* bed = Piece("MidBedHauntedFurnature", {12, 18});
    auto* ghost = GhostUnder<FakeBedGhost>(*world, bed, {12, 18, 0});
    world->StepFrames(2);
    EXPECT_TRUE(ghost->setIsDead.empty()) << "a living ghost is left alone";
    EXPECT_EQ(bed->GetComponent<game::BedHaunted>()->SaveState().at("BeingInteractedWith"),
              "False");
    // The flag is set without going through SetIsDead, so setIsDead still holds nothing but the
    // bed's own calls.
    ghost->dead = true;  // the stalker got it
    world->StepFrames(2);
    EXPECT_TRUE(Anim(bed).GetBool("BeingInteractedWith"));
    EXPECT_EQ(Sprite(bed), "MidBedHauntedFurnatureDead");
    const game::States saved = bed->GetComponent<game::BedHaunted>()->SaveState();
    EXPECT_EQ(saved.at("BeingInteractedWith"), "True");
    world->Destroy(bed);
    world->StepFrames(1);

    GameObject* again = Piece("MidBedHauntedFurnature", {12, 18});
    auto* rebuilt = GhostUnder<FakeBedGhost>(*world, again, {12, 18, 0});
    again->GetComponent<game::BedHaunted>()->LoadState(saved);
    world->StepFrames(2);
    // Two frames have run, yet there is exactly one entry: the loaded death is handed to the new
    // ghost once and not repeated every frame.
    EXPECT_EQ(rebuilt->setIsDead, std::vector<bool>{true});
    EXPECT_TRUE(Anim(again).GetBool("BeingInteractedWith"));
}

TEST_F(Fixtures, AGhostThatIsNotDeadThoughSavedDeadIsSwitchedOff) {
    GameObject* bed = Piece("MidBedHauntedFurnature", {12, 18});
    // Loaded while the bed still has no ghost. The ghost added on the next line is found all the
    // same, because the bed acts on the state when the frame is stepped.
    bed->GetComponent<game::BedHaunted>()->LoadState({{"BeingInteractedWith", "True"}});
    auto* ghost = GhostUnder<FakeBedGhost>(*world, bed, {12, 18, 0});
    world->StepFrames(1);
    // The frame before gave the fake its death and it obeyed. Taking the flag back plays a ghost
    // that ignored the call, and on the next frame the bed disables the component.
    ghost->dead = false;  // it did not take the death it was given
    world->StepFrames(1);
    EXPECT_FALSE(ghost->Enabled());
}

TEST_F(Fixtures, AFixtureWithoutAGhostDoesNothing) {
    GameObject* bed = Piece("MidBedHauntedFurnature", {12, 18});
    GameObject* shower = Piece("MidShowerHauntedFurnature", {14, 18});
    // Several frames, so the updates that look at the ghost run repeatedly with none there, and
    // not just the first one.
    world->StepFrames(3);
    EXPECT_FALSE(Anim(bed).GetBool("BeingInteractedWith"));
    EXPECT_FALSE(Anim(shower).GetBool("BeingInteractedWith"));
}

struct WaterCase {
    const char* what;
    const char* saved;  // null: no "WaterPrefabs" key
    std::vector<Vec3> pools;
    // Log lines expected to name the key, one for each entry that cannot be read. In the broken
    // list these are bad, 7:x:0, 1:2, 40000:1:0 (above 32767) and 1:2:3:4, which makes 5. The
    // entry with nothing between its commas is dropped without a line.
    std::size_t logged;
};

TEST_F(Fixtures, TheShowerGivesItsGhostTheSavedPoolsOrOneAtTheGhost) {
    const Vec3 ghostAt{14, 19, 0};
    const WaterCase cases[] = {
        {"no saved water", nullptr, {ghostAt}, 0},
        {"an empty list", "", {ghostAt}, 0},
        {"two pools", "3:4:0,5:6:0", {{3, 4, 0}, {5, 6, 0}}, 0},
        {"blanks and the 16-bit ends",
         " -32768:32767:0 , 1:2:3",
         {{-32768, 32767, 0}, {1, 2, 3}},
         0},
        {"broken entries skipped",
         "3:4:0,bad,7:x:0,1:2,40000:1:0,1:2:3:4,,8:9:0",
         {{3, 4, 0}, {8, 9, 0}},
         5},
        {"nothing readable", "a,b", {ghostAt}, 2},
    };
    for (const WaterCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Made inside the loop and before the piece, so it catches what loading logs and counts
        // nothing from an earlier case.
        LogCapture log;
        GameObject* shower = Piece("MidShowerHauntedFurnature", {14, 18});
        auto* ghost = GhostUnder<FakeShowerGhost>(*world, shower, ghostAt);
        // A null case skips LoadState altogether, which is how a room without any saved state
        // reaches the shower.
        if (c.saved)
            shower->GetComponent<game::ShowerHaunted>()->LoadState({{"WaterPrefabs", c.saved}});
        world->StepFrames(2);
        // Order matters as well as content. When no entry can be read, as with "a,b", the list
        // falls back to one pool at the ghost's own position.
        EXPECT_EQ(ghost->pools, c.pools);
        std::size_t logged = 0;
        for (const std::string& line : log.Lines())
            if (line.find("WaterPrefabs") != std::string::npos) ++logged;
        EXPECT_EQ(logged, c.logged);
        // Saved water says nothing about death: without a BeingInteractedWith entry the ghost must
        // be left alive.
        EXPECT_EQ(ghost->dies, 0);
        EXPECT_TRUE(shower->GetComponent<AudioSource>()->IsPlaying()) << "the room's loop";
        world->Destroy(shower);
        world->StepFrames(1);
    }
}

TEST_F(Fixtures, AShowerSavedWithItsGhostDeadKillsTheRebuiltGhost) {
    GameObject* shower = Piece("MidShowerHauntedFurnature", {14, 18});
    auto* ghost = GhostUnder<FakeShowerGhost>(*world, shower, {14, 19, 0});
    shower->GetComponent<game::ShowerHaunted>()->LoadState({{"BeingInteractedWith", "True"}});
    world->StepFrames(2);
    // Die is called once although two frames ran, and the death comes from the loaded flag, since
    // the fake started alive.
    EXPECT_EQ(ghost->dies, 1);
    EXPECT_TRUE(Anim(shower).GetBool("BeingInteractedWith"));
    EXPECT_EQ(Sprite(shower), "MidShowerHauntedFurnatureDead");
    EXPECT_EQ(shower->GetComponent<game::ShowerHaunted>()->PrefabName(), "ShowerHauntedFurnature");
}

// ---------------------------------------------------------------- haunting furniture

TEST_F(Fixtures, FurnitureHauntsOnceInTheStoryAndNeverInTheFreeGame) {
    for (bool freeGame : {false, true}) {
        SCOPED_TRACE(freeGame ? "free game" : "story");
        // Set before the desk is made, so the component finds the right mode from its first frame.
        gm->isFreeGame = freeGame;
        GameObject* desk = Piece("TopDeskHauntedBedroom", {12, 21});
        auto* haunt = desk->GetComponent<game::HauntedStateChange>();
        // Checks the waits the template carries. This must come before they are overwritten just
        // below, and no frame has run yet that could have used them.
        EXPECT_EQ(haunt->minWaitTime, 5);
        EXPECT_EQ(haunt->maxWaitTime, 6000);
        haunt->minWaitTime = 1;  // a short wait, to see it happen
        haunt->maxWaitTime = 2;
        Seconds(4);
        // The free game gets the same short waits and the same four seconds, so a desk that stays
        // unhaunted there is held back by the mode and not by a long wait.
        EXPECT_EQ(Anim(desk).IsInState("Haunted"), !freeGame);
        EXPECT_EQ(Sprite(desk), freeGame ? "TopDeskHauntedBedroom" : "TopDeskHauntedBedroomHaunt");
        world->Destroy(desk);
        world->StepFrames(1);
    }
}

}  // namespace
