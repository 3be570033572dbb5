/*
 * Pins down when the engine calls component hooks, how hiding and destroying spread through the
 * hierarchy, and how lookups, transforms and fixed steps behave. Many tests add a Probe, which
 * writes each hook to the shared Journal as "object.hook", then step the world and compare the
 * whole list, so order and absence are both checked. Steps of 0.01 s are half a fixed step of 0.02
 * s, which lets a test choose whether FixedUpdate runs.
 */
#include <gtest/gtest.h>

#include "engine/World.h"
#include "support/Probe.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::Journal;
using testing_support::Probe;

namespace {

class Lifecycle : public ::testing::Test {
protected:
    // The Journal is shared between tests, so entries from an earlier one must be cleared.
    void SetUp() override { Journal().clear(); }
    World world{testing_support::EngineTestAssets()};
};

// Spawns a Probe-carrying object from inside another component's Update.
class Spawner : public Component {
public:
    bool done = false;
    void Update() override {
        // Spawns once; without this a new object would appear on every frame and crowd the
        // Journal.
        if (done) return;
        done = true;
        GameObject* o = GetWorld().CreateObject("Late");
        o->AddComponent<Probe>();
    }
};

TEST_F(Lifecycle, CreationAndEnableRunAtOnceStartBeforeFirstUpdate) {
    GameObject* o = world.CreateObject("P");
    o->AddComponent<Probe>();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"P.Awake", "P.OnEnable"}));
    // Exactly one fixed step long, so FixedUpdate runs once, after Start and before Update.
    world.Step(0.02f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"P.Awake", "P.OnEnable", "P.Start",
                                                   "P.FixedUpdate", "P.Update"}));
}

TEST_F(Lifecycle, ObjectMadeDuringAFrameStepsFromTheNext) {
    world.CreateObject("S")->AddComponent<Spawner>();
    world.Step(0.01f);  // too short for a fixed step
    // The new object wakes inside the Spawner's Update, but its Start and Update wait for the next
    // step.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Late.Awake", "Late.OnEnable"}));
    // The second 0.01 s brings the clock to 0.02 s, so a fixed step falls due, and Start still
    // comes before it.
    world.Step(0.01f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Late.Awake", "Late.OnEnable", "Late.Start",
                                                   "Late.FixedUpdate", "Late.Update"}));
}

TEST_F(Lifecycle, HiddenObjectWakesWhenShownAndDisablesWhenHidden) {
    GameObject* o = world.CreateObject("H");
    // Hidden before the Probe is added, which holds back even Awake until the object is first
    // shown.
    o->SetActive(false);
    o->AddComponent<Probe>();
    EXPECT_TRUE(Journal().empty());
    world.Step(0.01f);
    EXPECT_TRUE(Journal().empty()) << "a hidden object takes no steps";
    o->SetActive(true);
    o->SetActive(false);
    // No step ran between showing and hiding, so Start is still owed; it comes on the step after
    // the next showing, when Awake is not repeated.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"H.Awake", "H.OnEnable", "H.OnDisable"}));
    Journal().clear();
    o->SetActive(true);
    world.Step(0.01f);
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"H.OnEnable", "H.Start", "H.FixedUpdate", "H.Update"}));
}

TEST_F(Lifecycle, HidingAParentDisablesItsChildren) {
    GameObject* parent = world.CreateObject("Parent");
    GameObject* child = world.CreateObject("Child", parent);
    child->AddComponent<Probe>();
    Journal().clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    // Hiding the parent leaves the child's own flag set; only its state in the hierarchy changes.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Child.OnDisable"}));
}

TEST_F(Lifecycle, DestructionWaitsForTheEndOfTheFrameAndRefsEmpty) {
    GameObject* parent = world.CreateObject("Parent");
    GameObject* child = world.CreateObject("Child", parent);
    Probe* probe = child->AddComponent<Probe>();
    // A Ref tests false once its target is gone, so it can be asked safely after the destruction,
    // where the raw pointers can't be used.
    Ref<GameObject> parentRef(parent), childRef(child);
    Ref<Probe> probeRef(probe);
    world.Step(0.01f);
    Journal().clear();

    world.Destroy(parent);
    EXPECT_TRUE(parentRef) << "still there until the frame ends";
    EXPECT_TRUE(parent->IsDestroying());
    // Destroy was called between frames, so the objects live until the end of this step. The child
    // goes with its parent, and its hooks run as OnDisable, then OnDestroy.
    world.Step(0.01f);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Child.OnDisable", "Child.OnDestroy"}))
        << "a destroyed object takes no more Update";
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(Lifecycle, DelayedDestroyAndComponentDestroy) {
    GameObject* o = world.CreateObject("D");
    Probe* p = o->AddComponent<Probe>();
    Ref<Probe> pref(p);
    world.Destroy(p);
    // Lookups skip the component as soon as Destroy is called, though the Ref stays set until the
    // frame ends.
    EXPECT_EQ(o->GetComponent<Probe>(), nullptr) << "a component being removed is not found";
    world.Step(0.01f);
    EXPECT_FALSE(pref);
    Ref<GameObject> oref(o);
    world.Destroy(o, 0.5f);
    // Checked on both sides of the 0.5 s delay: still there at 0.45 s, gone by 0.55 s.
    world.RunSeconds(0.45);
    EXPECT_TRUE(oref);
    world.RunSeconds(0.1);
    EXPECT_FALSE(oref);
}

TEST_F(Lifecycle, DisablingAComponentStopsItsUpdateButNotItsObject) {
    GameObject* o = world.CreateObject("E");
    Probe* p = o->AddComponent<Probe>();
    world.Step(0.01f);
    Journal().clear();
    p->SetEnabled(false);
    world.Step(0.01f);
    // This step completes a fixed step as well, so the list shows that neither FixedUpdate nor
    // Update reaches a disabled component.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"E.OnDisable"}));
    EXPECT_TRUE(o->ActiveInHierarchy());
}

TEST_F(Lifecycle, FindSeesOnlyShownObjects) {
    GameObject* card = world.CreateObject("FloorImage");
    GameObject* extras = world.CreateObject("Extras", card);
    GameObject* tagged = world.CreateObject("Mark");
    tagged->tag = "Player";
    EXPECT_EQ(world.Find("FloorImage"), card);
    // A slash walks from parent to child, while a bare name also finds a nested object, as the
    // next check shows.
    EXPECT_EQ(world.Find("FloorImage/Extras"), extras);
    EXPECT_EQ(world.Find("Extras"), extras);
    EXPECT_EQ(world.FindWithTag("Player"), tagged);
    extras->SetActive(false);
    EXPECT_EQ(world.Find("FloorImage/Extras"), nullptr);
    EXPECT_EQ(card->FindChild("Extras"), extras) << "a child lookup finds hidden children";
    card->SetActive(false);
    EXPECT_EQ(world.Find("FloorImage"), nullptr);
    tagged->SetActive(false);
    EXPECT_TRUE(world.FindGameObjectsWithTag("Player").empty());
}

TEST_F(Lifecycle, ComponentLookups) {
    GameObject* root = world.CreateObject("Root");
    GameObject* a = world.CreateObject("A", root);
    GameObject* b = world.CreateObject("B", a);
    Probe* p1 = b->AddComponent<Probe>();
    Probe* p2 = b->AddComponent<Probe>();
    EXPECT_EQ(b->GetComponent<Probe>(), p1);
    EXPECT_EQ(b->GetComponents<Probe>().size(), 2u);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), p1);
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(), (std::vector<Probe*>{p1, p2}));
    EXPECT_EQ(b->GetComponentInParent<Probe>(), p1);
    a->SetActive(false);
    // The Probes' object is still active itself, but its parent A is hidden, so the default search
    // passes it by. Passing true includes hidden objects.
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(true), p1);
}

TEST_F(Lifecycle, TransformsFollowTheirParent) {
    GameObject* parent = world.CreateObject("Parent");
    parent->SetPosition({10, 20});
    GameObject* child = world.CreateObject("Child", parent);
    child->SetLocalPosition({1, 2});
    EXPECT_EQ(child->Position(), Vec3(11, 22));
    parent->SetLocalScale({2, 2, 1});
    // The parent's scale stretches the child's offset: 10 + 2 * 1 = 12 and 20 + 2 * 2 = 24.
    EXPECT_EQ(child->Position(), Vec3(12, 24));
    EXPECT_EQ(child->LossyScale(), Vec3(2, 2, 1));
    child->SetPosition({0, 0});
    // Setting a world position solves for the local one: (0 - 10) / 2 = -5 and (0 - 20) / 2 = -10.
    EXPECT_EQ(child->LocalPosition(), Vec3(-5, -10));
    parent->SetLocalScale({1, 1, 1});
    parent->SetRotationZ(90);
    child->SetLocalPosition({1, 0});
    // A quarter turn takes the offset (1, 0) to (0, 1), giving (10, 21). The sine and cosine
    // aren't exact, hence the tolerance.
    EXPECT_NEAR(child->Position().x, 10, 1e-5);
    EXPECT_NEAR(child->Position().y, 21, 1e-5);
    // Re-parenting keeps the world position.
    GameObject* other = world.CreateObject("Other");
    child->SetParent(other);
    EXPECT_NEAR(child->Position().y, 21, 1e-5);
    EXPECT_EQ(other->Children().size(), 1u);
    EXPECT_TRUE(parent->Children().empty());
}

TEST_F(Lifecycle, AnExceptionInAHookIsLoggedNotThrown) {
    struct Throws : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    world.CreateObject("T")->AddComponent<Throws>();
    LogCapture log;
    // The world keeps stepping after the failure, and the log names the hook, the object and the
    // exception's text.
    EXPECT_NO_THROW(world.StepFrames(2));
    EXPECT_TRUE(log.Contains("Update of T failed: boom"));
}

TEST_F(Lifecycle, FixedStepsFollowGameTime) {
    struct Counter : Component {
        int fixed = 0, frames = 0;
        void FixedUpdate() override { ++fixed; }
        void Update() override { ++frames; }
    };
    auto* c = world.CreateObject("C")->AddComponent<Counter>();
    world.RunSeconds(1.0);
    EXPECT_EQ(c->frames, 60);
    // One second of game time holds 1 / 0.02 = 50 fixed steps.
    EXPECT_EQ(c->fixed, 50);
    world.time.timeScale = 0.2f;
    world.RunSeconds(1.0);
    // At a scale of 0.2 the second run adds 0.2 s of game time, so 10 more fixed steps make 60,
    // and the clock reads 1.2 s.
    EXPECT_EQ(c->fixed, 60) << "a slowed clock takes fewer fixed steps";
    EXPECT_NEAR(world.time.time, 1.2, 1e-4);
}

}  // namespace
