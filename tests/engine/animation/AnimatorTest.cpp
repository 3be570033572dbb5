// Transitions, parameters and state queries of the Animator, driven frame by frame.
#include <gtest/gtest.h>

#include <functional>

#include "engine/Log.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Drives animators one frame at a time and reads back their state name, normalized time and
// sprite. A test makes an object through Make, changes parameters, steps the world and checks
// where the animator went. Parameter setters only store a value, which transitions act on in the
// next step, while Play and SetController take effect at once. The controllers come from the
// engine's test assets, so the times and state names expected here depend on that data. Several
// animators may share one world, and a step moves them together.
class AnimatorFrames : public ::testing::Test {
protected:
    World world{testing_support::EngineTestAssets()};

    // An object with a SpriteRenderer and an Animator playing `controller`.
    Animator* Make(const std::string& controller) {
        GameObject* o = world.CreateObject(controller);
        // The renderer goes on before the controller is set, so that the entry state's frame has a
        // sprite to land in without waiting for a step.
        o->AddComponent<SpriteRenderer>();
        auto* a = o->AddComponent<Animator>();
        a->SetController(controller);
        return a;
    }
    static const std::string& Sprite(const Animator* a) {
        // The renderer is dereferenced unchecked, so this is for objects built by Make or
        // otherwise given a SpriteRenderer.
        return a->gameObject().GetComponent<SpriteRenderer>()->sprite;
    }
};

TEST_F(AnimatorFrames, StartsInItsEntryStateAtCreationAndStepsFromTheNextFrame) {
    Animator* a = Make("tv");
    EXPECT_EQ(a->CurrentStateName(), "Off");
    EXPECT_TRUE(a->IsInState("Off"));
    EXPECT_FALSE(a->IsInState("On"));
    EXPECT_EQ(Sprite(a), "tv_off") << "the entry state's frame shows before the first step";
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 0);
    world.Step(0.25f);
    // A quarter of a second reads as 0.25 of the state, so Off counts as one second long for this
    // check.
    EXPECT_NEAR(a->NormalizedTime(), 0.25f, 1e-6);
}

TEST_F(AnimatorFrames, BoolTurnsTheTelevisionOnAndOff) {
    Animator* a = Make("tv");
    world.Step(0.01f);
    a->SetBool("isOn", true);
    EXPECT_TRUE(a->GetBool("isOn"));
    EXPECT_TRUE(a->IsInState("Off")) << "nothing moves until the animator's step";
    world.Step(0.01f);
    EXPECT_EQ(a->CurrentStateName(), "TurningOn");
    EXPECT_EQ(Sprite(a), "tv_on_0");
    // Half a second outlasts the 0.3 s of TurningOn, and the rest is spent in On.
    world.RunSeconds(0.5);
    EXPECT_EQ(a->CurrentStateName(), "On") << "the exit time took it on";
    a->SetBool("isOn", false);
    world.Step(0.01f);
    EXPECT_EQ(a->CurrentStateName(), "Off") << "from Any State";
    EXPECT_EQ(Sprite(a), "tv_off");
    // The animator writes a frame when it changes, so a sprite set by the game over a
    // one-frame state stays.
    a->gameObject().GetComponent<SpriteRenderer>()->sprite = "tv_broken";
    // A second of frames passes without a change of state; an animator that wrote its sprite each
    // frame would put tv_off back.
    world.RunSeconds(1);
    EXPECT_EQ(Sprite(a), "tv_broken");
}

TEST_F(AnimatorFrames, FramesAreShownEvenlyOverTheState) {
    Animator* a = Make("tv");
    a->SetBool("isOn", true);
    world.Step(0.01f);  // into TurningOn, 0.3 s of three frames
    struct Frame {
        float dt;
        const char* state;
        const char* sprite;
    };
    // The rows run on from one another, so their order matters. In TurningOn a frame lasts 0.1 s:
    // the running times 0.05, 0.12 and 0.22 fall in the first, second and third frame, and 0.32 is
    // past the end, which leads to On. There the sprite changes between 0.2 and 0.3 s after the
    // arrival and returns to the first frame between 0.45 and 0.55 s, as the state loops.
    for (const Frame& f :
         {Frame{0.05f, "TurningOn", "tv_on_0"}, Frame{0.07f, "TurningOn", "tv_on_1"},
          Frame{0.1f, "TurningOn", "tv_on_2"}, Frame{0.1f, "On", "tv_on_a"},
          Frame{0.2f, "On", "tv_on_a"}, Frame{0.1f, "On", "tv_on_b"}, Frame{0.15f, "On", "tv_on_b"},
          Frame{0.1f, "On", "tv_on_a"}}) {
        world.Step(f.dt);
        EXPECT_EQ(a->CurrentStateName(), f.state) << "at " << world.time.time;
        EXPECT_EQ(Sprite(a), f.sprite) << "at " << world.time.time;
    }
}

TEST_F(AnimatorFrames, TriggerIsConsumedOnlyByTheTransitionThatTakesIt) {
    Animator* a = Make("chopper");
    world.Step(0.01f);
    a->SetTrigger("chop");
    EXPECT_TRUE(a->GetTrigger("chop"));
    world.Step(0.01f);
    EXPECT_EQ(a->CurrentStateName(), "Chop");
    EXPECT_FALSE(a->GetTrigger("chop")) << "the transition consumed it";

    // Set while chopping: no transition out of Chop tests it, so it waits for the next one.
    a->SetTrigger("chop");
    // Two steps bring Chop to 0.2 s, still short of its end, so the trigger can be seen waiting.
    world.Step(0.1f);
    world.Step(0.1f);
    EXPECT_EQ(a->CurrentStateName(), "Chop");
    EXPECT_TRUE(a->GetTrigger("chop"));
    world.Step(0.1f);  // Chop ends: back to Idle, where the waiting trigger sends it straight back
    EXPECT_EQ(a->CurrentStateName(), "Chop");
    // The name alone could mean that Chop had not ended yet. Time zero shows that it was left and
    // entered again within one step.
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 0);
    EXPECT_FALSE(a->GetTrigger("chop"));

    a->SetTrigger("chop");
    // The trigger is taken back before a step could see it, so no transition gets to use it.
    a->ResetTrigger("chop");
    EXPECT_FALSE(a->GetTrigger("chop"));
    // This is long enough for the Chop in progress to end and for Idle to take over.
    world.RunSeconds(0.5);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_EQ(Sprite(a), "idle");
}

TEST_F(AnimatorFrames, IntAndFloatConditions) {
    Animator* a = Make("gauge");
    struct Change {
        const char* what;
        int level;
        float heat;
        const char* state;
    };
    // Each row starts from the state the row before it left, so rows cannot be reordered freely.
    // At level 5 and heat 0.8 the animator is in Mid, where level 5 alone led to Exact earlier,
    // yet the heat condition from Any State is taken first and gives Hot. With heat back at 0.5
    // neither float condition holds, so Hot stays until heat falls to 0.2.
    for (const Change& c :
         {Change{"start", 0, 0.5f, "Low"}, Change{"2 is not greater than 2", 2, 0.5f, "Low"},
          Change{"greater", 3, 0.5f, "Mid"}, Change{"equals", 5, 0.5f, "Exact"},
          Change{"notEqual", 4, 0.5f, "Mid"}, Change{"less", 1, 0.5f, "Low"},
          Change{"first written wins", 11, 0.5f, "Mid"},
          Change{"Any State before the state's own", 5, 0.8f, "Hot"},
          Change{"neither greater nor less", 5, 0.5f, "Hot"},
          Change{"float less", 0, 0.2f, "Low"}}) {
        // Both parameters are set before the step, so the transitions see the new pair together
        // and not a mix of two rows.
        a->SetInteger("level", c.level);
        a->SetFloat("heat", c.heat);
        world.Step(0.02f);
        EXPECT_EQ(a->CurrentStateName(), c.state) << c.what;
        EXPECT_EQ(a->GetInteger("level"), c.level);
        EXPECT_FLOAT_EQ(a->GetFloat("heat"), c.heat);
    }
}

TEST_F(AnimatorFrames, AnyStateDoesNotReenterItsTargetUnlessAllowed) {
    Animator* a = Make("gauge");
    a->SetFloat("heat", 0.9f);
    world.Step(0.1f);
    ASSERT_EQ(a->CurrentStateName(), "Hot");
    world.Step(0.1f);
    world.Step(0.1f);
    // The first step enters Hot at time 0 and the next two add 0.1 each. Entering it anew while
    // heat is high would hold the time at 0.
    EXPECT_NEAR(a->NormalizedTime(), 0.2f, 1e-5) << "Hot kept running while heat stayed high";

    Animator* e = Make("exits");
    e->SetTrigger("hurt");
    world.Step(0.1f);
    ASSERT_EQ(e->CurrentStateName(), "Hurt");
    world.Step(0.5f);
    // The first step consumed the trigger, so this one lets Hurt run on. Without the second
    // trigger below, the time would go to 0.6 and not back to 0.
    EXPECT_NEAR(e->NormalizedTime(), 0.5f, 1e-5);
    e->SetTrigger("hurt");
    world.Step(0.1f);
    EXPECT_EQ(e->CurrentStateName(), "Hurt");
    EXPECT_FLOAT_EQ(e->NormalizedTime(), 0) << "canTransitionToSelf: entered again";
    EXPECT_FALSE(e->GetTrigger("hurt"));
}

// Steps `dt` frames until the animator is in `state`; the animator's own time when it got there.
double SecondsUntil(World& world, Animator* a, const char* state, float dt, double& clock) {
    // The limit of 1000 steps keeps a state that is not reached from hanging the test; the clock
    // then comes back far too large and the caller's comparison fails.
    for (int i = 0; i < 1000 && !a->IsInState(state); ++i) {
        world.Step(dt);
        // The clock belongs to the caller and carries on over several calls, so it must be set by
        // hand to cover steps made outside this function.
        clock += dt;
    }
    return clock;
}

TEST_F(AnimatorFrames, ExitTimes) {
    constexpr float DT = 0.03f;
    // Spin loops over 0.4 s; "stop" lets it go to Rest at the end of a pass, not at once.
    Animator* a = Make("exits");
    world.Step(DT);
    world.Step(DT);
    double clock = 2 * DT;
    a->SetBool("stop", true);
    // Setting "go" early leaves the exit time as the one thing that holds Rest back later on.
    a->SetBool("go", true);
    // Thirteen frames make 0.39 s and fourteen make 0.42 s. The tolerance is far below a frame, so
    // the exact frame is checked.
    EXPECT_NEAR(SecondsUntil(world, a, "Rest", DT, clock), 0.42, 1e-4)
        << "the first frame at or past 0.4";
    // Rest does not loop: an exit time of 2 waits a second length after it ends.
    const double restAt = clock;
    EXPECT_NEAR(SecondsUntil(world, a, "Done", DT, clock) - restAt, 0.42, 1e-4);

    // In a loop, an exit time below 1 comes once a pass; set after it, the next pass takes it.
    Animator* b = Make("exits");
    for (int i = 0; i < 9; ++i) world.Step(DT);  // 0.27, past 0.2 of the first pass
    clock = 9 * DT;
    b->SetBool("half", true);
    // The exit point at 0.2 s has gone by when "half" is set at 0.27 s. It comes round again one
    // pass of 0.4 s later, at 0.6 s, which is frame 20.
    EXPECT_NEAR(SecondsUntil(world, b, "Half", DT, clock), 0.6, 1e-4);

    // A state that does not loop waits at its end: the exit stays open for a late condition.
    Animator* c = Make("exits");
    c->SetBool("stop", true);
    clock = 0;
    // The returned time is not needed here; the call just brings the animator to Rest.
    SecondsUntil(world, c, "Rest", DT, clock);
    world.RunSeconds(1);
    EXPECT_EQ(c->CurrentStateName(), "Rest");
    c->SetBool("go", true);
    world.Step(DT);
    EXPECT_EQ(c->CurrentStateName(), "Done");
}

TEST_F(AnimatorFrames, PlayJumpsNowAndStartsTheStateOver) {
    Animator* a = Make("tv");
    world.Step(0.1f);
    a->Play("On");
    EXPECT_EQ(a->CurrentStateName(), "On");
    EXPECT_EQ(Sprite(a), "tv_on_a");
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 0);
    world.Step(0.1f);
    // isOn is still false, so Any State takes it straight back.
    EXPECT_EQ(a->CurrentStateName(), "Off");
}

TEST_F(AnimatorFrames, HiddenAnimatorStandsStillAndCarriesOnWhenShown) {
    Animator* a = Make("tv");
    auto* system = world.GetSystem<AnimatorSystem>();
    a->Play("On");
    // Without this the next step would take On back to Off through Any State.
    a->SetBool("isOn", true);
    world.Step(0.1f);
    EXPECT_EQ(system->Count(), 1u);
    const float before = a->NormalizedTime();
    a->gameObject().SetActive(false);
    EXPECT_EQ(system->Count(), 0u);
    // The condition for leaving On holds from here, so staying in On shows that transitions are
    // not tested while hidden.
    a->SetBool("isOn", false);  // parameters may change while it is hidden
    world.RunSeconds(2);
    EXPECT_EQ(a->CurrentStateName(), "On");
    EXPECT_FLOAT_EQ(a->NormalizedTime(), before);
    a->gameObject().SetActive(true);
    EXPECT_EQ(a->CurrentStateName(), "On") << "kept, not started over";
    world.Step(0.01f);
    // The change made while hidden is acted on by the first step after showing.
    EXPECT_EQ(a->CurrentStateName(), "Off");

    a->SetEnabled(false);
    // Play still jumps while the animator is disabled. As isOn is false, a step that reached it
    // would lead to Off.
    a->Play("On");
    world.Step(0.1f);
    EXPECT_EQ(a->CurrentStateName(), "On") << "a disabled animator stands still too";
}

TEST_F(AnimatorFrames, SpeedScalesTime) {
    Animator* a = Make("exits");
    a->speed = 0.5f;
    world.Step(0.2f);
    // At half speed 0.2 s counts as 0.1 s, a quarter of the 0.4 s pass.
    EXPECT_NEAR(a->NormalizedTime(), 0.25f, 1e-6);
    a->speed = 0;
    world.Step(0.2f);
    EXPECT_NEAR(a->NormalizedTime(), 0.25f, 1e-6);
    world.time.timeScale = 0;
    // Speed is back at 1, so the time scale is what holds the animation now.
    a->speed = 1;
    world.Step(0.2f);
    EXPECT_NEAR(a->NormalizedTime(), 0.25f, 1e-6) << "a paused game pauses its animations";
}

TEST_F(AnimatorFrames, CircleOfInstantTransitionsDoesNotHang) {
    Animator* a = Make("cycle");
    LogCapture log;
    a->SetBool("spin", true);
    // Several frames run into the same circle, which is what makes the count of one log line below
    // mean something.
    for (int i = 0; i < 5; ++i) world.Step(0.02f);
    EXPECT_TRUE(a->IsInState("A") || a->IsInState("B"));
    int lines = 0;
    for (const auto& l : log.Lines()) lines += l.find("lead in a circle") != std::string::npos;
    EXPECT_EQ(lines, 1) << "said once";
    a->SetBool("spin", false);
    world.Step(0.02f);
    // The animator still answers to its parameters after a circle was cut short.
    EXPECT_EQ(a->CurrentStateName(), "A");
}

TEST_F(AnimatorFrames, MisuseLogsOnceAndReturnsNeutralValues) {
    Animator* a = Make("tv");
    struct Misuse {
        std::function<void()> call;
        const char* logged;
    };
    const std::vector<Misuse> cases{
        {[&] { a->SetBool("isOff", true); }, "has no parameter \"isOff\"; SetBool did nothing"},
        {[&] { EXPECT_EQ(a->GetInteger("isOn"), 0); },
         "parameter \"isOn\" of tv is of type bool, not int; GetInteger did nothing"},
        {[&] { a->SetTrigger("isOn"); }, "SetTrigger did nothing"},
        {[&] { EXPECT_FLOAT_EQ(a->GetFloat("volume"), 0); }, "has no parameter \"volume\""},
        {[&] { a->Play("Broken"); }, "has no state \"Broken\"; Play did nothing"},
    };
    // A new capture per case starts the count at zero. The call is made twice, so a single line
    // shows that the repeat was kept quiet.
    for (const Misuse& m : cases) {
        LogCapture log;
        m.call();
        m.call();
        ASSERT_EQ(log.Lines().size(), 1u) << m.logged;
        EXPECT_NE(log.Lines()[0].find(m.logged), std::string::npos) << log.Lines()[0];
    }
    // Neither the failed Play nor the calls on wrong parameters left a trace in the animator.
    EXPECT_EQ(a->CurrentStateName(), "Off");
    EXPECT_FALSE(a->GetBool("isOn"));

    LogCapture log;
    Animator* none = world.CreateObject("Plain")->AddComponent<Animator>();
    EXPECT_FALSE(none->GetBool("isOn"));
    EXPECT_EQ(none->CurrentStateName(), "");
    EXPECT_FLOAT_EQ(none->NormalizedTime(), 0);
    none->SetController("radio");
    world.Step(0.02f);
    EXPECT_TRUE(log.Contains("with no controller"));
    EXPECT_TRUE(log.Contains("no animator controller \"radio\""));
    EXPECT_EQ(none->Controller(), nullptr);
}

}  // namespace
