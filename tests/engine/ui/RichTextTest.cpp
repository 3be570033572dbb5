/*
 * Checks how a string with style tags is cut into runs of one style each, and how its plain text
 * is got by leaving out the tags. Text does the same through PlainText when richText is on.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

TEST(RichText, TagsStyleRunsAndAnythingElseIsText) {
    struct Case {
        const char* text;
        const char* plain;
        std::size_t runs;
    };
    // A tag that cannot be used stays in the text as written, and nested tags over the same
    // letters give one run, not two.
    for (const Case& c : {
             Case{"plain", "plain", 1},
             Case{"<b>Run</b> now", "Run now", 2},
             Case{"<color=#ff0000>red</color> and <size=20>big</size>", "red and big", 3},
             Case{"<b><i>both</i></b>", "both", 1},
             Case{"a < b > c", "a < b > c", 1},
             Case{"</b>stray", "</b>stray", 1},
             Case{"<color=#12>x</color>", "<color=#12>x</color>", 1},
             Case{"<size=-3>x", "<size=-3>x", 1},
             Case{"", "", 0},
         }) {
        EXPECT_EQ(StripRichText(c.text), c.plain) << c.text;
        EXPECT_EQ(ParseRichText(c.text).size(), c.runs) << c.text;
    }
}

TEST(RichText, RunsKnowTheirStyle) {
    // One run per letter: inner tags add to the styles around them, so C is bold, red and italic.
    auto runs = ParseRichText("<b>A<color=red>B<i>C</i></color></b><size=30>D</size>");
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_TRUE(runs[0].bold);
    EXPECT_FALSE(runs[0].color.has_value());
    EXPECT_EQ(runs[1].color, (Color{1, 0, 0, 1}));
    EXPECT_TRUE(runs[2].italic);
    EXPECT_TRUE(runs[2].bold);
    EXPECT_EQ(runs[2].color, (Color{1, 0, 0, 1}));
    EXPECT_FALSE(runs[3].bold);
    EXPECT_EQ(runs[3].size, 30.0f);
    auto alpha = ParseRichText("<color=#ffffff80>x</color>");
    // 0x80 is 128, which gives about 0.502.
    EXPECT_NEAR(alpha[0].color->a, 128 / 255.0f, 1e-6);
}

TEST(RichText, ATextShowsItsTagsWhenRichTextIsOff) {
    Text t;
    t.text = "<b>hi</b>";
    EXPECT_EQ(t.PlainText(), "hi");
    t.richText = false;
    EXPECT_EQ(t.PlainText(), "<b>hi</b>");
}

}  // namespace
