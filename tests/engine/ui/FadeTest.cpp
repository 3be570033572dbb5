/*
 * Checks how CrossFadeAlpha moves a graphic's display alpha over time. A table of fades runs an
 * Image or a Text for a known number of frames and checks the start, the middle, the exact arrival
 * and what the Ui pass then draws. The rule tests cover a routine waiting on the alpha, a fade
 * replaced while it runs, a hidden text and a fade without duration. Time moves through
 * StepFrames, so arrival can be counted in whole frames.
 */
#include <gtest/gtest.h>

#include "../render/DrawList.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// A component that waits, as the game does, for a text to reach an alpha exactly.
class Waiter : public Component {
public:
    Graphic* watched = nullptr;
    float target = 0;
    int resumedAtFrame = -1;
    Routine Wait() {
        // The comparison has no tolerance, so a fade that stopped just short of the target would
        // leave this routine suspended and resumedAtFrame at -1.
        co_await WaitUntil([this] { return watched->DisplayAlpha() == target; });
        resumedAtFrame = static_cast<int>(GetWorld().time.frameCount);
    }
};

struct FadeCase {
    const char* what;
    bool image;  // an Image rather than a Text
    float from, to, duration;
    float timeScale;
    bool ignoreTimeScale;
    // Duration times 60, divided by the time scale unless that is ignored: 0.5 s at scale 0.5
    // takes 0.5 * 60 / 0.5 = 60 frames, but 30 in real time. At scale 0 a scaled fade makes no
    // progress.
    int framesToArrive;  // at 60 frames a second; -1: never arrives
};

class Fades : public ::testing::TestWithParam<FadeCase> {};

TEST_P(Fades, ArriveExactlyAtTheTarget) {
    const FadeCase& c = GetParam();
    World world(testing_support::EngineTestAssets());
    GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* o = world.CreateObject("Faded", canvas);
    Graphic* g = nullptr;
    if (c.image) {
        g = o->AddComponent<Image>();
    } else {
        auto* text = o->AddComponent<Text>();
        text->text = "You are not alone";
        g = text;
    }
    g->SetDisplayAlpha(c.from);
    world.time.timeScale = c.timeScale;
    g->CrossFadeAlpha(c.to, c.duration, c.ignoreTimeScale);
    EXPECT_EQ(g->DisplayAlpha(), c.from) << "a fade starts where the alpha is";

    const int frames = c.framesToArrive < 0 ? 200 : c.framesToArrive;
    // Stops one frame short, so that the single step after the loop is the one in which the fade
    // must arrive. A fade that never arrives gets 200 frames in total and must still be at its
    // start value.
    for (int f = 1; f < frames; ++f) {
        world.StepFrames(1);
        ASSERT_NE(g->DisplayAlpha(), c.to) << c.what << ": arrived early, at frame " << f;
        // For 0.2 to 0.7 over 60 frames this looks at frame 30 and expects about 0.45.
        if (f == frames / 2 && c.framesToArrive > 0) {
            EXPECT_NEAR(g->DisplayAlpha(), (c.from + c.to) / 2, 0.02) << c.what << ": half way";
        }
    }
    world.StepFrames(1);
    if (c.framesToArrive < 0) {
        EXPECT_EQ(g->DisplayAlpha(), c.from) << c.what;
        return;
    }
    EXPECT_EQ(g->DisplayAlpha(), c.to) << c.what << ": exactly, not nearly";
    EXPECT_FALSE(g->IsFading());
    // What is drawn is the colour's alpha times the display alpha.
    auto ui = render_test::Pass(world, DrawPass::Ui);
    if (c.to > 0) {
        ASSERT_EQ(ui.size(), 1u);
        EXPECT_FLOAT_EQ(ui[0].color.a, c.to);
    } else {
        EXPECT_TRUE(ui.empty()) << "faded out is not drawn";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Fades,
    ::testing::Values(FadeCase{"text out", false, 1, 0, 0.5f, 1, false, 30},
                      FadeCase{"image in", true, 0, 1, 0.5f, 1, false, 30},
                      FadeCase{"part way", false, 0.2f, 0.7f, 1, 1, false, 60},
                      FadeCase{"slowed by the time scale", false, 1, 0, 0.5f, 0.5f, false, 60},
                      FadeCase{"real time ignores the time scale", true, 1, 0, 0.5f, 0.2f, true,
                               30},
                      FadeCase{"paused game time", false, 1, 0, 0.5f, 0, false, -1},
                      FadeCase{"real time while paused", false, 0, 1, 0.5f, 0, true, 30}));

class FadeRules : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        text = world.CreateObject("Line", canvas)->AddComponent<Text>();
    }
    World world{testing_support::EngineTestAssets()};
    Text* text = nullptr;
};

TEST_F(FadeRules, AWaitingRoutineSeesTheExactTarget) {
    auto* waiter = world.CreateObject("Waiter")->AddComponent<Waiter>();
    waiter->watched = text;
    waiter->target = 0;
    waiter->StartCoroutine(waiter->Wait());
    const auto start = world.time.frameCount;
    text->CrossFadeAlpha(0, 0.25f, false);
    // 0.25 s is 15 frames; the five extra show a late resume as a wrong frame number rather than
    // as -1.
    world.StepFrames(20);
    EXPECT_EQ(waiter->resumedAtFrame, static_cast<int>(start + 15))
        << "the fade ends in the frame its time is up, before routines resume";
}

TEST_F(FadeRules, ANewFadeReplacesTheRunningOneAndHiddenTextsKeepFading) {
    text->CrossFadeAlpha(0, 1, false);
    world.StepFrames(30);
    EXPECT_NEAR(text->DisplayAlpha(), 0.5f, 0.01);
    text->CrossFadeAlpha(1, 0.5f, false);  // from 0.5 back up
    text->gameObject().SetActive(false);
    // The first fade would reach 0 in these same 30 frames, so ending at 1 shows that it was
    // dropped, not mixed in.
    world.StepFrames(30);
    EXPECT_EQ(text->DisplayAlpha(), 1);
    EXPECT_EQ(text->color.a, 1) << "the colour is left as it was written";

    text->CrossFadeAlpha(0, 0, false);
    EXPECT_EQ(text->DisplayAlpha(), 0) << "no duration sets it at once";
    text->CrossFadeAlpha(3, 0, false);
    EXPECT_EQ(text->DisplayAlpha(), 1) << "clamped to 0..1";
}

}  // namespace
