// Animation events: named operations called on the object's components as a state plays.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/animation/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "support/Probe.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::Probe;

namespace {

// Counts the "Tick" and "Tock" events of the blinker controller.
class EventTally : public Component {
public:
    int ticks = 0;
    int tocks = 0;
    void Tick() { ++ticks; }
    void Tock() { ++tocks; }
};

// Operations are called through a component's registered type, so components here are added
// by type rather than from code alone.
const ComponentType& TallyType() {
    static const ComponentType& type = []() -> const ComponentType& {
        ComponentRegistry::Get()
            .Register<EventTally>("AnimationEventTally")
            .Op("Tick", &EventTally::Tick)
            .Op("Tock", &EventTally::Tock);
        return *ComponentRegistry::Get().Find("AnimationEventTally");
    }();
    return type;
}

Probe* AddProbe(GameObject* o) {
    return static_cast<Probe*>(o->AddComponent(*ComponentRegistry::Get().Find("Probe")));
}

// How many of the points first, first + length, ... lie at or before t.
int PointsBy(double t, double first, double length) {
    return t < first ? 0 : static_cast<int>(std::floor((t - first) / length)) + 1;
}

class LoopingEvents : public ::testing::TestWithParam<float> {};

TEST_P(LoopingEvents, FireOncePerPass) {
    // Blink loops over 0.35 s: "Tock" at 0, "Tick" at 0.1, "Nobody" (which no component has) at
    // 0.2. None of the frame times divides 0.35.
    const float dt = GetParam();
    constexpr double LENGTH = 0.35;
    constexpr double SLACK = 1e-5;  // a point this near the frame's end may fall either side
    World world(testing_support::EngineTestAssets());
    GameObject* o = world.CreateObject("Blinker");
    auto* tally = static_cast<EventTally*>(o->AddComponent(TallyType()));
    o->AddComponent<Animator>()->SetController("blinker");
    LogCapture log;
    double t = 0;
    int ticks = 0, tocks = 0;
    while (t < 5) {
        world.Step(dt);
        t += dt;
        EXPECT_GE(tally->ticks, PointsBy(t - SLACK, 0.1, LENGTH)) << "at " << t;
        EXPECT_LE(tally->ticks, PointsBy(t + SLACK, 0.1, LENGTH)) << "at " << t;
        EXPECT_GE(tally->tocks, PointsBy(t - SLACK, 0, LENGTH)) << "at " << t;
        EXPECT_LE(tally->tocks, PointsBy(t + SLACK, 0, LENGTH)) << "at " << t;
        EXPECT_LE(tally->ticks - ticks, 1);
        EXPECT_LE(tally->tocks - tocks, 1);
        ticks = tally->ticks;
        tocks = tally->tocks;
    }
    EXPECT_GE(tally->ticks, 14);
    int missing = 0;
    for (const auto& line : log.Lines())
        missing += line.find("event Nobody of state Blink") != std::string::npos;
    EXPECT_EQ(missing, 1) << "an operation no component has is logged once";
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, LoopingEvents,
                         ::testing::Values(1.0f / 60.0f, 0.04f, 0.13f, 0.3f));

TEST(AnimatorEvents, StateLeftBeforeItsEventFiresNothing) {
    World world(testing_support::EngineTestAssets());
    GameObject* tv = world.CreateObject("TV");
    Probe* probe = AddProbe(tv);
    auto* a = tv->AddComponent<Animator>();
    a->SetController("tv");
    a->SetBool("isOn", true);
    world.Step(0.01f);
    ASSERT_EQ(a->CurrentStateName(), "TurningOn");
    world.Step(0.1f);
    world.Step(0.1f);
    a->SetBool("isOn", false);  // turned off at 0.2 s; the event waits at 0.3 s
    world.Step(0.02f);
    EXPECT_EQ(a->CurrentStateName(), "Off");
    world.RunSeconds(1);
    EXPECT_EQ(probe->pokes, 0);

    a->SetBool("isOn", true);
    world.RunSeconds(2);
    EXPECT_EQ(a->CurrentStateName(), "On");
    EXPECT_EQ(probe->pokes, 1) << "once, though the state's time ran on past it";
}

TEST(AnimatorEvents, EveryComponentWithTheOperationGetsIt) {
    World world(testing_support::EngineTestAssets());
    GameObject* tv = world.CreateObject("TV");
    Probe* first = AddProbe(tv);
    tv->AddComponent<SpriteRenderer>();
    Probe* second = AddProbe(tv);
    auto* a = tv->AddComponent<Animator>();
    a->SetController("tv");
    a->SetBool("isOn", true);
    LogCapture log;
    world.RunSeconds(1);
    EXPECT_EQ(first->pokes, 1);
    EXPECT_EQ(second->pokes, 1);
    EXPECT_FALSE(log.Contains("reached no component")) << "both probes have the operation";
}

TEST(AnimatorEvents, AnimatorFromATemplate) {
    // AnimatedTv: a Probe and an Animator playing "tv" at speed 2, from data.
    World world(testing_support::EngineTestAssets());
    GameObject* tv = world.Instantiate("AnimatedTv");
    ASSERT_NE(tv, nullptr);
    auto* a = tv->GetComponent<Animator>();
    EXPECT_EQ(a->controller.name, "tv");
    EXPECT_FLOAT_EQ(a->speed, 2);
    auto* renderer = tv->AddComponent<SpriteRenderer>();  // added after the animator started
    a->SetBool("isOn", true);
    world.Step(0.01f);
    EXPECT_EQ(renderer->sprite, "tv_on_0") << "the frame shows once there is a renderer";
    world.Step(0.16f);  // 0.32 s of the state's time at speed 2
    EXPECT_EQ(a->CurrentStateName(), "On");
    EXPECT_EQ(tv->GetComponent<Probe>()->pokes, 1);
}

}  // namespace
