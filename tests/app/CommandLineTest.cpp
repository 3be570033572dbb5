/*
 * Checks the path from the words of a command line to a running game. The parser tests are tables:
 * each row gives arguments and either the options they must produce or a piece of the error. The
 * Overrides tests carry parsed options further, into "Component.field=value" assignments that are
 * applied to a world before its scene is loaded, and then read the fields of the controller that
 * the load created. That controller is reached through a static pointer shared by the whole test
 * program, so the fixture resets it around each test. The last tests cover which scene comes first
 * and the refusal of data that lacks the game scene.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/StartScene.h"
#include "engine/World.h"
#include "flow/GameManager.h"
#include "support/GameAssets.h"
#include "support/ScratchAssets.h"

using app::Options;
using app::ParseCommandLine;

namespace {

TEST(CommandLine, ArgumentsToOptions) {
    struct Case {
        std::vector<std::string> args;
        Options want;
    };
    // Starts from default options and changes only what the row names, so each row also claims
    // that its arguments leave the other fields at their defaults.
    auto with = [](auto change) {
        Options o;
        change(o);
        return o;
    };
    const Case cases[] = {
        {{}, Options{}},
        {{"--free"}, with([](Options& o) { o.freeGame = true; })},
        {{"--debug"}, with([](Options& o) { o.debug = true; })},
        {{"--help"}, with([](Options& o) { o.help = true; })},
        {{"-h"}, with([](Options& o) { o.help = true; })},
        {{"--check-data"}, with([](Options& o) { o.checkData = true; })},
        {{"--trace", "/tmp/t.jsonl"}, with([](Options& o) { o.trace = "/tmp/t.jsonl"; })},
        {{"--seed", "ABC DEF"}, with([](Options& o) { o.seed = "ABC DEF"; })},
        {{"--seed=123"}, with([](Options& o) { o.seed = "123"; })},
        {{"--fullscreen"}, with([](Options& o) { o.fullscreen = true; })},
        {{"--windowed"}, with([](Options& o) { o.fullscreen = false; })},
        {{"--fullscreen", "--windowed"}, with([](Options& o) { o.fullscreen = false; })},
        {{"--set", "GameManager.levelStartDelay=1", "--set=Camera.fitWidth=12"},
         with([](Options& o) {
             // Both spellings, "--set X" and "--set=X", land in one list in the order given.
             o.sets = {"GameManager.levelStartDelay=1", "Camera.fitWidth=12"};
         })},
        {{"--free", "--seed", "x", "--debug", "--windowed"}, with([](Options& o) {
             o.freeGame = o.debug = true;
             o.seed = "x";
             o.fullscreen = false;
         })},
        {{"floor", "--seed", "A", "--level", "3"}, with([](Options& o) {
             // A tool's name in first place ends the parsing: the rest is handed on word for word,
             // so "--seed A" stays in toolArgs and seed keeps its default.
             o.floorTool = true;
             o.toolArgs = {"--seed", "A", "--level", "3"};
         })},
        {{"run", "--free", "--script", "-"}, with([](Options& o) {
             // Likewise, --free after run belongs to the tool and must not set freeGame here.
             o.runTool = true;
             o.toolArgs = {"--free", "--script", "-"};
         })},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        auto parsed = ParseCommandLine(c.args);
        ASSERT_TRUE(parsed.Ok()) << parsed.error;
        const Options& o = parsed.options;
        // Compared field by field so a failure names the field that differs. A field added to
        // Options is not covered until it gets a line here.
        EXPECT_EQ(o.help, c.want.help);
        EXPECT_EQ(o.checkData, c.want.checkData);
        EXPECT_EQ(o.trace, c.want.trace);
        EXPECT_EQ(o.freeGame, c.want.freeGame);
        EXPECT_EQ(o.debug, c.want.debug);
        EXPECT_EQ(o.fullscreen, c.want.fullscreen);
        EXPECT_EQ(o.seed, c.want.seed);
        EXPECT_EQ(o.sets, c.want.sets);
        EXPECT_EQ(o.floorTool, c.want.floorTool);
        EXPECT_EQ(o.runTool, c.want.runTool);
        EXPECT_EQ(o.toolArgs, c.want.toolArgs);
    }
}

TEST(CommandLine, ErrorsAreOneLine) {
    // The second part of each row is a piece to be found in the message, not the whole of it.
    // Arguments are counted from 1: in "--seed" followed by a bad byte, the bad one is argument 2,
    // and a tool's name in front makes it argument 3.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"-x"}, "unknown option -x"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed="}, "--seed needs a value"},
        {{"--trace"}, "--trace needs a value"},
        {{"--trace="}, "--trace needs a file"},
        {{"--set"}, "--set needs a value"},
        {{"--set", "GameManager.isFreeGame"}, "--set expects Component.field=value"},
        {{"--free=yes"}, "--free takes no value"},
        {{"level3"}, "unexpected argument \"level3\""},
        {{"--free", "floor"}, "floor must come first"},
        // Text that is not UTF-8 cannot become a field value or a line of JSON output.
        {{"--seed", "\xff"}, "argument 2 is not UTF-8 text"},
        {{"floor", "--seed", "\xff"}, "argument 3 is not UTF-8 text"},
        {{"--set", "BoardManager.chanceOfBathroom=\xff"}, "argument 2 is not UTF-8 text"},
        {{"--seed", "\xc0\xaf"}, "not UTF-8"},      // an overlong '/'
        {{"--seed", "\xed\xa0\x80"}, "not UTF-8"},  // a lone surrogate
        {{"--seed", "x", "run"}, "run must come first"},
        // Control characters in what is echoed back are written out, not obeyed.
        {{"\n"}, "unexpected argument \"\\n\""},
        {{"--bo\x1b[2Jgus"}, "unknown option --bo\\x1b[2Jgus"},
    };
    for (const auto& [args, error] : cases) {
        auto parsed = ParseCommandLine(args);
        // The first argument labels the failure, so a row needs at least one.
        EXPECT_FALSE(parsed.Ok()) << args.front();
        EXPECT_NE(parsed.error.find(error), std::string::npos) << parsed.error;
        // Checked for every row, but the rows with control characters depend on it: a newline in
        // an argument has to come back as a backslash and an n, or the message would break into
        // two lines.
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
        EXPECT_EQ(parsed.error.find('\x1b'), std::string::npos) << parsed.error;
    }
}

TEST(CommandLine, UsageNamesEveryOption) {
    // Looks for each word anywhere in the text, so wording and layout are free to change. A new
    // option has to be added to the list by hand.
    const std::string usage = app::Usage();
    for (const char* option : {"--free", "--seed", "--debug", "--fullscreen", "--windowed", "--set",
                               "--check-data", "--trace", "--help", "floor", "run", "--script"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

class Overrides : public ::testing::Test {
protected:
    // The pointer is static and would otherwise carry over from a test that ran earlier in the
    // same process.
    void SetUp() override { game::GameManager::instance = nullptr; }
    void TearDown() override {
        // The world goes first, while the pointer is still set; clearing it afterwards keeps the
        // next test from finding a controller whose world is gone.
        world.reset();
        game::GameManager::instance = nullptr;
    }
    std::unique_ptr<engine::World> world =
        std::make_unique<engine::World>(testing_support::GameAssets());
};

TEST_F(Overrides, OptionsReachTheGameController) {
    auto parsed = ParseCommandLine(
        {"--free", "--seed", "0042", "--debug", "--set", "GameManager.levelStartDelay=2.5"});
    ASSERT_TRUE(parsed.Ok());
    // The order is fixed as well: the named switches come first, then the --set assignments. The
    // seed is wrapped in quotes so that it is read as text; as a number, 0042 would lose its
    // leading zeros.
    EXPECT_EQ(app::FieldOverrides(parsed.options),
              (std::vector<std::string>{
                  "GameManager.isFreeGame=true", "GameManager.GameSeed=\"0042\"",
                  "GameManager.isDebugMode=true", "GameManager.levelStartDelay=2.5"}));
    std::string error;
    // Applied while no scene is loaded, so the values have to be kept until the load below creates
    // the controller they are meant for.
    ASSERT_TRUE(app::ApplyFieldOverrides(*world, parsed.options, &error)) << error;
    world->LoadSceneNow(app::GAME_SCENE);
    game::GameManager* gm = game::GameManager::instance;
    ASSERT_NE(gm, nullptr);
    EXPECT_TRUE(gm->isFreeGame);
    EXPECT_TRUE(gm->isDebugMode);
    EXPECT_FLOAT_EQ(gm->levelStartDelay, 2.5f);
    EXPECT_EQ(gm->GameSeed, "0042") << "a seed of digits stays text";
}

TEST_F(Overrides, ABadSetIsAOneLineError) {
    // Three ways to be wrong, in the order an assignment is read: the component, the field, and a
    // value that does not fit the field. For the last one the message must repeat the assignment.
    const std::pair<const char*, const char*> cases[] = {
        {"Nothing.field=1", "unknown component Nothing"},
        {"GameManager.noSuchField=1", "GameManager has no field noSuchField"},
        {"GameManager.isFreeGame=maybe", "GameManager.isFreeGame=maybe"},
    };
    for (const auto& [assignment, expected] : cases) {
        Options o;
        // Filled in directly, without the parser, so the errors come from applying the assignment.
        // No scene is loaded either: a bad name is refused at once, not when an object first needs
        // it.
        o.sets = {assignment};
        std::string error;
        EXPECT_FALSE(app::ApplyFieldOverrides(*world, o, &error)) << assignment;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(StartScene, TheFloorUntilAStartScreenExists) {
    const engine::Assets& assets = testing_support::GameAssets();
    // The expected answer is worked out from the data itself, so the test holds whether or not the
    // assets include a start scene.
    EXPECT_EQ(app::FirstScene(assets), assets.scenes.Find(app::START_SCENE) ? "start" : "floor");
}

TEST(StartScene, DataWithoutTheGameSceneIsRefused) {
    testing_support::ScratchAssets folder;
    engine::Assets assets;
    // The load has to succeed, so that the refusal below comes from the scene check and not from
    // broken data.
    ASSERT_EQ(folder.Load(assets), "");
    try {
        app::RequireGameScene(assets);
        // Reached only if nothing was thrown. An exception of another type passes the catch below
        // and fails the test as well.
        FAIL() << "a folder without scenes/floor.json passed";
    } catch (const engine::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("scenes/floor.json"), std::string::npos) << e.what();
    }
    // The counterpart: the same check lets the game's own data through, so it does not simply
    // refuse everything.
    EXPECT_NO_THROW(app::RequireGameScene(testing_support::GameAssets()));
}

}  // namespace
