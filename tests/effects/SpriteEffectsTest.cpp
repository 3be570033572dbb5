#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/BlinkOutline.h"
#include "effects/Floating.h"
#include "effects/Glowing.h"
#include "effects/Rotating.h"
#include "effects/StaticOverlay.h"
#include "engine/GameObject.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "engine/backend/null/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "support/GameAssets.h"

using namespace engine;
using namespace game;

namespace {

class SpriteEffects : public ::testing::Test {
protected:
    World world{testing_support::GameAssets()};
};

// Frames run with one second each, so the game time and the interval line up plainly.
TEST_F(SpriteEffects, ALateFloatTakesAStepEveryFrameUntilItCatchesUp) {
    world.frameTime = 1.0f;
    world.RunSeconds(10);
    ASSERT_NEAR(world.time.time, 10, 1e-6);
    world.frameTime = 1.0f / 60;
    auto* f = world.CreateObject("Drifter")->AddComponent<Floating>();
    std::vector<float> xs;
    for (int i = 0; i < 10; ++i) {
        world.StepFrames(1);
        xs.push_back(f->gameObject().Position().x);
    }
    // Ten frames, ten steps: Up moves +x by 0.1 a step, and the tenth turns it.
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(xs[static_cast<std::size_t>(i)], 0.1f * static_cast<float>(i + 1), 1e-4f) << i;
    EXPECT_EQ(f->nextTime, 10);
    EXPECT_EQ(f->currentDirection, Floating::Direction::Left);
    // The step due at 10 s comes next, and from there one a second.
    world.StepFrames(1);
    EXPECT_EQ(f->nextTime, 11);
    world.RunSeconds(1.9);  // to 12.08 s: the steps at 11 and 12 s
    EXPECT_EQ(f->nextTime, 13);
    world.RunSeconds(1);
    EXPECT_EQ(f->nextTime, 14);
}

TEST_F(SpriteEffects, AFloatGoesRoundASquare) {
    auto* f = world.CreateObject("Drifter")->AddComponent<Floating>();
    f->IntervalTime = 0;  // a step every frame
    const Vec3 start = f->gameObject().Position();
    struct Leg {
        Floating::Direction dir;
        float dx, dy;
    };
    const Leg legs[] = {{Floating::Direction::Up, 1, 0},
                        {Floating::Direction::Left, 0, 1},
                        {Floating::Direction::Down, -1, 0},
                        {Floating::Direction::Right, 0, -1}};
    for (const Leg& leg : legs) {
        EXPECT_EQ(f->currentDirection, leg.dir);
        const Vec3 at = f->gameObject().Position();
        world.StepFrames(10);  // ten float additions of 0.1 already exceed 1
        EXPECT_NEAR(f->gameObject().Position().x - at.x, leg.dx, 1e-3f);
        EXPECT_NEAR(f->gameObject().Position().y - at.y, leg.dy, 1e-3f);
    }
    EXPECT_EQ(f->currentDirection, Floating::Direction::Up);
    EXPECT_NEAR(f->gameObject().Position().x, start.x, 1e-3f) << "back where it began";
    EXPECT_NEAR(f->gameObject().Position().y, start.y, 1e-3f);
}

TEST_F(SpriteEffects, AFloatingUiElementMovesItsAnchoredPosition) {
    GameObject* o = world.CreateObject("Card");
    auto* rt = o->AddComponent<RectTransform>();
    auto* f = o->AddComponent<FloatingUI>();
    f->FloatIncrement = 2;
    f->FloatDistance = 10;
    world.StepFrames(2);
    EXPECT_EQ(rt->anchoredPosition.x, 2);
    EXPECT_EQ(o->Position().x, 0) << "its transform plays no part in its layout";
}

TEST_F(SpriteEffects, AGlowTurnsJustPastItsBoundsBothWays) {
    GameObject* o = world.CreateObject("Glow");
    auto* outline = o->AddComponent<Outline>();
    outline->effectDistance = {0, 0};
    auto* g = o->AddComponent<Glowing>();
    g->IntervalTime = 0;
    g->MaxDistance = 1;
    world.StepFrames(1);
    float highest = -100, lowest = 100;
    std::vector<bool> turns;
    bool was = g->isIncreasing;
    for (int i = 0; i < 60; ++i) {
        world.StepFrames(1);
        highest = std::max(highest, outline->effectDistance.x);
        lowest = std::min(lowest, outline->effectDistance.x);
        if (g->isIncreasing != was) turns.push_back(g->isIncreasing);
        was = g->isIncreasing;
        EXPECT_EQ(outline->effectDistance.x, outline->effectDistance.y);
    }
    // The step that passes the bound is kept: past it, by less than a step (float sums land
    // a hair either side of each tenth).
    EXPECT_GT(highest, 1);
    EXPECT_LT(highest, 1.1f + 1e-3f);
    EXPECT_LT(lowest, -1);
    EXPECT_GT(lowest, -1.1f - 1e-3f);
    EXPECT_GE(turns.size(), 2u);
    EXPECT_FALSE(turns[0]) << "up first, then down";
}

TEST_F(SpriteEffects, ARotationTicksOncePerInterval) {
    auto* r = world.CreateObject("Fan")->AddComponent<Rotating>();
    world.StepFrames(1);
    const float first = r->gameObject().LocalRotationZ();
    EXPECT_NEAR(first, 120.0f / 60, 1e-4f) << "120 degrees times the frame's time";
    world.StepFrames(30);
    EXPECT_EQ(r->gameObject().LocalRotationZ(), first) << "nothing until the next second";
    world.StepFrames(30);
    EXPECT_NEAR(r->gameObject().LocalRotationZ(), 2 * first, 1e-4f);
}

class Blinking : public SpriteEffects {
protected:
    void SetUp() override {
        GameObject* o = world.CreateObject("Button");
        outline = o->AddComponent<Outline>();
        blink = o->AddComponent<BlinkOutline>();
        world.StepFrames(1);
    }
    // Counts the frames in which the outline is off.
    int OffFrames(int frames) {
        int off = 0;
        for (int i = 0; i < frames; ++i) {
            world.StepFrames(1);
            if (!outline->Enabled()) ++off;
        }
        return off;
    }
    Outline* outline = nullptr;
    BlinkOutline* blink = nullptr;
};

TEST_F(Blinking, NeverAtZeroAndEveryFrameAtAThousand) {
    blink->ChanceOfBlink = 0;
    EXPECT_EQ(OffFrames(600), 0);
    // At 1000 a flicker starts every frame and each flips back 0.1 s (six frames) later, so
    // the outline changes every frame it has a flicker to start or end.
    blink->ChanceOfBlink = 1000;
    std::vector<bool> states;
    for (int i = 0; i < 24; ++i) {
        world.StepFrames(1);
        states.push_back(outline->Enabled());
    }
    int changes = 0;
    for (std::size_t i = 1; i < states.size(); ++i) changes += states[i] != states[i - 1];
    EXPECT_GT(changes, 0);
    blink->ChanceOfBlink = 0;
    world.RunSeconds(0.2);
    EXPECT_TRUE(outline->Enabled()) << "once the flickers end, every flip has been flipped back";
}

TEST_F(Blinking, HiddenMidFlickerTheOutlineIsPutBack) {
    blink->ChanceOfBlink = 1000;
    world.StepFrames(1);
    blink->ChanceOfBlink = 0;
    ASSERT_FALSE(outline->Enabled());
    blink->gameObject().SetActive(false);
    blink->gameObject().SetActive(true);
    world.RunSeconds(0.3);
    EXPECT_TRUE(outline->Enabled());
}

TEST_F(SpriteEffects, TheStaticOverlayHasEverySpriteMadeReadyOnceAtItsStartOrAfterItsFirstFrame) {
    // The start screen's waits a frame: its first frame shows no sprite, and is out sooner.
    struct Case {
        bool afterFirstFrame;
        std::uint64_t framesBefore;
    };
    for (const Case c : {Case{false, 5}, Case{true, 6}}) {
        SCOPED_TRACE(c.afterFirstFrame);
        World w{testing_support::GameAssets()};
        auto* render = RenderSystem::Of(w);
        auto* recorder = dynamic_cast<NullRenderBackend*>(&render->Backend());
        ASSERT_NE(recorder, nullptr);
        std::vector<Json> events;
        trace::ScopedSink sink([&](std::string_view e, const Json& f) {
            if (e == "render_prepared") events.push_back(f);
        });
        w.StepFrames(5);
        w.CreateObject("StaticOverlay")->AddComponent<StaticOverlay>()->AfterFirstFrame =
            c.afterFirstFrame;
        w.StepFrames(3);
        EXPECT_EQ(recorder->Prepares(), 1) << "once";
        EXPECT_EQ(recorder->FramesBeforePrepare(), c.framesBefore);
        EXPECT_EQ(recorder->PreparedSprites(), SpriteLibrary::Of(w.GetAssets())->Count());
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["sprites"], SpriteLibrary::Of(w.GetAssets())->Count());
    }
}

}  // namespace
