// The way out of the story: the ending room's top door and the ghost behind it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Trace.h"
#include "engine/render/SpriteRenderer.h"
#include "story/Adam_Ending.h"
#include "story/StoryKit.h"
#include "story/TopDoorBurnedroomHaunted.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using game::Adam_Ending;
using game::TopDoorBurnedroomHaunted;

class WayOut : public story_kit::StoryStage {
protected:
    // How often the closing has begun, as the run trace tells it.
    int ends = 0;
    // The ending ghost's steps walked, as the trace tells them (the jump scare moves it before
    // the camera, so where it stands says nothing after that).
    std::vector<Vec2> steps;
    // Declared after the members it fills, so it is destroyed before them and no late event can
    // reach a dead vector. The position is read only for the ghost's own steps, since other events
    // need not carry one.
    engine::trace::ScopedSink sink{[this](std::string_view event, const engine::Json& fields) {
        if (event == "game_won_end") ++ends;
        if (event == "step" && fields.value("who", "") == "Adam_Ending")
            steps.push_back({fields["to"][0].get<float>(), fields["to"][1].get<float>()});
    }};

    // At the default place the ghost stands one tile above, at (15, 17).
    TopDoorBurnedroomHaunted* MakeDoor(Vec2 at = {15, 16}) {
        return Make("TopDoorBurnedroomHaunted", at)->GetComponent<TopDoorBurnedroomHaunted>();
    }
    static GameObject* Ghost(TopDoorBurnedroomHaunted* door) {
        return door->gameObject().FindChild("Adam_Ending");
    }
};

TEST_F(WayOut, LeftAloneTheDoorOpensAfterFiveSecondsAndTheEndFollows) {
    TopDoorBurnedroomHaunted* door = MakeDoor();
    ASSERT_NE(Ghost(door), nullptr);
    EXPECT_FALSE(Ghost(door)->ActiveSelf()) << "the ghost waits hidden";
    // The checks sit on both sides of each deadline: 4.9 s and then 5.1 s for the door's five
    // seconds.
    Seconds(4.9);
    EXPECT_FALSE(door->IsOpen());
    Seconds(0.2);
    EXPECT_TRUE(door->IsOpen());
    EXPECT_TRUE(Shown(&door->gameObject(), "DoorOpen"));
    EXPECT_FALSE(Ghost(door)->ActiveSelf());
    // Now at 6.1 s, past the one-second wait that followed the opening at 5 s.
    Seconds(1);
    EXPECT_TRUE(Ghost(door)->ActiveSelf()) << "a second after the door";
    EXPECT_EQ(door->childGhost.Get(), Ghost(door)->GetComponent<Adam_Ending>());
    // Reaches 9.9 s, just short of the end at 10 s; the next step goes to 10.2 s.
    Seconds(3.8);
    EXPECT_EQ(ends, 0);
    Seconds(0.3);
    EXPECT_EQ(ends, 1) << "ten seconds after the room was built";
    EXPECT_TRUE(gm->isGameWon);
}

TEST_F(WayOut, MarkWalkingInOpensItAtOnceAndTheEndComesOnce) {
    TopDoorBurnedroomHaunted* door = MakeDoor();
    // Mark opens the door at 2 s, so the end is due at 7 s and not at the 10 s of a door left
    // alone.
    Seconds(2);
    GameObject* mark = Body("Player", {15, 16});
    Touch<TopDoorBurnedroomHaunted>(&door->gameObject(), mark);
    EXPECT_TRUE(door->IsOpen());
    Seconds(1.1);
    EXPECT_TRUE(Ghost(door)->ActiveSelf());
    // The clock stands at 3.1 s. The door's own timer still fires at 5 s, and neither that nor
    // this second touch may start another ending or move the first.
    Touch<TopDoorBurnedroomHaunted>(&door->gameObject(), mark);  // again, and the timer's call
    Seconds(3.8);
    EXPECT_EQ(ends, 0);
    Seconds(0.2);
    EXPECT_EQ(ends, 1) << "five seconds after he opened it";
    // Runs to 13.1 s, well past the 10 s at which the door's own timer would have brought a second
    // end.
    Seconds(6);
    EXPECT_EQ(ends, 1) << "and only once";
}

TEST_F(WayOut, TheGhostStepsOnceThenStrikesAndStepsNoMore) {
    TopDoorBurnedroomHaunted* door = MakeDoor({15, 16});
    door->OpenDoor();
    // The ghost appears 1 s after the opening, so from here its own clock runs about 0.05 s ahead
    // of the waits below.
    Seconds(1.05);
    GameObject* ghost = Ghost(door);
    ASSERT_TRUE(ghost->ActiveSelf());
    auto* adam = ghost->GetComponent<Adam_Ending>();
    EXPECT_EQ(adam->BodyPosition(), Vec2(15, 17)) << "behind the door";
    // About 2.55 s on the ghost's clock: after its step at 2 s and before its strike at 3 s.
    Seconds(2.5);
    EXPECT_EQ(adam->BodyPosition(), Vec2(15, 16)) << "one step down at 2 s";
    EXPECT_EQ(steps, std::vector<Vec2>{Vec2(15, 16)});
    EXPECT_FALSE(adam->stopMoving);
    Seconds(0.6);
    EXPECT_TRUE(adam->stopMoving) << "the jump scare at 3 s";
    auto* sprite = ghost->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(sprite->sortingLayerName, "Jumpscare");
    EXPECT_EQ(sprite->sortingOrder, 0);
    // Long enough for later steps to come due. The trace is checked, not the position, because the
    // strike has moved the ghost.
    Seconds(5);
    EXPECT_EQ(steps, std::vector<Vec2>{Vec2(15, 16)}) << "the later steps are refused";
}

TEST_F(WayOut, AWallInTheWayKeepsTheGhostStillAndItStrikesAllTheSame) {
    // The wall stands on the very tile the ghost would step down to.
    Wall({15, 16});
    // Made without a door, so its clock starts here: 2.5 s is past the step and 3.1 s is past the
    // strike.
    GameObject* o = Make("Adam_Ending", {15, 17});
    auto* adam = o->GetComponent<Adam_Ending>();
    Seconds(2.5);
    EXPECT_EQ(adam->BodyPosition(), Vec2(15, 17));
    // A blocked step leaves no trace, so an empty list means that none was taken.
    EXPECT_TRUE(steps.empty());
    Seconds(0.6);
    EXPECT_TRUE(adam->stopMoving);
    EXPECT_EQ(o->GetComponent<engine::SpriteRenderer>()->sortingLayerName, "Jumpscare");
}

}  // namespace
