/*
 * Checks which collider pairs count as trigger contacts and which callbacks each side hears, in
 * which frame and order. Listener builds boxes whose Recorder writes to the shared list behind
 * Heard, Step runs frames of one fixed step each, and Take empties the list for comparison.
 * Contacts are settled in the fixed step, so a change made later in a frame shows up in the next
 * one, except destruction, which ends a contact in the same frame. Two tables cover the ways a
 * contact ends and the pairs that may touch.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "PhysicsTestKit.h"
#include "engine/Log.h"
#include "engine/physics/Physics2D.h"
#include "support/TestWorld.h"

using namespace engine;
using physics_test::AddBox;
using physics_test::Heard;
using physics_test::Hook;
using physics_test::Recorder;
using Lines = std::vector<std::string>;

namespace {

// Members are public because the build functions in the WhoTouches table call Listener from
// outside the class.
class Triggers : public ::testing::Test {
public:
    // The list is static and outlives each test, so lines left by an earlier one would otherwise
    // be compared here.
    void SetUp() override { Heard().clear(); }

    // A box that hears its callbacks; with a body when `body` is set.
    BoxCollider2D* Listener(const std::string& name, Vec2 at, bool trigger, bool body) {
        BoxCollider2D* box = AddBox(world, name, at, "Default", trigger);
        // The Recorder hears only what reaches its own object, so each line names the side that
        // was told.
        box->gameObject().AddComponent<Recorder>();
        if (body) box->gameObject().AddComponent<Rigidbody2D>();
        return box;
    }
    // One frame of exactly one fixed step.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(0.02f);
    }
    // Moves the lines out and leaves the list empty, so each comparison covers only the frames
    // since the last Take.
    Lines Take() { return std::exchange(Heard(), {}); }

    World world{testing_support::EngineTestAssets()};
    Physics2D& physics = Physics2D::Of(world);
};

TEST_F(Triggers, EnterStayExitAsABodyMovesThroughByVelocity) {
    BoxCollider2D* zone = Listener("Zone", {0, 0}, true, false);
    BoxCollider2D* mover = Listener("Mover", {-2.05f, 0}, false, true);
    // One step moves 5 * 0.02 = 0.1, so after step n the mover is at -2.05 + 0.1n: -0.95 at step
    // 11, 0.95 at step 30 and 1.05 at step 31. The odd 0.05 keeps every position half a step away
    // from the borders at -1 and 1, where rounding could shift the frame.
    mover->AttachedRigidbody()->velocity = {5, 0};  // a tenth of a tile per step

    // Overlap starts when the mover passes x = -1 (step 11) and ends at x = 1 (step 31); the
    // made-first side, the zone, hears first.
    Lines expected = {"11 Zone:Enter(Mover)", "11 Mover:Enter(Zone)"};
    for (int f = 12; f <= 30; ++f) {
        expected.push_back(std::to_string(f) + " Zone:Stay(Mover)");
        expected.push_back(std::to_string(f) + " Mover:Stay(Zone)");
    }
    expected.push_back("31 Zone:Exit(Mover)");
    expected.push_back("31 Mover:Exit(Zone)");
    Step(20);
    // Step 20 leaves the mover at x = -0.05, in the middle of the zone.
    EXPECT_TRUE(physics.IsTouching(*zone, *mover));
    EXPECT_EQ(physics.ContactCount(), 1u);
    Step(20);
    EXPECT_EQ(Take(), expected);
    EXPECT_FALSE(physics.IsTouching(*zone, *mover));
    EXPECT_NEAR(mover->AttachedRigidbody()->position().x, 1.95f, 1e-4f);
}

TEST_F(Triggers, ABodyPassingFromOneTriggerToTheNextHearsTheExitFirst) {
    Listener("Z1", {0, 0}, true, false);
    Listener("Z2", {1, 0}, true, false);
    BoxCollider2D* m = Listener("M", {0, 0}, false, true);
    Step();
    EXPECT_EQ(Take(), (Lines{"1 Z1:Enter(M)", "1 M:Enter(Z1)"})) << "Z2 only shares an edge";
    // At x = 1 the body fills Z2 and only shares an edge with Z1, so one step both ends a contact
    // and begins another. The exits of both sides come before either enter.
    m->AttachedRigidbody()->SetPosition({1, 0});
    Step();
    EXPECT_EQ(Take(), (Lines{"2 Z1:Exit(M)", "2 M:Exit(Z1)", "2 Z2:Enter(M)", "2 M:Enter(Z2)"}));
}

// A zone and a body standing in it, in contact; then something happens, before the next frame
// or during its Update (after the frame's fixed step).
struct EndCase {
    const char* what;
    // Decides which step notices the act. Before the frame, frame 2's fixed step sees it; in
    // Update that step has already run and reported a stay.
    bool inUpdate;
    std::function<void(World&, BoxCollider2D& zone, BoxCollider2D& mover)> act;
    Lines heard;  // in the frame of the act and the one after
};

// Takes the world and Listener from Triggers and adds one row of the table as the parameter.
class ContactEnds : public Triggers, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ContactEnds, EachSideThatStillExistsHearsOneExit) {
    BoxCollider2D* zone = Listener("Zone", {0, 0}, true, false);
    BoxCollider2D* mover = Listener("Mover", {0, 0}, false, true);
    Step();
    ASSERT_EQ(Take(), (Lines{"1 Zone:Enter(Mover)", "1 Mover:Enter(Zone)"}));
    // Captures local pointers by reference, which holds because the hook runs during the Step
    // below, while they are still in scope.
    auto act = [&] { GetParam().act(world, *zone, *mover); };
    // The Hook clears onUpdate before calling it, so the act happens once, in frame 2, and not
    // again in frame 3.
    if (GetParam().inUpdate)
        world.CreateObject("Actor")->AddComponent<Hook>()->onUpdate = act;
    else
        act();
    // Runs frames 2 and 3: a switch made in frame 2's Update is only noticed by the fixed step of
    // frame 3.
    Step(2);
    EXPECT_EQ(Take(), GetParam().heard);
    // Three more frames show that the contact is forgotten and not reported again.
    Step(3);
    EXPECT_EQ(Take(), Lines{}) << "no second exit, no new enter";
    EXPECT_EQ(physics.ContactCount(), 0u);
}

// The frame is 2 because the contact itself was made in frame 1.
const Lines BOTH_EXIT = {"2 Zone:Exit(Mover)", "2 Mover:Exit(Zone)"};
const Lines STAY_THEN = {"2 Zone:Stay(Mover)", "2 Mover:Stay(Zone)"};

// For a destruction in Update: both sides hear the stay of frame 2's fixed step, then the survivor
// alone hears the exit, still in frame 2.
Lines StayThen(const std::string& last) {
    Lines l = STAY_THEN;
    l.push_back(last);
    return l;
}

// Switching off and destroying differ in two ways. A side that is switched off or hidden still
// exists and hears its exit, whereas a destroyed one hears nothing. An exit caused by switching
// waits for a fixed step, whereas one caused by destruction in Update comes at the end of that
// frame.
INSTANTIATE_TEST_SUITE_P(
    Table, ContactEnds,
    ::testing::Values(
        EndCase{"zone switched off", false,
                [](World&, BoxCollider2D& z, BoxCollider2D&) { z.SetEnabled(false); }, BOTH_EXIT},
        // The hidden side still hears its exit, so every enter it heard is answered.
        EndCase{"zone hidden", false,
                [](World&, BoxCollider2D& z, BoxCollider2D&) { z.gameObject().SetActive(false); },
                BOTH_EXIT},
        EndCase{"mover switched off in Update", true,
                [](World&, BoxCollider2D&, BoxCollider2D& m) { m.SetEnabled(false); },
                Lines{"2 Zone:Stay(Mover)", "2 Mover:Stay(Zone)", "3 Zone:Exit(Mover)",
                      "3 Mover:Exit(Zone)"}},
        EndCase{"body switched off", false,
                [](World&, BoxCollider2D&, BoxCollider2D& m) {
                    // Both colliders stay enabled and overlapping, but the pair has no working
                    // body left, and a trigger contact needs one.
                    m.AttachedRigidbody()->SetEnabled(false);
                },
                BOTH_EXIT},
        EndCase{"body no longer simulated", false,
                [](World&, BoxCollider2D&, BoxCollider2D& m) {
                    m.AttachedRigidbody()->simulated = false;
                },
                BOTH_EXIT},
        EndCase{"mover moved next door", false,
                [](World&, BoxCollider2D&, BoxCollider2D& m) {
                    // One tile up, the boxes share only the edge at y = 0.5, which is no contact.
                    m.AttachedRigidbody()->SetPosition({0, 1});
                },
                BOTH_EXIT},
        EndCase{"zone made solid", false,
                [](World&, BoxCollider2D& z, BoxCollider2D&) { z.isTrigger = false; }, BOTH_EXIT},
        EndCase{"zone destroyed before the frame", false,
                [](World& w, BoxCollider2D& z, BoxCollider2D&) { w.Destroy(&z.gameObject()); },
                Lines{"2 Mover:Exit(Zone)"}},
        // Destroyed after the fixed step: the exit comes from the end-of-frame flush.
        EndCase{"zone destroyed in Update", true,
                [](World& w, BoxCollider2D& z, BoxCollider2D&) { w.Destroy(&z.gameObject()); },
                StayThen("2 Mover:Exit(Zone)")},
        EndCase{"zone's collider destroyed in Update", true,
                [](World& w, BoxCollider2D& z, BoxCollider2D&) { w.Destroy(&z); },
                StayThen("2 Mover:Exit(Zone)")},
        EndCase{"mover destroyed in Update", true,
                [](World& w, BoxCollider2D&, BoxCollider2D& m) { w.Destroy(&m.gameObject()); },
                StayThen("2 Zone:Exit(Mover)")}),
    [](const ::testing::TestParamInfo<EndCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in a test name, so other
        // characters become underscores: "zone's collider" gives zone_s_collider. Two rows whose
        // texts turn into the same name would clash.
        std::string n;
        for (char ch : std::string(info.param.what))
            n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

// Contacts are compared from step to step, not at the moment of the switch. The cast in between
// queries the world while the mover is off, and even that must not end the contact.
TEST_F(Triggers, SwitchingOffAndOnBetweenStepsEndsNothing) {
    // What a caster does around its own Linecast, every frame.
    Listener("Zone", {0, 0}, true, false);
    BoxCollider2D* mover = Listener("Mover", {0, 0}, false, true);
    Step();
    // Drops the enters of frame 1, which are not the subject here.
    Take();
    mover->SetEnabled(false);
    physics.Linecast({0, 0}, {1, 0});
    mover->SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (Lines{"2 Zone:Stay(Mover)", "2 Mover:Stay(Zone)"}));
}

// One row: build fills an empty world and contacts is the number of touching pairs expected,
// whatever callbacks were sent.
struct PairCase {
    const char* what;
    std::function<void(Triggers&, World&)> build;
    std::size_t contacts;
};

class WhoTouches : public Triggers, public ::testing::WithParamInterface<PairCase> {};

TEST_P(WhoTouches, ContactCountAfterOneStep) {
    GetParam().build(*this, world);
    Step();
    EXPECT_EQ(physics.ContactCount(), GetParam().contacts);
    // A second step with nothing moving must neither add the same pair again nor lose it.
    Step();
    EXPECT_EQ(physics.ContactCount(), GetParam().contacts) << "stays as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Table, WhoTouches,
    ::testing::Values(PairCase{"two triggers, no body",
                               [](Triggers& t, World&) {
                                   // The boxes overlap by half a tile, so the missing body is the
                                   // only reason for no contact.
                                   t.Listener("A", {0, 0}, true, false);
                                   t.Listener("B", {0.5f, 0}, true, false);
                               },
                               0},
                      PairCase{"a body, but no trigger",
                               [](Triggers& t, World&) {
                                   // Here a body is present and the overlap is the same, but
                                   // neither side is a trigger.
                                   t.Listener("A", {0, 0}, false, false);
                                   t.Listener("B", {0.5f, 0}, false, true);
                               },
                               0},
                      PairCase{"half overlapping",
                               [](Triggers& t, World&) {
                                   t.Listener("A", {0, 0}, true, false);
                                   t.Listener("B", {0.5f, 0.5f}, false, true);
                               },
                               1},
                      PairCase{"neighbouring tiles share an edge only",
                               [](Triggers& t, World&) {
                                   // B and C lie on different sides of A, so an edge along either
                                   // axis is covered.
                                   t.Listener("A", {0, 0}, true, false);
                                   t.Listener("B", {1, 0}, false, true);
                                   t.Listener("C", {0, -1}, false, true);
                               },
                               0},
                      PairCase{"diagonal tiles share a corner only",
                               [](Triggers& t, World&) {
                                   t.Listener("A", {0, 0}, true, false);
                                   t.Listener("B", {1, 1}, false, true);
                               },
                               0},
                      PairCase{"a whisker short of the next tile, after rounding",
                               [](Triggers& t, World&) {
                                   // This is the largest float below 1, so the boxes overlap by
                                   // about 0.00000006: the sort of rounding a move of one tile can
                                   // leave, which must not count as entering.
                                   t.Listener("A", {0, 0}, true, false);
                                   t.Listener("B", {0.99999994f, 0}, false, true);
                               },
                               0},
                      PairCase{"two bodies, each a trigger: one pair",
                               [](Triggers& t, World&) {
                                   // Either side could start the contact by itself, yet the pair
                                   // is counted once and not once from each side.
                                   t.Listener("A", {0, 0}, true, true);
                                   t.Listener("B", {0, 0}, true, true);
                               },
                               1},
                      PairCase{"one object's box and trigger",
                               [](Triggers& t, World&) {
                                   // Both colliders belong to the same object and body, so they
                                   // never form a pair although they coincide.
                                   BoxCollider2D* a = t.Listener("A", {0, 0}, false, true);
                                   a->gameObject().AddComponent<BoxCollider2D>()->isTrigger = true;
                               },
                               0},
                      PairCase{"a child's trigger rides its parent's body",
                               [](Triggers& t, World& w) {
                                   // The child has no body and so belongs to A's. Its trigger
                                   // ignores A's own box but meets Other, which has no body
                                   // either; that is the one contact. A and Other are both solid
                                   // and make none.
                                   BoxCollider2D* a = t.Listener("A", {0, 0}, false, true);
                                   GameObject* child = w.CreateObject("Child", &a->gameObject());
                                   child->AddComponent<BoxCollider2D>()->isTrigger = true;
                                   t.Listener("Other", {0, 0}, false, false);
                               },
                               1},
                      PairCase{"a child with a body of its own",
                               [](Triggers& t, World& w) {
                                   BoxCollider2D* a = t.Listener("A", {0, 0}, false, true);
                                   GameObject* child = w.CreateObject("Child", &a->gameObject());
                                   child->AddComponent<BoxCollider2D>()->isTrigger = true;
                                   // With its own body the child no longer belongs to A's, so the
                                   // same overlap that was ignored above now counts.
                                   child->AddComponent<Rigidbody2D>();
                               },
                               1}),
    [](const ::testing::TestParamInfo<PairCase>& info) {
        std::string n;
        for (char ch : std::string(info.param.what))
            n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

TEST_F(Triggers, AVisionConeEdgeTurnsAndReshapesWithItsObject) {
    // The player's cone: an edge trigger on a child, riding the player's body.
    BoxCollider2D* player = Listener("Player", {0, 0}, false, true);
    GameObject* coneObject = world.CreateObject("Cone", &player->gameObject());
    // The cone needs a Recorder of its own: callbacks go to the object that holds the collider.
    // The player has one too and stays silent throughout, although the contact rides on its body.
    coneObject->AddComponent<Recorder>();
    auto* cone = coneObject->AddComponent<EdgeCollider2D>();
    cone->isTrigger = true;
    cone->SetPoints({{0, 0}, {2, 0}});
    // The ghost's tile covers x from -0.5 to 0.5 and y from 1.5 to 2.5. It has no body, so the
    // player's must serve for the pair.
    Listener("Ghost", {0, 2}, false, false);

    Step();
    EXPECT_EQ(Take(), Lines{}) << "the cone points along x; its own player's box is ignored";

    coneObject->SetLocalRotationZ(90);  // now from (0, 0) up to (0, 2): into the ghost's tile
    Step();
    EXPECT_EQ(Take(), (Lines{"2 Cone:Enter(Ghost)", "2 Ghost:Enter(Cone)"}));

    // The points are local and the object is still turned by 90 degrees, which takes (x, y) to
    // (-y, x). The cone now ends at (0, 1.5).
    cone->SetPoints({{0, 0}, {1.5f, 0}});  // stops on the ghost tile's edge
    Step();
    EXPECT_EQ(Take(), (Lines{"3 Cone:Exit(Ghost)", "3 Ghost:Exit(Cone)"}));

    // Turned, this runs from (1, 1.5) to (-1, 1.5), flat on the tile's lower side, so touching
    // along a length is still no contact.
    cone->SetPoints({{1.5f, -1}, {1.5f, 1}});  // lies along that edge
    Step();
    EXPECT_EQ(Take(), Lines{});

    // Turned, the points are (1, 1.5), (1, 2) and (-1, 2). The first segment stays to the right of
    // the tile and the second crosses it at y = 2, so every segment has to be tested, not just the
    // first.
    cone->SetPoints({{1.5f, -1}, {2, -1}, {2, 1}});  // the second segment crosses the tile
    Step();
    EXPECT_EQ(Take(), (Lines{"5 Cone:Enter(Ghost)", "5 Ghost:Enter(Cone)"}));

    // In one step of 0.02 this is 1 down. The cone, as a child, goes along and its highest part is
    // then at y = 1, below the tile.
    player->AttachedRigidbody()->velocity = {0, -50};  // a whole tile down in one step
    Step();
    EXPECT_EQ(Take(), (Lines{"6 Cone:Exit(Ghost)", "6 Ghost:Exit(Cone)"}));
}

TEST_F(Triggers, CallbacksThatDestroyAndSwitchOffDoNotUpsetTheStep) {
    // The zone kills whatever enters it; the first victim also kills itself on entering.
    BoxCollider2D* zone = Listener("Zone", {0, 0}, true, false);
    // The zone was made first and hears first, so its victim is already queued for destruction
    // when the victim's own turn comes.
    zone->gameObject().AddComponent<Hook>()->onEnter = [&](Collider2D& other) {
        world.Destroy(&other.gameObject());
    };
    BoxCollider2D* first = Listener("First", {0, 0}, false, true);
    first->gameObject().AddComponent<Hook>()->onEnter = [&](Collider2D&) {
        world.Destroy(&first->gameObject());
    };
    Listener("Second", {0, 0}, false, true);
    // A third, made to throw, and a fourth whose collider the third switches off.
    BoxCollider2D* fourth = nullptr;
    BoxCollider2D* third = AddBox(world, "Third", {5, 0}, "Default", true);
    third->gameObject().AddComponent<Hook>()->onEnter = [&](Collider2D&) {
        fourth->SetEnabled(false);
        throw std::runtime_error("boom");
    };
    third->gameObject().AddComponent<Recorder>();
    fourth = Listener("Fourth", {5, 0}, false, true);

    // Has to exist before the step, as the failure is logged while the callbacks run.
    LogCapture log;
    Step();
    // The victims hear nothing once they are going; the zone hears their exits at the end of
    // the frame, from their colliders' OnDestroy.
    EXPECT_EQ(Take(),
              (Lines{"1 Zone:Enter(First)", "1 Zone:Enter(Second)", "1 Third:Enter(Fourth)",
                     "1 Fourth:Enter(Third)", "1 Zone:Exit(First)", "1 Zone:Exit(Second)"}));
    // The exception is caught and logged with the callback and the object's name. Third's Recorder
    // still wrote its enter, so one failing component does not silence the others or the rest of
    // the step.
    EXPECT_TRUE(log.Contains("OnTriggerEnter2D of Third failed: boom"));
    Step();
    // Fourth was switched off in the middle of its own enter, yet both sides were told of it in
    // frame 1. The exit waits for the next fixed step.
    EXPECT_EQ(Take(), (Lines{"2 Third:Exit(Fourth)", "2 Fourth:Exit(Third)"}));
    Step(2);
    EXPECT_EQ(Take(), Lines{});
    EXPECT_EQ(world.Find("First"), nullptr);
    EXPECT_EQ(world.Find("Second"), nullptr);
}

TEST_F(Triggers, ASceneChangeTellsOnlyTheSurvivors) {
    BoxCollider2D* zone = Listener("Zone", {0, 0}, true, false);
    BoxCollider2D* player = Listener("Player", {0, 0}, false, true);
    // Without this the player would go with the old scene and no one would be left to hear the
    // exit.
    world.DontDestroyOnLoad(&player->gameObject());
    Step();
    Take();
    // The load does not take hold at once: frame 2 still runs its fixed step in the old scene,
    // hence the stays. The zone is then destroyed and the player hears the exit in the same frame.
    world.LoadScene("alpha");
    Step();
    EXPECT_EQ(Take(), (Lines{"2 Zone:Stay(Player)", "2 Player:Stay(Zone)", "2 Player:Exit(Zone)"}));
    EXPECT_EQ(physics.ContactCount(), 0u);
    (void)zone;
}

TEST_F(Triggers, TakingTheWorldDownTellsNoOne) {
    // A second world, held by pointer so that the test can destroy it in the middle and still read
    // the list afterwards.
    auto other = std::make_unique<World>(testing_support::EngineTestAssets());
    BoxCollider2D* zone = AddBox(*other, "Zone", {0, 0}, "Default", true);
    zone->gameObject().AddComponent<Recorder>();
    GameObject* mover = other->CreateObject("Mover");
    mover->AddComponent<BoxCollider2D>();
    mover->AddComponent<Rigidbody2D>();
    mover->AddComponent<Recorder>();
    other->Step(0.02f);
    // Clears the enters, so the contact is live and anything found later must come from the
    // teardown.
    Take();
    // Objects go one after another here, and an exit sent now could reach one that is half taken
    // down. Both sides have a Recorder, so a callback to either would show.
    other.reset();
    EXPECT_EQ(Take(), Lines{});
}

}  // namespace
