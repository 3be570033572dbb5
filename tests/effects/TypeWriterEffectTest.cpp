/*
 * Checks how TypeWriterEffect types a line into a Text and then fades it out. TypedText, a static
 * function, is tested alone with a table of steps. The Typewriter fixture then runs the component
 * in a World: SaySomthing starts a line, frames carry it through 0.1 s steps and a 2 s fade, and
 * BeQuiet and OkToTalk stop speech and allow it again. Watch records each change of the shown text
 * with its time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/TypeWriterEffect.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Text.h"
#include "support/GameAssets.h"

using namespace engine;
using game::TypeWriterEffect;

namespace {

TEST(TypedText, BlanksHoldTheRestOfTheLineAndItsBreaks) {
    struct Case {
        const char* line;
        int step;
        const char* shown;
    };
    // Step k shows k characters and blanks the rest, except that the last step, length minus one,
    // shows everything: "abc" gives "a  " at step 1 and "abc" at step 2. Line breaks stay in
    // place, so the layout doesn't shift as letters appear, and they use up a step like any
    // character.
    for (const Case& c :
         {Case{"ab", 0, "  "}, Case{"ab", 1, "ab"}, Case{"abc", 1, "a  "}, Case{"abc", 2, "abc"},
          Case{"a\nbc", 0, " \n  "}, Case{"a\nbc", 1, "a\n  "}, Case{"a\nbc", 2, "a\n  "},
          Case{"a\nbc", 3, "a\nbc"}, Case{"", 0, ""}, Case{"\xC3\xA9t\xC3\xA9", 1, "\xC3\xA9  "}}) {
        EXPECT_EQ(TypeWriterEffect::TypedText(c.line, c.step), c.shown) << c.line << " " << c.step;
    }
    // Five UTF-8 bytes count as three, since each accented letter is two bytes but one UTF-16
    // unit.
    EXPECT_EQ(TypeWriterEffect::Utf16Length("\xC3\xA9t\xC3\xA9"), 3);
    EXPECT_EQ(TypeWriterEffect::Utf16Length("\xF0\x9F\x98\x80!"), 3) << "a surrogate pair is two";
}

class Typewriter : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* o = world.CreateObject("Words");
        source = o->AddComponent<AudioSource>();
        text = o->AddComponent<Text>();
        words = o->AddComponent<TypeWriterEffect>();
    }
    // Steps frame by frame for `seconds`, writing down each change of the shown text with the
    // time since the start.
    std::vector<std::pair<double, std::string>> Watch(double seconds) {
        std::vector<std::pair<double, std::string>> seen{{0.0, text->text}};
        const double start = world.time.time;
        // The slack stops rounding in the summed frame times from adding one more frame.
        while (world.time.time - start < seconds - 1e-9) {
            world.StepFrames(1);
            if (text->text != seen.back().second)
                seen.emplace_back(world.time.time - start, text->text);
        }
        return seen;
    }

    World world{testing_support::GameAssets()};
    AudioSource* source = nullptr;
    Text* text = nullptr;
    TypeWriterEffect* words = nullptr;
};

TEST_F(Typewriter, TwoCharactersAreTypedInTwoStepsThenFadeForTwoSeconds) {
    ASSERT_TRUE(words->SaySomthing("ab"));
    EXPECT_TRUE(words->IsSayingSomething());
    EXPECT_EQ(text->text, "  ") << "the first step shows at once";
    auto seen = Watch(1.0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[1].first, 0.1, 0.02) << "the last step already shows the whole line";
    EXPECT_EQ(seen[1].second, "ab");
    // The fade begins when the last step's 0.1 s are over, at 0.2 s, and loses 0.5 a second.
    EXPECT_NEAR(text->color.a, 0.6f, 0.03f);
    seen = Watch(1.4);
    // The second watch starts 1.0 s into the line, so the clearing seen at 1.2 is 2.2 s after
    // SaySomthing. Its two entries are the full line and the empty text.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[1].first, 1.2, 0.05) << "clear 2 s into the fade, at 2.2 s";
    EXPECT_EQ(seen[1].second, "");
    EXPECT_EQ(text->color.a, 1) << "ready for the next line";
    EXPECT_FALSE(words->IsSayingSomething());
}

TEST_F(Typewriter, ALineBeingShownRefusesAnotherAndKeepsGoing) {
    ASSERT_TRUE(words->SaySomthing("first"));
    // Ten frames are about 0.17 s, while the five letters are still being typed.
    world.StepFrames(10);
    EXPECT_FALSE(words->SaySomthing("second"));
    EXPECT_EQ(words->fullText, "first");
    world.RunSeconds(0.5);
    EXPECT_EQ(text->text, "first");
}

TEST_F(Typewriter, BeQuietCutsTheLineAfterItsStepAndRefusesUntilOkToTalk) {
    ASSERT_TRUE(words->SaySomthing("hello there"));
    world.RunSeconds(0.25);
    const std::string during = text->text;
    // The blanks pad the text to the full 11 characters even though only two letters show at 0.25
    // s.
    EXPECT_EQ(during.size(), 11u);
    words->BeQuiet();
    EXPECT_EQ(text->text, during) << "the step in progress finishes";
    // The step that began at 0.2 s ends at 0.3 s, so 0.12 s more is enough to pass it. The line is
    // then dropped with no fade, and the alpha is back at 1.
    world.RunSeconds(0.12);
    EXPECT_EQ(text->text, "");
    EXPECT_FALSE(words->IsSayingSomething());
    EXPECT_EQ(text->color.a, 1);
    EXPECT_FALSE(words->SaySomthing("again"));
    words->OkToTalk();
    EXPECT_TRUE(words->SaySomthing("again"));
}

TEST_F(Typewriter, BeQuietDuringTheFadeClearsAtOnce) {
    ASSERT_TRUE(words->SaySomthing("hi"));
    // Two letters take 0.2 s, so this is 0.3 s into the fade, with alpha near 0.85.
    world.RunSeconds(0.5);
    ASSERT_LT(text->color.a, 1);
    words->BeQuiet();
    world.StepFrames(1);
    EXPECT_EQ(text->text, "");
    EXPECT_FALSE(words->IsSayingSomething());
}

TEST_F(Typewriter, AnEmptyLineStillTakesItsFade) {
    ASSERT_TRUE(words->SaySomthing(""));
    // With no characters there are no steps, and the 2 s fade starts straight away: still busy at
    // 1.9 s, free at 2.1 s.
    world.RunSeconds(1.9);
    EXPECT_TRUE(words->IsSayingSomething());
    world.RunSeconds(0.2);
    EXPECT_FALSE(words->IsSayingSomething());
}

TEST_F(Typewriter, EachStepAfterTheFirstTicks) {
    words->typeSound = AudioClipRef::Named("ui_type_tick");
    auto* audio = world.GetSystem<AudioSystem>();
    ASSERT_TRUE(words->SaySomthing("four"));
    world.RunSeconds(1);
    // Four letters make four steps, and the one shown by SaySomthing itself is silent, which
    // leaves three ticks.
    EXPECT_EQ(audio->CountPlays("ui_type_tick"), 3);
}

TEST_F(Typewriter, TheTextMayLiveOnAChild) {
    GameObject* holder = world.CreateObject("Holder");
    GameObject* line = world.CreateObject("Line", holder);
    auto* childText = line->AddComponent<Text>();
    // The holder has no Text of its own, so the effect must find the one on its child.
    auto* w = holder->AddComponent<TypeWriterEffect>();
    ASSERT_TRUE(w->SaySomthing("xy"));
    EXPECT_EQ(childText->text, "  ");
}

}  // namespace
