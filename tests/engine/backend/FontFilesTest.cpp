/*
 * Checks four small helpers of the SDL backend that can be tested without opening a window:
 * finding font files, fitting the view into a window, a cache with a fixed capacity, and placing a
 * window on the displays. The helpers do not depend on one another here. The view and window tests
 * are tables of plain rectangles, so a new rule is best added as a new row. Only the font test
 * reaches outside the process, to a font folder and to fontconfig, and it skips its last part when
 * fontconfig gives no answer.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/backend/sdl/FontFiles.h"
#include "engine/backend/sdl/Letterbox.h"
#include "engine/backend/sdl/LruCache.h"
#include "engine/backend/sdl/WindowPlacement.h"

using namespace engine;

namespace {

TEST(FontFiles, StemsBecomeFontconfigPatterns) {
    // A hyphen starts the style, and run-together words are split by spaces. "DejaVu" stays in one
    // piece, so splitting before every capital would be wrong: it would ask for "Deja Vu Sans".
    const std::pair<const char*, const char*> cases[] = {
        {"DejaVuSans", "DejaVu Sans"},
        {"DejaVuSans-Bold", "DejaVu Sans:style=Bold"},
        {"DejaVuSansMono-Bold", "DejaVu Sans Mono:style=Bold"},
        {"DejaVuSerif", "DejaVu Serif"},
        {"DejaVuSerif-BoldItalic", "DejaVu Serif:style=Bold Italic"},
    };
    for (const auto& [stem, pattern] : cases) EXPECT_EQ(FontPattern(stem), pattern) << stem;
}

TEST(FontFiles, FolderFirstThenFontconfig) {
    FontFiles folderOnly({DEJAVU_FOLDER}, false);
    EXPECT_EQ(folderOnly.Find("DejaVuSans", true), std::string(DEJAVU_FOLDER) + "/DejaVuSans.ttf");
    // A font that is not found gives an empty string, not an error.
    EXPECT_EQ(folderOnly.Find("NoSuchFace", false), "");

    // fontconfig finds the family wherever the system keeps it; an exact ask refuses a stand-in.
    FontFiles askOnly({}, true);
    const std::string found = askOnly.Find("DejaVuSans", false);
    // The folder checks above have already run by now; only the fontconfig ones are skipped.
    if (found.empty()) GTEST_SKIP() << "fc-match is not installed";
    EXPECT_TRUE(std::filesystem::exists(found));
    // fc-match answers an unknown name with its closest font, so an exact ask has to notice that
    // the answer is another family and drop it.
    EXPECT_EQ(askOnly.Find("NoSuchFace-Bold", true), "");
}

TEST(Letterbox, KeepsTheViewBetweenFourByThreeAndTwentyOneByNine) {
    struct Case {
        int w, h;
        PixelRect view;
    };
    // Worked out: at 1000 high, 21:9 allows 1000 * 21 / 9 = 2333 across, and the bar is (3440 -
    // 2333) / 2 = 553, rounded down. At 720 wide, 4:3 allows 540 high, with bars of (1280 - 540) /
    // 2 = 370. A window of no size must give an empty view.
    const Case cases[] = {
        {1280, 720, {0, 0, 1280, 720}},      // 16:9 is used whole
        {1024, 768, {0, 0, 1024, 768}},      // 4:3 exactly
        {2520, 1080, {0, 0, 2520, 1080}},    // 21:9 exactly
        {3440, 1000, {553, 0, 2333, 1000}},  // wider: bars left and right
        {720, 1280, {0, 370, 720, 540}},     // a phone upright: bars above and below
        {0, 0, {0, 0, 0, 0}},                // minimised
    };
    for (const Case& c : cases) EXPECT_EQ(FitAspect(c.w, c.h), c.view) << c.w << "x" << c.h;
}

TEST(LruCache, ForgetsWhatWasUsedLongestAgo) {
    LruCache<int> cache(2);
    cache.Put("a", 1);
    cache.Put("b", 2);
    ASSERT_NE(cache.Find("a"), nullptr);  // "a" is now the newest
    // The cache holds two, so this pushes out "b": the Find above counted as a use of "a".
    cache.Put("c", 3);
    EXPECT_EQ(cache.Find("b"), nullptr);
    EXPECT_EQ(*cache.Find("a"), 1);
    EXPECT_EQ(*cache.Find("c"), 3);
    // Putting a key that is already there replaces its value and pushes nothing out.
    cache.Put("a", 10);
    EXPECT_EQ(cache.Size(), 2u);
    EXPECT_EQ(*cache.Find("a"), 10);
}

}  // namespace

namespace {

TEST(WindowPlacement, AWindowThatFitsNoDisplayIsPulledOntoTheNearest) {
    using engine::PixelRect;
    // A laptop screen and a second display to its right.
    const std::vector<PixelRect> displays{{0, 0, 1366, 740}, {1366, 0, 1920, 1050}};
    struct Case {
        const char* what;
        PixelRect window, placed;
    };
    // The second display spans x from 1366 to 3286. The window at 4000 therefore moves to 3286 -
    // 800 = 2486 and keeps its y. The one across both has its centre at 1200 + 400 = 1600, on the
    // second display, so its left edge moves to 1366. The size changes only where the window is
    // larger than the display.
    const Case cases[] = {
        {"fits the first: kept", {50, 100, 1280, 600}, {50, 100, 1280, 600}},
        {"fits the second: kept", {1500, 50, 1280, 720}, {1500, 50, 1280, 720}},
        {"too big for the laptop: shrunk", {43, 10, 1920, 1080}, {0, 0, 1366, 740}},
        {"on an unplugged display: brought back", {4000, 200, 800, 600}, {2486, 200, 800, 600}},
        {"above every display: brought down", {200, -900, 800, 600}, {200, 0, 800, 600}},
        {"across both: pulled onto the one holding its centre",
         {1200, 100, 800, 600},
         {1366, 100, 800, 600}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::PlaceOnDisplays(c.window, displays), c.placed) << c.what;
    EXPECT_EQ(engine::PlaceOnDisplays({5, 5, 10, 10}, {}), (PixelRect{5, 5, 10, 10}))
        << "no displays known: left alone";
}

}  // namespace
