/*
 * Checks that sprite definitions written as character grids become the right pixels, and that
 * broken ones are refused with a message that helps to find the mistake. The first two tests read
 * the shared test assets through one lookup helper and compare single pixels, pivots and sizes.
 * The rest is a table: each row holds the text of some asset files, which one test body writes to
 * a scratch folder, loads, and searches the resulting message for. Small string helpers build
 * those texts and keep them alive for the table.
 */
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdint>

#include "engine/render/SpriteLibrary.h"
#include "support/ScratchAssets.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

using Rgba = std::array<std::uint8_t, 4>;
constexpr Rgba WHITE{255, 255, 255, 255};
constexpr Rgba BLACK{0, 0, 0, 255};
constexpr Rgba RED{255, 0, 0, 255};
constexpr Rgba GREEN{0, 255, 0, 255};
// A written alpha of 0.5 becomes 0.5 * 255 = 127.5, rounded up to 128.
constexpr Rgba HALF_WHITE{255, 255, 255, 128};
constexpr Rgba CLEAR{0, 0, 0, 0};

// Looks a sprite up by name and still returns something usable when it is missing. The failure is
// recorded by EXPECT, since the ASSERT macros cannot be used in a function that returns a value,
// and the caller gets an empty sprite. That one is static so the returned reference stays valid.
const Sprite& Get(const char* name) {
    const SpriteLibrary* lib = SpriteLibrary::Of(testing_support::EngineTestAssets());
    EXPECT_NE(lib, nullptr);
    const Sprite* s = lib ? lib->Find(name) : nullptr;
    EXPECT_NE(s, nullptr) << name;
    static const Sprite none;
    return s ? *s : none;
}

TEST(SpriteLibrary, GridsBecomeRgbaPixelsTopRowFirst) {
    const Sprite& square = Get("Square");
    EXPECT_EQ(square.width, 4);
    EXPECT_EQ(square.height, 4);
    EXPECT_EQ(square.pixelsPerUnit, 4);
    EXPECT_EQ(square.pivot, Vec2(0.5f, 0.5f)) << "the centre unless written";
    EXPECT_EQ(square.SizeInUnits(), Vec2(1, 1));
    // Four bytes for each of the 4 by 4 pixels, 64 in all.
    EXPECT_EQ(square.pixels.size(), 4u * 4u * 4u);
    EXPECT_EQ(square.Pixel(0, 0), WHITE);
    EXPECT_EQ(square.Pixel(1, 1), BLACK);

    const Sprite& tall = Get("Tall");
    EXPECT_EQ(tall.SizeInUnits(), Vec2(1, 2));
    // Pivots count upwards from the bottom edge, while pixel rows count downwards from the top. So
    // a pivot y of 0 lies at the last row, not at row 0.
    EXPECT_EQ(tall.pivot, Vec2(0.5f, 0));
    EXPECT_EQ(tall.Pixel(0, 0), RED) << "row 0 is the first row written, the top";
    EXPECT_EQ(tall.Pixel(1, 3), BLACK);

    const Sprite& corner = Get("Corner");
    EXPECT_EQ(corner.Pixel(1, 0), HALF_WHITE) << "[1, 1, 1, 0.5]";
    EXPECT_EQ(corner.Pixel(1, 1), CLEAR) << "transparent";
    // The last 10 characters are exactly the length of "basic.json"; whatever folder comes before
    // it is left out of the comparison.
    EXPECT_EQ(corner.file.substr(corner.file.size() - 10), "basic.json");
}

TEST(SpriteLibrary, CopiesSwapPalettesRecolourFlipAndNumber) {
    struct Case {
        const char* sprite;
        int x, row;
        Rgba expected;
        const char* why;
    };
    // Each copy is probed where it should differ from its source or where it should not.
    // CornerFlipped has at (0, 0) the half-white pixel that Corner has at (1, 0), which is what
    // mirroring a picture two pixels wide does. SquareRed turns white to red at (0, 0) but keeps
    // black at (1, 1), so a recolour touches only the characters it names.
    for (const Case& c : {
             Case{"SquareNight", 0, 0, {0x20, 0x20, 0x40, 255}, "palette swapped for night"},
             Case{"SquareNight", 1, 1, BLACK, "night takes the rest from its base"},
             Case{"SquareRed", 0, 0, RED, "recoloured white"},
             Case{"SquareRed", 1, 1, BLACK, "the rest of the palette kept"},
             Case{"CornerFlipped", 0, 0, HALF_WHITE, "mirrored across"},
             Case{"CornerFlipped", 1, 0, RED, "mirrored across"},
             Case{"CornerInPlace", 0, 0, GREEN, "a palette written in place"},
             Case{"Tile1", 1, 1, BLACK, "a plain variant"},
             Case{"Tile2", 1, 1, RED, "variant 2's own recolour"},
             Case{"Tile3", 0, 0, RED, "variant 3 made from another sprite"},
         }) {
        EXPECT_EQ(Get(c.sprite).Pixel(c.x, c.row), c.expected) << c.sprite << ": " << c.why;
    }
    // Corner's pivot x of 0 becomes 1 - 0 = 1; y is untouched by a flip across.
    EXPECT_EQ(Get("CornerFlipped").pivot, Vec2(1, 0)) << "the pivot mirrors with the picture";
    EXPECT_EQ(Get("SquareRed").pixelsPerUnit, 4) << "a copy keeps the pixels per unit";
    EXPECT_EQ(Get("Tile3").height, 4);
    EXPECT_FALSE(SpriteLibrary::Of(testing_support::EngineTestAssets())->Has("Tile"))
        << "a numbered definition only makes the numbered sprites";
}

// A broken asset folder: sprite files, templates naming sprites, and the message they give.
struct BadCase {
    // Also the source of the test's name, so two cases must still differ after everything but
    // letters and digits has turned into underscores.
    const char* what;
    const char* sprites;    // sprites/bad.json, or null
    const char* other;      // sprites/other.json, or null
    const char* templates;  // templates/bad.json, or null
    const char* file;       // the file the message must name
    const char* expected;   // a piece of the message: key, value and reason
};

class BadSpriteData : public ::testing::TestWithParam<BadCase> {};

// A case passes only if loading fails and the message holds both the file and the expected piece.
// They are searched for separately, so the wording around and between them is free to change.
TEST_P(BadSpriteData, FailsWithFileKeyAndValue) {
    const BadCase& c = GetParam();
    testing_support::ScratchAssets folder;
    // A null text means the file is not written at all, which is different from writing an empty
    // one.
    if (c.sprites) folder.Write("sprites/bad.json", c.sprites);
    if (c.other) folder.Write("sprites/other.json", c.other);
    if (c.templates) folder.Write("templates/bad.json", c.templates);
    std::string msg = folder.Load();
    // Load hands back the error message, and an empty one means the data was accepted. There is
    // nothing to search then, so the test stops here.
    ASSERT_FALSE(msg.empty()) << "loaded without complaint: " << c.what;
    EXPECT_NE(msg.find(c.file), std::string::npos) << msg;
    EXPECT_NE(msg.find(c.expected), std::string::npos) << msg;
}

// A fragment without outer braces, to be joined with a "sprites" part. Cases built on it can use
// only '.' and 'a' in their rows; any other character is an error, which some of them rely on.
constexpr const char* PALETTE = R"("palettes": {"p": {".": "transparent", "a": "#112233"}})";

// Takes the sprites as a JSON object, braces included, and does not check it. {"S": {}} comes out
// as one object with "palettes" first and "sprites" after it.
std::string WithPalette(const std::string& sprites) {
    return std::string("{") + PALETTE + R"(, "sprites": )" + sprites + "}";
}

// Kept alive for the test table, which holds plain pointers.
const std::string& Keep(std::string s) {
    // Each string has its own allocation because the vector moves its elements when it grows. A
    // short string can store its characters inside itself, so moving it would leave earlier
    // c_str() pointers dangling. Being local to the function, the vector is also set up on first
    // use, whenever the table is built.
    static std::vector<std::unique_ptr<std::string>> kept;
    kept.push_back(std::make_unique<std::string>(std::move(s)));
    return *kept.back();
}
// The returned pointer holds until the program's statics are destroyed, long enough for the table.
// Calling c_str() on WithPalette's result directly would leave a pointer to a destroyed temporary.
const char* P(const std::string& sprites) {
    return Keep(WithPalette(sprites)).c_str();
}

// These must match the paths the test body writes to, since they are looked for in the message.
constexpr const char* SPRITES = "sprites/bad.json";
constexpr const char* TEMPLATES = "templates/bad.json";

// Columns are the case, the two sprite files, the template file, the file to blame and the piece
// of message. Most pieces read key path, value as compact JSON, reason. For the rows "aa" and "a"
// the first sets the width to 2, so the blame falls on rows[1] with "a". A sprite defined in both
// files is blamed on other.json. Template cases write no sprite file, so any sprite they name is
// unknown.
INSTANTIATE_TEST_SUITE_P(
    Table, BadSpriteData,
    ::testing::Values(
        BadCase{"malformed JSON", "{", nullptr, nullptr, SPRITES, "not valid JSON"},
        BadCase{"unknown top key", R"({"sprite": {}})", nullptr, nullptr, SPRITES,
                "sprite: {}: unknown key"},
        BadCase{"rows of unequal length", P(R"({"S": {"palette": "p", "rows": ["aa", "a"]}})"),
                nullptr, nullptr, SPRITES,
                "sprites.S.rows[1]: \"a\": every row must be 2 characters long"},
        BadCase{"character not in the palette",
                P(R"({"S": {"palette": "p", "rows": ["a.", "ax"]}})"), nullptr, nullptr, SPRITES,
                "sprites.S.rows[1]: \"ax\": 'x' is not in palette p"},
        BadCase{"character outside ASCII",
                P("{\"S\": {\"palette\": \"p\", \"rows\": [\"a\u00e9\"]}}"), nullptr, nullptr,
                SPRITES, "sprites.S.rows[0]: \"a\u00e9\": rows are written in printable ASCII"},
        BadCase{"unknown palette", P(R"({"S": {"palette": "q", "rows": ["a"]}})"), nullptr, nullptr,
                SPRITES, "sprites.S.palette: \"q\": no palette by that name"},
        BadCase{"long palette key", R"({"palettes": {"p": {"ab": "#ffffff"}}})", nullptr, nullptr,
                SPRITES, "palettes.p.ab: \"#ffffff\": palette keys are single characters"},
        BadCase{"bad colour", R"({"palettes": {"p": {"a": "#12"}}})", nullptr, nullptr, SPRITES,
                "palettes.p.a: \"#12\": expected a colour"},
        BadCase{"palettes in a circle", R"({"palettes": {"p": {"base": "q"}, "q": {"base": "p"}}})",
                nullptr, nullptr, SPRITES, "palettes extend each other in a circle"},
        BadCase{"no rows", P(R"({"S": {"palette": "p"}})"), nullptr, nullptr, SPRITES,
                "sprites.S: {\"palette\":\"p\"}: a sprite needs \"rows\""},
        BadCase{"empty rows", P(R"({"S": {"palette": "p", "rows": []}})"), nullptr, nullptr,
                SPRITES, "sprites.S.rows: []: expected a list of rows"},
        BadCase{"unknown key", P(R"({"S": {"palette": "p", "rows": ["a"], "pivto": [0, 0]}})"),
                nullptr, nullptr, SPRITES, "sprites.S.pivto: [0,0]: unknown key of a sprite"},
        BadCase{"pixels per unit of 0",
                P(R"({"S": {"palette": "p", "rows": ["a"], "pixelsPerUnit": 0}})"), nullptr,
                nullptr, SPRITES, "sprites.S.pixelsPerUnit: 0: expected a number above 0"},
        BadCase{"copy of nothing", P(R"({"S": {"from": "Ghost"}})"), nullptr, nullptr, SPRITES,
                "sprites.S.from: \"Ghost\": no sprite by that name"},
        BadCase{"copies in a circle", P(R"({"A": {"from": "B"}, "B": {"from": "A"}})"), nullptr,
                nullptr, SPRITES, "sprites are made from each other in a circle"},
        BadCase{"rows and from",
                P(R"({"A": {"palette": "p", "rows": ["a"]}, "B": {"from": "A", "rows": ["a"]}})"),
                nullptr, nullptr, SPRITES, "sprites.B.rows: [\"a\"]: a sprite made from another"},
        BadCase{"recolour of a missing character",
                P(R"({"A": {"palette": "p", "rows": ["a"]}, "B": {"from": "A",
                      "recolor": {"z": "#ffffff"}}})"),
                nullptr, nullptr, SPRITES,
                "sprites.B.recolor.z: \"#ffffff\": 'z' is not in palette p"},
        BadCase{"palette swap that misses a character",
                R"({"palettes": {"p": {"a": "#112233", "b": "#445566"}, "q": {"a": "#000000"}},
                    "sprites": {"A": {"palette": "p", "rows": ["ab"]},
                                "B": {"from": "A", "palette": "q"}}})",
                nullptr, nullptr, SPRITES,
                "sprites.B.palette: \"q\": 'b' of the grid of A is not in palette q"},
        BadCase{"bad flip", P(R"({"A": {"palette": "p", "rows": ["a"], "flip": "z"}})"), nullptr,
                nullptr, SPRITES, "sprites.A.flip: \"z\": expected \"x\", \"y\" or \"xy\""},
        BadCase{"variant out of range",
                P(R"({"A": {"palette": "p", "rows": ["a"], "variants": [1, 2],
                      "variant": {"9": {}}}})"),
                nullptr, nullptr, SPRITES, "sprites.A.variant.9: {}: no such variant number"},
        BadCase{"sprite in two files", P(R"({"A": {"palette": "p", "rows": ["a"]}})"),
                R"({"sprites": {"A": {"palette": "p", "rows": ["a"]}}})", nullptr,
                "sprites/other.json", "sprites.A: \"A\": sprite defined twice (also in"},
        BadCase{"renderer naming no sprite", nullptr, nullptr,
                R"({"T": {"components": {"SpriteRenderer": {"sprite": "Nothing"}}}})", TEMPLATES,
                "T.components.SpriteRenderer.sprite: \"Nothing\": no sprite by that name"},
        BadCase{"unknown sorting layer", nullptr, nullptr,
                R"({"T": {"components": {"SpriteRenderer": {"sortingLayerName": "Ceiling"}}}})",
                TEMPLATES,
                "T.components.SpriteRenderer.sortingLayerName: \"Ceiling\": unknown sorting layer"},
        BadCase{"image naming no sprite", nullptr, nullptr,
                R"({"T": {"components": {"Image": {"sprite": "Nothing"}}}})", TEMPLATES,
                "T.components.Image.sprite: \"Nothing\": no sprite by that name"},
        BadCase{"text alignment misspelt", nullptr, nullptr,
                R"({"T": {"components": {"Text": {"alignment": "MiddleCentre"}}}})", TEMPLATES,
                "T.components.Text.alignment: \"MiddleCentre\": expected one of UpperLeft"},
        BadCase{"unknown font", nullptr, nullptr,
                R"({"T": {"components": {"Text": {"font": "Comic Sans"}}}})", TEMPLATES,
                "T.components.Text.font: \"Comic Sans\": unknown font"},
        BadCase{"camera size of 0", nullptr, nullptr,
                R"({"T": {"components": {"Camera": {"orthographicSize": 0}}}})", TEMPLATES,
                "T.components.Camera.orthographicSize: 0: expected a number above 0"},
        BadCase{"group alpha above 1", nullptr, nullptr,
                R"({"T": {"components": {"CanvasGroup": {"alpha": 2}}}})", TEMPLATES,
                "T.components.CanvasGroup.alpha: 2: expected a number from 0 to 1"}),
    [](const ::testing::TestParamInfo<BadCase>& info) {
        // Test names may hold only letters, digits and underscores, so "pixels per unit of 0"
        // becomes pixels_per_unit_of_0.
        std::string n;
        // The cast in the loop matters: isalnum is undefined for negative values, which a plain
        // char can have outside ASCII.
        for (char ch : std::string(info.param.what))
            n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

}  // namespace
