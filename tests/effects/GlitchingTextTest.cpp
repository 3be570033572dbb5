/*
 * Runs the text glitches on a UI text inside a small world and checks what shows, what is traced
 * or logged, and that all is put back. Chances are rolled in fixed steps, while each glitch is a
 * routine that changes a value, waits and restores it, so the tests advance whole frames and allow
 * for a varying number of steps in each. Make builds the text and runs its first frame; chances
 * are raised only after that. AtStart tells whether anything is still disturbed, and Started
 * collects the kinds of glitch from the trace.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "effects/GlitchingText.h"
#include "effects/GlitchingTextMeshProUGUI.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/GameAssets.h"

using namespace engine;
using game::GlitchingText;
using game::GlitchingTextMeshProUGUI;

namespace {

// Differs from BLOOD, whose red is 160 / 255, about 0.63, so a colour glitch can be told from the
// start colour.
const Color START_COLOR{0.8f, 0.1f, 0.1f, 1};

// Writes down the text in each frame that ran fixed steps, after them and before routines
// resume, which is when a swap rolled at this frame's steps shows.
class TextWatcher : public Component {
public:
    // Must be set before the next frame runs, as Update reads through it unchecked.
    Text* text = nullptr;
    std::vector<std::string> seen;
    // Raised by a fixed step and lowered by Update, so a frame with several steps still adds one
    // sample.
    bool stepped = false;
    void FixedUpdate() override { stepped = true; }
    void Update() override {
        if (stepped) seen.push_back(text->text);  // a frame may run no fixed step at all
        stepped = false;
    }
};

class Glitching : public ::testing::Test {
protected:
    // The text, colour and layout are set before the effect is added, so its start finds them in
    // place. AtStart repeats the same values; change both together.
    template <class G = GlitchingText>
    G* Make() {
        GameObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* o = world.CreateObject("WarningTitle", canvas);
        rect = o->AddComponent<RectTransform>();
        rect->anchoredPosition = {10, 20};
        rect->sizeDelta = {400, 80};
        text = o->AddComponent<Text>();
        text->text = "WARNING";
        text->fontSize = 48;
        text->color = START_COLOR;
        G* g = o->AddComponent<G>();
        world.StepFrames(1);  // its start
        return g;
    }
    // Compares exactly, so a glitch has to put back the stored value. Taking a random offset off
    // again could leave a rounding error and fail here.
    bool AtStart() const {
        return text->text == "WARNING" && text->color == START_COLOR &&
               rect->anchoredPosition == Vec2{10, 20} && rect->scale == Vec3{1, 1, 1};
    }
    // The kinds of glitch started, in order, while `frames` frames run.
    std::vector<std::string> Started(int frames) {
        std::vector<std::string> kinds;
        // Listens only until this function returns, so glitches started earlier are not counted.
        // The event's object is not looked at: with two glitching texts in the world, both are
        // counted.
        trace::ScopedSink sink([&](std::string_view e, const Json& f) {
            if (e == "glitch") kinds.push_back(f["kind"].get<std::string>());
        });
        world.StepFrames(frames);
        return kinds;
    }

    World world{testing_support::GameAssets()};
    RectTransform* rect = nullptr;
    Text* text = nullptr;
};

TEST_F(Glitching, AllChancesZeroNeverChangeAnything) {
    // The effect is left untouched, so this also checks that its chances default to zero.
    Make();
    for (int i = 0; i < 600; ++i) {
        world.StepFrames(1);
        ASSERT_TRUE(AtStart()) << "frame " << i;
    }
}

TEST_F(Glitching, EveryChanceAtAHundredStartsAllFiveInOrderAtEachFixedStep) {
    auto* g = Make();
    g->ChanceOfBlinkingText = g->ChanceOfScalingText = g->ChanceOfOffsettingText =
        g->ChanceOfChangingText = g->ChanceOfChangingColor = 100;
    const auto kinds = Started(1);
    // The number of fixed steps in the frame is worked out from the events: 5 make one step, 10
    // make two. A partial set fails the size check, as 7 gives one step and 5 is not 7, and that
    // keeps the slices below within the list.
    const int steps = static_cast<int>(kinds.size() / 5);
    ASSERT_GE(steps, 1);
    ASSERT_EQ(kinds.size(), static_cast<std::size_t>(steps * 5));
    for (int s = 0; s < steps; ++s)
        EXPECT_EQ(std::vector<std::string>(kinds.begin() + s * 5, kinds.begin() + s * 5 + 5),
                  (std::vector<std::string>{"blink", "scale", "offset", "text", "color"}));
}

TEST_F(Glitching, SwapAtAHundredShowsAPleaAtEveryStepAndTheStartTextOnceAllEnd) {
    auto* g = Make();
    g->ChanceOfChangingText = 100;
    auto* watcher = world.CreateObject("Watcher")->AddComponent<TextWatcher>();
    watcher->text = text;
    world.StepFrames(300);
    // Comparing sets demands both that nothing but a plea was sampled and that each of the three
    // came up at least once in the 300 frames.
    const std::set<std::string> shown(watcher->seen.begin() + 1, watcher->seen.end());
    EXPECT_EQ(shown, (std::set<std::string>{"help me", "find me", "save me"}))
        << "after every fixed step a plea shows";
    // No new swap can start from here, so the wait only has to outlast those already running.
    g->ChanceOfChangingText = 0;
    world.RunSeconds(0.55);
    EXPECT_EQ(text->text, "WARNING");
}

TEST_F(Glitching, TwoOverlappingBlinksEndWhenTheFirstEnds) {
    auto* g = Make();
    RoutineHandle first = g->StartCoroutine(g->BlinkText());
    world.StepFrames(3);
    RoutineHandle second = g->StartCoroutine(g->BlinkText());
    EXPECT_EQ(text->text, "");
    // Stops as soon as either blink is over, whichever it is; the other may still be waiting when
    // the text is checked.
    while (first.IsRunning() && second.IsRunning()) {
        EXPECT_EQ(text->text, "") << "blank while both run";
        world.StepFrames(1);
    }
    EXPECT_EQ(text->text, "WARNING") << "back as soon as one of them ends";
    // Lets the remaining blink end too. The second one began while the text was blank, so had it
    // saved what it found then, it would now put back an empty text.
    world.RunSeconds(0.6);
    EXPECT_EQ(text->text, "WARNING");
}

TEST_F(Glitching, EachDisturbanceChangesItsOwnValueAndPutsItBack) {
    auto* g = Make();
    // Holding each routine as a member pointer lets one loop take all three through the same
    // start, change and restore.
    struct Case {
        const char* kind;
        Routine (GlitchingText::*start)();
    };
    for (Case c :
         {Case{"color", &GlitchingText::ChangeColor}, Case{"scale", &GlitchingText::ScaleText},
          Case{"offset", &GlitchingText::OffsetText}}) {
        // StartCoroutine runs the routine up to its first wait before it returns, so the change is
        // visible with no frame in between.
        RoutineHandle h = g->StartCoroutine((g->*c.start)());
        EXPECT_FALSE(AtStart()) << c.kind;
        if (std::string(c.kind) == "color") {
            EXPECT_EQ(text->color, GlitchingText::BLOOD);
            EXPECT_EQ(GlitchingText::BLOOD.r, 160.0f / 255);
            EXPECT_EQ(GlitchingText::BLOOD.g, 13.0f / 255);
        }
        if (std::string(c.kind) == "offset") {
            // Up to 5 either way from the start position (10, 20): x from 5 to 15 and y from 15 to
            // 25.
            EXPECT_LE(std::abs(rect->anchoredPosition.x - 10), 5);
            EXPECT_LE(std::abs(rect->anchoredPosition.y - 20), 5);
        }
        if (std::string(c.kind) == "scale") {
            // The bound is on the size only, so a negative, mirrored scale passes as well.
            EXPECT_LE(std::abs(rect->scale.x), 2);
            EXPECT_LE(std::abs(rect->scale.z), 2);
        }
        while (h.IsRunning()) world.StepFrames(1);
        EXPECT_TRUE(AtStart()) << c.kind;
    }
}

TEST_F(Glitching, HiddenMidGlitchEverythingIsPutBack) {
    auto* g = Make();
    g->ChanceOfBlinkingText = g->ChanceOfScalingText = g->ChanceOfOffsettingText =
        g->ChanceOfChangingText = g->ChanceOfChangingColor = 100;
    // Two frames, because one may pass without a fixed step, and then nothing would have been
    // rolled.
    world.StepFrames(2);
    ASSERT_FALSE(AtStart());
    // No frame runs before the check, so everything has to be restored within this call.
    g->gameObject().SetActive(false);
    EXPECT_TRUE(AtStart()) << "its routines stop with it, so nothing else would";
}

TEST_F(Glitching, TheRichTextScalesOneAtATimeFlatAndLogsIt) {
    auto* g = Make<GlitchingTextMeshProUGUI>();
    g->ChanceOfScalingText = 100;
    LogCapture log;
    std::vector<std::pair<bool, Vec3>> seen;
    int started = 0;
    {
        // Kept in its own block so that counting ends with these frames and the plain text's
        // glitches further down are not added.
        trace::ScopedSink sink([&](std::string_view e, const Json& f) {
            if (e == "glitch" && f["kind"] == "scale") ++started;
        });
        for (int i = 0; i < 120; ++i) {
            world.StepFrames(1);
            seen.emplace_back(g->isScaleText, rect->scale);
        }
    }
    // At 100 % a scale is rolled at every fixed step (100 in these two seconds), but a new one
    // starts only once the one under way has ended, 0.1 to 0.5 s later.
    EXPECT_GE(started, 4);
    EXPECT_LE(started, 21);
    int logged = 0;
    for (const std::string& line : log.Lines())
        if (line.rfind("Glitch scale (", 0) == 0) ++logged;
    EXPECT_EQ(logged, started);
    for (auto& [flag, scale] : seen) {
        if (flag) {
            EXPECT_EQ(scale.z, 0) << "flat";
        }
    }

    // The plain text rolls and starts one at every fixed step.
    GameObject* other = world.CreateObject("Plain", rect->gameObject().Parent());
    other->AddComponent<RectTransform>();
    other->AddComponent<Text>()->text = "x";
    auto* plain = other->AddComponent<GlitchingText>();
    world.StepFrames(1);
    plain->ChanceOfScalingText = 100;
    // Silenced because Started would count its scales along with the plain text's.
    g->ChanceOfScalingText = 0;
    const auto kinds = Started(60);
    // Sixty frames are one second, about 50 fixed steps; one fewer is allowed for where the steps
    // fall against the frames.
    EXPECT_GE(kinds.size(), 49u);
}

TEST_F(Glitching, TheRichTextJumpsOneAtATimeInTheLocalPlaneAndLogsIt) {
    auto* g = Make<GlitchingTextMeshProUGUI>();
    LogCapture log;
    // Started directly while its chance is still zero, so exactly one log line is expected.
    RoutineHandle h = g->StartCoroutine(g->OffsetText());
    EXPECT_TRUE(g->isOffsetText);
    // The rich text may jump up to 10 each way, twice the plain text's 5.
    EXPECT_LE(std::abs(rect->anchoredPosition.x - 10), 10);
    EXPECT_LE(std::abs(rect->anchoredPosition.y - 20), 10);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].rfind("Glitch offset (", 0), 0u) << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find(", 0.0)"), std::string::npos) << "no depth";
    g->ChanceOfOffsettingText = 100;
    const auto during = Started(1);
    EXPECT_TRUE(std::find(during.begin(), during.end(), "offset") == during.end())
        << "a jump is not rolled into while one runs";
    while (h.IsRunning()) world.StepFrames(1);
    EXPECT_FALSE(g->isOffsetText);
}

TEST_F(Glitching, ShakingAUiTextShowsOnScreen) {
    auto* g = Make();
    world.StepFrames(1);
    // Finds the text by the name Make gives it and returns a copy, so an earlier frame's item can
    // still be compared later. If it was not drawn, the item returned is empty, which the last
    // check relies on.
    auto drawn = [&]() -> DrawItem {
        for (const DrawItem& d : RenderSystem::Of(world)->LastFrame())
            if (d.object == "WarningTitle") return d;
        return {};
    };
    const DrawItem before = drawn();
    ASSERT_EQ(before.text, "WARNING");
    rect->scale = {2, 2, 1};
    world.StepFrames(1);
    const DrawItem big = drawn();
    EXPECT_NEAR(big.fontSize, before.fontSize * 2, 1e-3f);
    EXPECT_NEAR(big.screenRect.Width(), before.screenRect.Width() * 2, 1e-2f);
    // A height scale of 0 leaves no area to draw, even though the width is unchanged.
    rect->scale = {1, 0, 0};
    world.StepFrames(1);
    EXPECT_TRUE(drawn().text.empty()) << "flattened to nothing, it is not drawn";
    (void)g;
}

}  // namespace
