/*
 * Draws sprites, shapes, text and lighting through the SDL render backend into an offscreen target
 * and checks what comes back. The fixture builds a target and initialises its backend for each
 * test; a test then puts its draw calls between a frame's begin and end and reads pixels only
 * after the end. Draw rectangles and probe points share one system, with y going up from the
 * bottom-left corner. Textures stay in the backend from frame to frame, so the cache checks
 * compare counts across several frames of one test.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Offscreen.h"
#include "engine/backend/sdl/SdlText.h"

using namespace engine;
using sdl_test::MakeSprite;
using sdl_test::Offscreen;
using sdl_test::Pixel;
using sdl_test::SpriteItem;
using sdl_test::TextItem;

namespace {

// Red sits in the top byte and alpha in the lowest, so 0x00FF00FF is opaque green. The unpacking
// lambda in the first test relies on the same order.
constexpr std::uint32_t RED = 0xFF0000FF, GREEN = 0x00FF00FF, BLUE = 0x0000FFFF, WHITE = 0xFFFFFFFF;
// 0.1 of 255 is 25.5, so a pixel that nothing touched reads about 26 on each channel. The probes
// for empty places look for that value.
constexpr Color BACKGROUND{0.1f, 0.1f, 0.1f, 1};

// Red, green over blue, white: each quarter of the picture tells which way it was drawn.
const Sprite QUARTERS = MakeSprite("Quarters", 2, 2, {RED, GREEN, BLUE, WHITE});
// White multiplied by a tint gives the tint itself, so a test can read item.color straight back
// from the screen.
const Sprite WHITE_SQUARE = MakeSprite("White", 4, 4, std::vector<std::uint32_t>(16, WHITE));

// Each channel is compared on its own and the tolerance is inclusive: with the default of 6, a
// wanted 128 accepts 122 to 134. The margin takes up rounding in blending and tinting.
bool Near(Pixel p, int r, int g, int b, int tolerance = 6) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance &&
           std::abs(p.b - b) <= tolerance;
}

// GoogleTest constructs a new fixture object for each test, so no texture or cached text carries
// over. Exact counts such as 0u or 2u depend on that.
class SdlBackend : public ::testing::Test {
protected:
    void SetUp() override {
        // The target has to be ready before its backend is initialised. A fatal failure in SetUp
        // also keeps the test body from running, so nothing is drawn after a failed start.
        ASSERT_TRUE(screen.Ready()) << SDL_GetError();
        std::string error;
        ASSERT_TRUE(screen.Backend().Init(&error)) << error;
    }
    // The frame is as large as the target, so there are no bars and screen coordinates equal
    // output pixels. A test that wants bars calls BeginFrame itself.
    void Begin() { screen.Backend().BeginFrame(BACKGROUND, screen.Width(), screen.Height()); }
    void End() { screen.Backend().EndFrame(); }

    // Probe points, regions and scan loops below are written as plain numbers for this size, so
    // changing it means changing them too.
    Offscreen screen{160, 120};
};

// The 2 x 2 picture is stretched over x 40..80 and y 20..60, so each of its pixels fills a 20 x 20
// quarter. Probes at x 50 and 70 and y 30 and 50 hit the middle of the quarters, away from blended
// borders.
TEST_F(SdlBackend, SpritesLandWhereTheirScreenRectSaysTurnedAndMirrored) {
    struct Case {
        const char* name;
        bool flipX, flipY;
        float rotation;
        // The colour found in the top-left, top-right, bottom-left and bottom-right quarters.
        std::uint32_t tl, tr, bl, br;
    };
    // A counter-clockwise quarter turn takes green from top-right to top-left and red from
    // top-left to bottom-left. Turning the wrong way would put blue at the top-left, so the row
    // tells the two directions apart.
    const Case cases[] = {
        {"plain", false, false, 0, RED, GREEN, BLUE, WHITE},
        {"flipX", true, false, 0, GREEN, RED, WHITE, BLUE},
        {"flipY", false, true, 0, BLUE, WHITE, RED, GREEN},
        {"quarter turn counter-clockwise", false, false, 90, GREEN, WHITE, RED, BLUE},
        {"half turn", false, false, 180, WHITE, BLUE, GREEN, RED},
    };
    // Splits a packed colour into red, green and blue and drops alpha, which Near does not
    // compare.
    auto rgb = [](std::uint32_t c) {
        return std::array<int, 3>{static_cast<int>(c >> 24), static_cast<int>((c >> 16) & 255),
                                  static_cast<int>((c >> 8) & 255)};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Begin();
        DrawItem item = SpriteItem(QUARTERS, {{40, 20}, {80, 60}});
        item.flipX = c.flipX;
        item.flipY = c.flipY;
        item.rotation = c.rotation;
        screen.Backend().DrawSprite(QUARTERS, item);
        End();
        const std::pair<std::uint32_t, Pixel> probes[] = {{c.tl, screen.At(50, 50)},
                                                          {c.tr, screen.At(70, 50)},
                                                          {c.bl, screen.At(50, 30)},
                                                          {c.br, screen.At(70, 30)}};
        for (const auto& [want, got] : probes) {
            auto w = rgb(want);
            EXPECT_TRUE(Near(got, w[0], w[1], w[2]))
                << got.r << "," << got.g << "," << got.b << " wanted " << w[0] << "," << w[1] << ","
                << w[2];
        }
        // Outside the rectangle the frame keeps its clear colour.
        EXPECT_TRUE(Near(screen.At(20, 80), 26, 26, 26));
        EXPECT_TRUE(Near(screen.At(100, 40), 26, 26, 26));
    }
}

TEST_F(SdlBackend, TintMultipliesAndAlphaBlendsOverWhatIsBelow) {
    Begin();
    DrawItem tinted = SpriteItem(WHITE_SQUARE, {{0, 0}, {40, 40}});
    // On white the tint comes out as it is: 1, 0.5 and 0 become 255, about 128 and 0.
    tinted.color = {1, 0.5f, 0, 1};
    screen.Backend().DrawSprite(WHITE_SQUARE, tinted);
    DrawItem below = SpriteItem(WHITE_SQUARE, {{80, 0}, {120, 40}});
    below.color = {0, 0, 1, 1};
    screen.Backend().DrawSprite(WHITE_SQUARE, below);
    // Covers the same rectangle as the blue one and has to be drawn after it. Half of red over
    // half of blue gives about (128, 0, 127); in the other order the opaque blue would hide the
    // red.
    DrawItem half = SpriteItem(WHITE_SQUARE, {{80, 0}, {120, 40}});
    half.color = {1, 0, 0, 0.5f};
    screen.Backend().DrawSprite(WHITE_SQUARE, half);
    End();
    EXPECT_TRUE(Near(screen.At(20, 20), 255, 128, 0));
    EXPECT_TRUE(Near(screen.At(100, 20), 128, 0, 127));
    // One texture per sprite name, however often it is drawn.
    EXPECT_EQ(screen.Backend().SpriteTextures(), 1u);
}

TEST_F(SdlBackend, PrepareUploadsEveryTextureBeforeAnyIsDrawn) {
    // Runs outside a frame. The null entry must neither crash nor count, so three entries make two
    // textures.
    screen.Backend().Prepare({&QUARTERS, &WHITE_SQUARE, nullptr}, 160, 120);
    EXPECT_EQ(screen.Backend().SpriteTextures(), 2u) << "a missing sprite is skipped";
    Begin();
    screen.Backend().DrawSprite(WHITE_SQUARE, SpriteItem(WHITE_SQUARE, {{0, 0}, {40, 40}}));
    DrawItem glitched = SpriteItem(QUARTERS, {{80, 0}, {120, 40}});
    // The glitch material takes part so that the unchanged count below covers that way of drawing
    // as well as the plain one.
    glitched.material = SdlRenderBackend::GLITCH;
    screen.Backend().DrawSprite(QUARTERS, glitched);
    End();
    EXPECT_EQ(screen.Backend().SpriteTextures(), 2u) << "drawing makes nothing new";
    EXPECT_TRUE(Near(screen.At(20, 20), 255, 255, 255)) << "and draws with what was made";
}

TEST_F(SdlBackend, SpritesShareAnAtlasWithoutBleedingIntoEachOther) {
    // Side by side in one page, each stretched far beyond its size: its edges show its own colour.
    const Sprite red = MakeSprite("Red", 3, 3, std::vector<std::uint32_t>(9, RED));
    const Sprite green = MakeSprite("Green", 3, 3, std::vector<std::uint32_t>(9, GREEN));
    // A different shape from the two 3 x 3 squares, so the page has to hold entries of unequal
    // width and height.
    const Sprite blue = MakeSprite("Blue", 2, 5, std::vector<std::uint32_t>(10, BLUE));
    screen.Backend().Prepare({&red, &green, &blue}, 160, 120);
    EXPECT_EQ(screen.Backend().AtlasPages(), 1u);
    Begin();
    // Three pixels over 75 make each one 25 screen pixels wide, so sampling past the sprite's edge
    // in the shared page would show as a clear strip of foreign colour.
    screen.Backend().DrawSprite(red, SpriteItem(red, {{0, 0}, {75, 75}}));
    DrawItem mirrored = SpriteItem(green, {{80, 0}, {155, 75}});
    // Mirroring swaps which side of the sprite meets which screen edge, so the edges are checked
    // for flipped drawing too.
    mirrored.flipX = true;
    screen.Backend().DrawSprite(green, mirrored);
    screen.Backend().DrawSprite(blue, SpriteItem(blue, {{0, 80}, {155, 120}}));
    End();
    // The first, middle and last column of the red rectangle; adding 80 gives the same columns of
    // the green one. Rows 1 and 74 lie at the bottom and top edges, where bleeding would appear.
    for (int x : {0, 37, 74}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(Near(screen.At(x, 1), 255, 0, 0));
        EXPECT_TRUE(Near(screen.At(x, 74), 255, 0, 0));
        EXPECT_TRUE(Near(screen.At(x + 80, 1), 0, 255, 0));
        EXPECT_TRUE(Near(screen.At(x + 80, 74), 0, 255, 0));
    }
    EXPECT_TRUE(Near(screen.At(0, 81), 0, 0, 255));
    EXPECT_TRUE(Near(screen.At(154, 119), 0, 0, 255));
    // x 77 lies between the end of red at 75 and the start of green at 80.
    EXPECT_TRUE(Near(screen.At(77, 40), 26, 26, 26)) << "the gap between them stays clear";

    // Too big for any page: a texture of its own, drawn all the same.
    const Sprite wide = MakeSprite("Wide", 2100, 1, std::vector<std::uint32_t>(2100, WHITE));
    // A sprite made again at a new size under its old name shows its new pixels.
    const Sprite redAgain = MakeSprite("Red", 2, 2, std::vector<std::uint32_t>(4, BLUE));
    Begin();
    screen.Backend().DrawSprite(wide, SpriteItem(wide, {{0, 0}, {160, 40}}));
    // The name "Red" already stands for a 3 x 3 red picture from Prepare. A lookup by name alone
    // would paint that one and fail the blue probe below.
    screen.Backend().DrawSprite(redAgain, SpriteItem(redAgain, {{0, 80}, {40, 120}}));
    End();
    EXPECT_TRUE(Near(screen.At(80, 20), 255, 255, 255));
    EXPECT_TRUE(Near(screen.At(20, 100), 0, 0, 255));
}

TEST_F(SdlBackend, RectanglesAndLines) {
    Begin();
    // The filled flag keeps its default here, and the probe at (30, 30) expects that default to
    // mean a solid rectangle.
    DrawItem filled;
    filled.kind = DrawKind::Rect;
    filled.screenRect = {{10, 10}, {50, 50}};
    filled.color = {0, 1, 0, 1};
    screen.Backend().DrawRect(filled);
    // The copy keeps the kind; the flag, place and colour are then changed, so red pixels can only
    // come from the outline.
    DrawItem outline = filled;
    outline.filled = false;
    outline.screenRect = {{70, 10}, {110, 50}};
    outline.color = {1, 0, 0, 1};
    screen.Backend().DrawRect(outline);
    DrawItem line;
    line.kind = DrawKind::Line;
    // Half a pixel up puts the line through the middle of row 100 instead of on the border between
    // two rows.
    line.from = {0, 100.5f};
    line.to = {160, 100.5f};
    line.color = {0, 0, 1, 1};
    screen.Backend().DrawLine(line);
    End();
    EXPECT_TRUE(Near(screen.At(30, 30), 0, 255, 0));
    EXPECT_TRUE(Near(screen.At(90, 30), 26, 26, 26)) << "an outline leaves its inside alone";
    // The region reaches two pixels beyond the outline on each side. A one-pixel border round a 40
    // x 40 box has about 156 pixels, so more than 100 asks for most of it without fixing the exact
    // corners.
    EXPECT_GT(screen.CountBrighter(68, 8, 112, 52, 200), 100) << "its edges are drawn";
    // Either neighbouring row is accepted, because rounding while y is turned over may settle on
    // 99 or 100.
    EXPECT_TRUE(Near(screen.At(80, 100), 0, 0, 255) || Near(screen.At(80, 99), 0, 0, 255));
    EXPECT_TRUE(Near(screen.At(80, 90), 26, 26, 26));
}

TEST_F(SdlBackend, TextIsDrawnInsideItsRectAndAligned) {
    // Draws the same word in a frame of its own with the given anchor, then returns the number of
    // lit pixels and their mean x. The mean shows where the text sits without depending on the
    // shapes of the letters.
    auto litColumns = [&](TextAnchor anchor) {
        Begin();
        DrawItem item = TextItem("Stay", {{0, 40}, {160, 80}}, 20, anchor);
        screen.Backend().DrawText(item);
        End();
        int lit = 0;
        long sumX = 0;
        // The scan covers the whole screen, not just the rectangle, so that text spilling out of
        // it is found.
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x)
                if (screen.At(x, y).Brightness() > 300) {
                    EXPECT_TRUE(y >= 40 && y < 80) << "lit outside the rect at " << x << "," << y;
                    ++lit;
                    sumX += x;
                }
        // With nothing lit the mean is given as 0, which avoids dividing by zero; the check for
        // more than 40 lit pixels then reports the empty picture.
        return std::pair<int, double>{lit, lit ? static_cast<double>(sumX) / lit : 0};
    };
    auto [leftLit, leftX] = litColumns(TextAnchor::MiddleLeft);
    auto [centreLit, centreX] = litColumns(TextAnchor::MiddleCenter);
    auto [rightLit, rightX] = litColumns(TextAnchor::MiddleRight);
    EXPECT_GT(centreLit, 40);
    // Equal counts mean that the anchor only moves the word. A shift by part of a pixel would
    // change the soft edges and with them the number of pixels above the threshold.
    EXPECT_EQ(leftLit, centreLit);
    // The rectangle spans x 0..160, so the means must fall in its left quarter, near its middle at
    // 80, and in its right quarter.
    EXPECT_LT(leftX, 40);
    EXPECT_NEAR(centreX, 80, 6);
    EXPECT_GT(rightX, 120);
}

TEST_F(SdlBackend, ACentredLineBeingTypedKeepsItsPlaceWithItsBlanks) {
    // A typewriter shows "St  " and then "Stay": the letters already typed must not move.
    auto leftmostLit = [&](const char* text) {
        Begin();
        screen.Backend().DrawText(TextItem(text, {{0, 40}, {160, 80}}, 20));
        End();
        // Columns are the outer loop, so the first lit pixel found is also the leftmost one,
        // whatever its row.
        for (int x = 0; x < 160; ++x)
            for (int y = 40; y < 80; ++y)
                if (screen.At(x, y).Brightness() > 300) return x;
        return -1;
    };
    const int typing = leftmostLit("St  \nmore");
    const int typed = leftmostLit("Stay\nmore");
    // Without this check, two blank pictures would both give -1 and pass the comparison that
    // follows.
    ASSERT_GE(typed, 0);
    EXPECT_NEAR(typing, typed, 3) << "trailing blanks hold the line's width";
    EXPECT_GT(leftmostLit("St"), typed + 4) << "a shorter line without blanks sits further in";
}

TEST_F(SdlBackend, RichTextColoursBoldAndSize) {
    // Each call starts a new frame, so the counts taken after it see only this text. The item's
    // colour is left at its default, which the counts expect to look white.
    auto draw = [&](const std::string& text, bool rich = true) {
        Begin();
        DrawItem item = TextItem(text, {{0, 0}, {160, 120}}, 18);
        item.richText = rich;
        screen.Backend().DrawText(item);
        End();
    };
    auto count = [&](auto pred) {
        int n = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x)
                if (pred(screen.At(x, y))) ++n;
        return n;
    };
    // Soft letter edges fade towards the background of 26, so dim ones count as neither colour. No
    // pixel can be both, since one test wants green below 80 and the other above 150.
    auto reddish = [](Pixel p) { return p.r > 150 && p.g < 80 && p.b < 80; };
    auto whitish = [](Pixel p) { return p.r > 150 && p.g > 150 && p.b > 150; };

    draw("<color=#ff0000>Red</color> and white");
    EXPECT_GT(count(reddish), 20);
    EXPECT_GT(count(whitish), 20);

    draw("Mark");
    // Bold and large text are measured against this count, not a fixed number, so the checks do
    // not depend on how heavy the font is.
    const int plain = count(whitish);
    draw("<b>Mark</b>");
    EXPECT_GT(count(whitish), plain) << "bold strokes are thicker";
    draw("<size=40>Mark</size>");
    // 40 against 18 is about 2.2 times the height and so nearly 5 times the area; asking for 3
    // times leaves room for edges.
    EXPECT_GT(count(whitish), plain * 3) << "the size tag is in canvas units, scaled by 1 here";

    // With rich text off, the tags are shown as written.
    draw("<color=#ff0000>Red</color>", false);
    // The item itself has no red, so a single reddish pixel would mean that the tag was still
    // obeyed.
    EXPECT_EQ(count(reddish), 0);
    EXPECT_GT(count(whitish), 0);
}

TEST_F(SdlBackend, LongTextsWrapToTheRectWidth) {
    Begin();
    screen.Backend().DrawText(
        TextItem("one two three four five six", {{20, 0}, {100, 120}}, 16, TextAnchor::UpperLeft));
    End();
    EXPECT_EQ(screen.CountBrighter(100, 0, 160, 120, 300), 0) << "nothing runs past the right edge";
    // With y going up and the text starting at the top, rows 0..60 are the lower half of the
    // rectangle. Lit pixels there can only come from lines further down.
    EXPECT_GT(screen.CountBrighter(20, 0, 100, 60, 300), 0) << "later words went to lines below";
}

TEST_F(SdlBackend, TextTexturesAreCachedWithinBounds) {
    // Every round draws a text not seen before, t0 to t699, so each needs a new layout and texture
    // while older ones pile up.
    for (int i = 0; i < 700; ++i) {
        Begin();
        // Appended rather than "t" + ..., which g++ 12 at -O3 warns about wrongly (-Wrestrict).
        std::string text = std::to_string(i);
        text.insert(text.begin(), 't');
        screen.Backend().DrawText(TextItem(text, {{0, 0}, {160, 120}}, 12));
        End();
    }
    EXPECT_LE(screen.Backend().Text().CachedTextures(), SdlText::TEXTURE_CACHE);
    EXPECT_LE(screen.Backend().Text().CachedLayouts(), SdlText::LAYOUT_CACHE);
    // A fading text reuses its texture: colour and alpha are applied when drawing.
    const std::size_t before = screen.Backend().Text().CachedTextures();
    // "t699" was the last text drawn in the loop, with the same size and rectangle, so it is the
    // one most surely still cached. Only colour and alpha change from here on.
    for (float a : {1.0f, 0.5f, 0.25f}) {
        Begin();
        DrawItem item = TextItem("t699", {{0, 0}, {160, 120}}, 12);
        item.color = {1, 0, 0, a};
        screen.Backend().DrawText(item);
        End();
    }
    EXPECT_EQ(screen.Backend().Text().CachedTextures(), before);
}

TEST_F(SdlBackend, GlitchIsVisibleAndRepeatsWithinAFrame) {
    const Sprite tall = MakeSprite("Tall", 4, 12, std::vector<std::uint32_t>(48, 0xC08040FF));
    // The target is a parameter so that the same draw can run on separate backends, each counting
    // its own frames. All bytes are returned, which makes the comparisons exact.
    auto frame = [&](Offscreen& target, const std::string& material) {
        target.Backend().BeginFrame(BACKGROUND, target.Width(), target.Height());
        DrawItem item = SpriteItem(tall, {{60, 20}, {100, 100}});
        item.material = material;
        target.Backend().DrawSprite(tall, item);
        target.Backend().EndFrame();
        return target.Bytes();
    };
    const auto plain = frame(screen, "");
    // Two fresh targets are both at their first frame, so equal pictures show that the pattern
    // follows from the frame number. Init is not called on them, and they draw nothing but a
    // sprite.
    Offscreen first(160, 120), second(160, 120);
    const auto glitchA = frame(first, "glitch");
    const auto glitchB = frame(second, "glitch");
    EXPECT_NE(plain, glitchA);
    EXPECT_EQ(glitchA, glitchB) << "the same frame number gives the same picture";
    // It keeps moving: over a few frames the pattern changes.
    int changed = 0;
    // Starts from the first target's first frame; each of the next four is compared with the one
    // just before it.
    auto previous = glitchA;
    for (int i = 0; i < 4; ++i) {
        auto next = frame(first, "glitch");
        changed += next != previous;
        previous = next;
    }
    // One of the four comparisons may come out equal, as two neighbouring frames can happen to
    // look alike.
    EXPECT_GE(changed, 3);
    // An unknown material draws plainly.
    Offscreen plainAgain(160, 120);
    EXPECT_EQ(frame(plainAgain, "no-such-material"), plain);
}

TEST_F(SdlBackend, DarknessCoversTheWorldExceptWhereLightsReach) {
    // The order matters: the white world first, then the lighting that darkens what is already
    // there, then the UI. As the world is white, a pixel shows the strength and colour of the
    // light itself.
    auto lit = [&](const LightingFrame& lighting) {
        Begin();
        screen.Backend().DrawSprite(WHITE_SQUARE, SpriteItem(WHITE_SQUARE, {{0, 0}, {160, 120}}));
        screen.Backend().DrawLighting(lighting);
        // The UI comes after the lighting and is never darkened.
        DrawItem ui;
        ui.kind = DrawKind::Rect;
        ui.pass = DrawPass::Ui;
        // This corner is far from every light below, so green survives here only if the darkness
        // was not laid over it.
        ui.screenRect = {{150, 110}, {160, 120}};
        ui.color = {0, 1, 0, 1};
        screen.Backend().DrawRect(ui);
        End();
    };
    LightingFrame round;
    round.darkness = 1;
    ScreenLight torch;
    torch.position = {40, 60};
    torch.radius = 30;
    round.lights.push_back(torch);
    lit(round);
    EXPECT_GT(screen.At(40, 60).Brightness(), 700) << "the world shows at the light's centre";
    // These points are 10 and 22 pixels from the centre, both within the radius of 30.
    EXPECT_GT(screen.At(50, 60).Brightness(), screen.At(62, 60).Brightness()) << "and fades out";
    EXPECT_LT(screen.At(120, 60).Brightness(), 10) << "darkness everywhere else";
    EXPECT_LT(screen.At(40, 100).Brightness(), 10);
    EXPECT_TRUE(Near(screen.At(155, 115), 0, 255, 0));

    // The map is kept between frames: a light that moved is painted where it is now.
    LightingFrame moved = round;
    moved.lights[0].position = {120, 60};
    lit(moved);
    EXPECT_LT(screen.At(40, 60).Brightness(), 10) << "where the light was";
    EXPECT_GT(screen.At(120, 60).Brightness(), 700) << "where it is";
    // The lighting is unchanged from the frame before, which is the case where a kept map can be
    // used again.
    lit(moved);
    EXPECT_GT(screen.At(120, 60).Brightness(), 700) << "and stays there while it stands still";

    // Kept inside a clip (the room on show), the same light leaves the dark beyond it whole.
    LightingFrame kept = round;
    // The clip starts at the light's own centre, so it cuts the light in half. x 32 is only 8
    // pixels from the centre and would be bright without it.
    kept.clip = Rect{{40, 0}, {160, 120}};
    lit(kept);
    EXPECT_LT(screen.At(32, 60).Brightness(), 10) << "outside the clip";
    EXPECT_GT(screen.At(46, 60).Brightness(), 500) << "inside it";
    // The same lights with the clip moved (another room on show) paint the map again.
    LightingFrame wider = kept;
    // Lights and darkness stay equal and only the clip differs, so a map compared by its lights
    // alone would leave x 32 dark.
    wider.clip = Rect{{0, 0}, {160, 120}};
    lit(wider);
    EXPECT_GT(screen.At(32, 60).Brightness(), 10) << "the kept map is not reused";

    LightingFrame partial;
    partial.darkness = 0.75f;
    lit(partial);
    // No light is present: 255 times (1 - 0.75) is about 64.
    EXPECT_TRUE(Near(screen.At(80, 60), 64, 64, 64, 8)) << "a quarter of the light is left";

    LightingFrame cone;
    cone.darkness = 1;
    ScreenLight eyes;
    eyes.position = {80, 60};
    eyes.radius = 60;
    eyes.coneAngle = 60;
    eyes.direction = 90;  // up the screen
    eyes.color = {1, 0.5f, 0.5f, 1};
    cone.lights.push_back(eyes);
    lit(cone);
    const Pixel ahead = screen.At(80, 80);
    EXPECT_GT(ahead.r, 150) << "inside the cone";
    EXPECT_LT(ahead.g, ahead.r) << "tinted by the light's colour";
    EXPECT_LT(screen.At(80, 40).Brightness(), 10) << "behind it";
    // Seen from (80, 60) this point is about 86 degrees off the upward axis. It is well within the
    // radius, so only the cone can keep it dark.
    EXPECT_LT(screen.At(110, 62).Brightness(), 10) << "to its side";
}

TEST_F(SdlBackend, ASpriteWithAClipShowsOnlyInsideIt) {
    Begin();
    DrawItem cone = SpriteItem(WHITE_SQUARE, {{0, 0}, {160, 120}});
    cone.clip = Rect{{20, 30}, {80, 90}};
    screen.Backend().DrawSprite(WHITE_SQUARE, cone);
    End();
    EXPECT_GT(screen.At(50, 60).Brightness(), 700) << "inside the clip";
    // Outside it the background shows.
    const int background = screen.At(0, 0).Brightness();
    // Rules out a white screen: had the clip been ignored, the corner would be white too and the
    // comparisons below would all agree.
    EXPECT_LT(background, 300);
    EXPECT_EQ(screen.At(100, 60).Brightness(), background) << "right of it";
    EXPECT_EQ(screen.At(50, 100).Brightness(), background) << "above it";
    EXPECT_EQ(screen.At(10, 20).Brightness(), background) << "below and left of it";
}

TEST_F(SdlBackend, AFrameSmallerThanTheOutputIsCentredWithBars) {
    // 100 of the target's 160 columns leave 60 over, 30 on each side. The height matches, so there
    // are no bars above or below.
    screen.Backend().BeginFrame({1, 0, 0, 1}, 100, 120);
    screen.Backend().DrawSprite(WHITE_SQUARE, SpriteItem(WHITE_SQUARE, {{0, 0}, {10, 10}}));
    screen.Backend().EndFrame();
    EXPECT_EQ(screen.Backend().Viewport().x, 30);
    EXPECT_TRUE(Near(screen.At(10, 60), 0, 0, 0)) << "bar";
    EXPECT_TRUE(Near(screen.At(150, 60), 0, 0, 0)) << "bar";
    EXPECT_TRUE(Near(screen.At(80, 60), 255, 0, 0)) << "the frame's clear colour";
    // Probes are in output pixels: x 35 is 5 within the frame and falls on the 10 x 10 white
    // square.
    EXPECT_TRUE(Near(screen.At(35, 5), 255, 255, 255)) << "screen (0, 0) is the frame's corner";
    EXPECT_TRUE(Near(screen.At(25, 5), 0, 0, 0)) << "drawing is clipped to the frame";
}

TEST_F(SdlBackend, WhollyTransparentItemsChangeNoPixelAndMakeNothing) {
    // A frame with no draw calls gives the reference bytes, taken before any texture exists.
    Begin();
    End();
    const auto empty = screen.Bytes();
    DrawItem sprite = SpriteItem(WHITE_SQUARE, {{0, 0}, {80, 60}});
    DrawItem glitched = SpriteItem(QUARTERS, {{80, 0}, {160, 60}});
    glitched.material = SdlRenderBackend::GLITCH;
    DrawItem text = TextItem("WARNING", {{0, 60}, {160, 120}}, 24);
    DrawItem rect;
    rect.kind = DrawKind::Rect;
    rect.screenRect = {{10, 10}, {150, 110}};
    DrawItem line;
    line.kind = DrawKind::Line;
    line.from = {0, 50.5f};
    line.to = {160, 50.5f};
    // Alphas that round to nothing at 8 bits, as a fade starts from 0 or a canvas group hides.
    for (float alpha : {0.0f, 0.001f}) {
        SCOPED_TRACE(alpha);
        // 0.001 times 255 is 0.255, which rounds to 0, so both alphas must behave alike. All five
        // kinds of item get the same colour, so each way of drawing is covered.
        for (DrawItem* item : {&sprite, &glitched, &text, &rect, &line})
            item->color = {1, 1, 1, alpha};
        Begin();
        screen.Backend().DrawSprite(WHITE_SQUARE, sprite);
        screen.Backend().DrawSprite(QUARTERS, glitched);
        screen.Backend().DrawText(text);
        screen.Backend().DrawRect(rect);
        screen.Backend().DrawLine(line);
        End();
        EXPECT_EQ(screen.Bytes(), empty);
        EXPECT_EQ(screen.Backend().SpriteTextures(), 0u) << "no sprite uploaded for them";
        EXPECT_EQ(screen.Backend().Text().CachedTextures(), 0u) << "no text rendered for them";
    }
    // The first alpha that shows draws them all.
    for (DrawItem* item : {&sprite, &text, &rect}) item->color = {1, 1, 1, 0.5f};
    Begin();
    screen.Backend().DrawSprite(WHITE_SQUARE, sprite);
    screen.Backend().DrawText(text);
    screen.Backend().DrawRect(rect);
    End();
    EXPECT_NE(screen.Bytes(), empty);
    // Only the plain white sprite is drawn visibly; the glitched one is left out of this frame,
    // hence a single texture.
    EXPECT_EQ(screen.Backend().SpriteTextures(), 1u);
    EXPECT_GT(screen.Backend().Text().CachedTextures(), 0u);
}

TEST(SdlBackendFonts, NoFontIsAClearError) {
    // The only font folder given does not exist. The fixture cannot be used here, since its SetUp
    // demands that Init succeeds.
    Offscreen screen(32, 32, FontFiles({"/nonexistent/fonts"}, false));
    ASSERT_TRUE(screen.Ready());
    std::string error;
    EXPECT_FALSE(screen.Backend().Init(&error));
    // The message has to name both the package to install and the full path that was tried, so
    // that a reader can act on it.
    EXPECT_NE(error.find("fonts-dejavu-core"), std::string::npos) << error;
    EXPECT_NE(error.find("/nonexistent/fonts/DejaVuSans.ttf"), std::string::npos) << error;
}

}  // namespace
