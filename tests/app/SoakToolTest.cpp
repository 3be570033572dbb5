// `vesperholt soak`: the autoplay bot's figures, its arguments, and the invariant checks, each
// shown to catch the fault it names.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "actors/Player.h"
#include "app/HeadlessGame.h"
#include "app/SoakChecks.h"
#include "app/SoakTool.h"
#include "board/BoardManager.h"
#include "engine/DataError.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "flow/GameManager.h"
#include "support/GameAssets.h"

namespace {

// What one soak leaves behind: the exit code, the figures printed to `out` and the complaints
// printed to `err`. The fields are filled by position in `Soak`, so their order matters.
struct Result {
    int code;
    std::string out, err;
};

// Runs the command in-process on the shared game data, with string streams in place of the
// console, so a test can read both outputs after it returns.
Result Soak(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = app::RunSoak(args, out, err, &testing_support::GameAssets());
    return {code, out.str(), err.str()};
}

// A first seed that is a whole number, negative ones included, counts upward: "-2" at index 3
// gives "1". Any other text keeps its name at index 0 and takes "-index" after that, so "12a" at 1
// is "12a-1" and a lone "-" becomes "--1".
TEST(SoakTool, SeedsAreNamedOnFromTheFirst) {
    const struct {
        const char* first;
        int index;
        const char* name;
    } cases[] = {{"1", 0, "1"},       {"1", 9, "10"},      {"-2", 3, "1"}, {"abc", 0, "abc"},
                 {"abc", 2, "abc-2"}, {"12a", 1, "12a-1"}, {"-", 1, "--1"}};
    for (const auto& c : cases)
        EXPECT_EQ(app::SoakSeedName(c.first, c.index), c.name) << c.first << " + " << c.index;
}

TEST(SoakTool, BadArgumentsExitTwoWithOneLine) {
    // Each pair is an argument list and a fragment its error must contain. `--seed` is refused
    // here because this command takes `--first-seed`.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--seeds", "0"}, "--seeds: expected a whole number"},
        {{"--seeds", "1.5"}, "--seeds: expected a whole number"},
        {{"--minutes", "0"}, "--minutes: expected game minutes"},
        {{"--minutes", "x"}, "--minutes: expected game minutes"},
        {{"--fps", "1001"}, "--fps: expected a whole number"},
        {{"--first-seed", ""}, "--first-seed needs a value"},
        {{"--report"}, "--report needs a value"},
        {{"--seed", "1"}, "unknown argument --seed"},
    };
    for (const auto& [args, want] : cases) {
        const Result r = Soak(args);
        EXPECT_EQ(r.code, 2) << want;
        EXPECT_NE(r.err.find(want), std::string::npos) << r.err;
        // One newline means one line of error, and the empty `out` below shows that no seed's
        // figures were printed.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(SoakTool, PlaysEachSeedAndSaysItsFiguresOnALineThenTheTotal) {
    // The two tests that write a report use different file names, so running them at the same time
    // does not mix their reports.
    const std::string report =
        (std::filesystem::temp_directory_path() / "vesperholt-soak-report.json").string();
    const Result r = Soak(
        {"--free", "--seeds", "2", "--first-seed", "soak", "--minutes", "0.5", "--report", report});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    std::istringstream lines(r.out);
    std::vector<std::string> said;
    for (std::string line; std::getline(lines, line);) said.push_back(line);
    // An assertion rather than an expectation, because the lines below index three entries: one
    // for each of the two seeds, then the total.
    ASSERT_EQ(said.size(), 3u) << r.out;
    EXPECT_EQ(said[0].rfind("seed soak: rooms ", 0), 0u) << said[0];
    EXPECT_EQ(said[1].rfind("seed soak-1: rooms ", 0), 0u) << said[1];
    EXPECT_EQ(said[2].rfind("total of 2 seeds: rooms ", 0), 0u) << said[2];
    // Half a game minute is 30 seconds, which at the default 60 frames a second makes the 1800
    // frames looked for here. The two seeds together make the 3600 in the report's total.
    for (const char* figure : {", floors ", ", deaths ", ", hides ", ", exits ", ", wins ",
                               ", frames 1800,", " MiB, faults 0"})
        EXPECT_NE(said[0].find(figure), std::string::npos) << figure << " in " << said[0];

    std::ifstream file(report);
    // With exceptions turned off, a missing or malformed report parses to a discarded value, which
    // the next assertion turns into an ordinary failure.
    const engine::Json j = engine::Json::parse(file, nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    EXPECT_EQ(j["mode"], "free");
    ASSERT_EQ(j["seeds"].size(), 2u);
    EXPECT_EQ(j["seeds"][1]["seed"], "soak-1");
    EXPECT_EQ(j["total"]["frames"], 3600);
    // Half a minute is enough for the bot to leave the hallway it starts in.
    EXPECT_GE(j["total"]["rooms"].get<int>(), 4) << r.out;
    std::remove(report.c_str());
}

TEST(SoakTool, TheBotGetsPastTheStorysStuckDoorByHidingAndGoesOn) {
    // Seed 2's starting cupboard can be hidden in: the bot must take it for the way past the
    // door (not hide for ever from a stalker waiting out of sight), then come out and explore.
    const std::string report =
        (std::filesystem::temp_directory_path() / "vesperholt-soak-story.json").string();
    const Result r =
        Soak({"--seeds", "1", "--first-seed", "2", "--minutes", "1", "--report", report});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    std::ifstream file(report);
    const engine::Json j = engine::Json::parse(file, nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    // Hiding at least once shows the bot used the cupboard, and three rooms or more show that it
    // went on afterwards instead of staying inside.
    EXPECT_GE(j["total"]["hides"].get<int>(), 1) << r.out;
    EXPECT_GE(j["total"]["rooms"].get<int>(), 3) << "out of the starting bedroom: " << r.out;
    std::remove(report.c_str());
}

TEST(SoakTool, LogLinesThatAreFaultsAreToldFromTalk) {
    // Pairs a log line with the kind of fault it counts as. An empty kind means ordinary talk,
    // which must not be counted.
    const std::pair<const char*, const char*> cases[] = {
        {"Instantiate: no template Prefabs\\Chair", "a template failed to load"},
        {"SpriteRenderer on Chair(Clone): no sprite \"Chair\"; add it", "a sprite failed to load"},
        {"AudioSource.Play on Tv: no sound named hum; check the sounds folder",
         "a sound failed to load"},
        {"StartCoroutine: Tv(Clone) is inactive", "an error was logged"},
        {"Invoke: Player has no operation Wake", "an error was logged"},
        {"No Floor7 Implmented", "a room template lacks a tile"},
        {"isInDoor: False", ""},
        {"RIGHT SECTTION", ""},
    };
    for (const auto& [line, kind] : cases) EXPECT_EQ(app::LoggedFault(line), kind) << line;
}

// The real game, its floor shown and played for a moment, with the checks watching.
class SoakChecksTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::HeadlessOptions options;
        options.seed = "checks";
        options.freeGame = true;
        game_ = std::make_unique<app::HeadlessGame>(options, &testing_support::GameAssets());
        // The checks are made before the floor loads, so they already exist while it does. They
        // are also declared after the game, so they are destroyed before it.
        checks_ = std::make_unique<app::SoakChecks>(game_->World(), "checks");
        game_->LoadFloor();
        Play(10);
        // Ten clean frames are required first, so a fault a test sees later comes from what that
        // test did.
        ASSERT_TRUE(checks_->Printed().empty()) << checks_->Printed().front();
    }
    // Steps the world by its own frame time and runs the checks after each step. `frame_` carries
    // on between calls, so the first frame a test plays is 11.
    void Play(int frames) {
        for (int i = 0; i < frames; ++i) {
            game_->World().Step(game_->World().frameTime);
            checks_->AfterFrame(++frame_);
        }
    }
    // Looks for a fragment in any printed line. A fault that persists is printed once, so use
    // `FaultCount` to see repeats.
    bool Said(const std::string& what) const {
        for (const std::string& line : checks_->Printed())
            if (line.find(what) != std::string::npos) return true;
        return false;
    }
    // Neither the tag lookup nor the component is checked for null, so call this only once the
    // floor has loaded and Mark exists.
    game::Player& Mark() {
        engine::GameObject* o = game_->World().FindWithTag("Player");
        return *o->GetComponent<game::Player>();
    }

    std::unique_ptr<app::HeadlessGame> game_;
    std::unique_ptr<app::SoakChecks> checks_;
    std::uint64_t frame_ = 0;
};

TEST_F(SoakChecksTest, MarkInAWallIsCaughtNamingSeedFrameAndTile) {
    game::BoardManager& board = game_->Board();
    // The shown room's bottom-left corner is wall.
    const engine::Vec2 corner = board.current_screen_start;
    // The physics body and the game object are both put on the corner, so the two agree on where
    // he stands when the next frame begins.
    Mark().rb2D->SetPosition(corner);
    Mark().gameObject().SetPosition({corner.x, corner.y, 0});
    Play(1);
    ASSERT_FALSE(checks_->Printed().empty());
    const std::string& line = checks_->Printed().front();
    EXPECT_EQ(line.rfind("seed checks frame 11: Mark stands inside", 0), 0u) << line;
    EXPECT_NE(
        line.find("[" + std::to_string(int(corner.x)) + ", " + std::to_string(int(corner.y)) + "]"),
        std::string::npos)
        << line;
    // Five more frames in the wall must add no printed line, yet must raise the count above the
    // number of lines.
    const std::size_t lines = checks_->Printed().size();
    Play(5);
    EXPECT_EQ(checks_->Printed().size(), lines) << "a fault that holds on is said once";
    EXPECT_GT(checks_->FaultCount(), static_cast<int>(lines)) << "and counted every frame";
}

TEST_F(SoakChecksTest, AShownTileThatIsNotTheSavedOneIsCaught) {
    game::BoardManager& board = game_->Board();
    // Two tiles in from the corner on both axes, cast to whole numbers because the board's grid is
    // indexed by tile.
    const int x = static_cast<int>(board.current_screen_start.x) + 2;
    const int y = static_cast<int>(board.current_screen_start.y) + 2;
    engine::GameObject* floor = board.loadedObjects_0.Get(x, y)->Get();
    ASSERT_NE(floor, nullptr);
    // Only the shown object is destroyed; the test leaves the board's saved tile alone, and that
    // mismatch is what the check must report.
    game_->World().Destroy(floor);
    Play(1);
    EXPECT_TRUE(Said("the shown room lacks the saved")) << checks_->FaultCount();
}

TEST_F(SoakChecksTest, AnErrorTheGameLogsIsAFault) {
    // Both hooks are called directly and no frame is played, so the count must be exactly two: one
    // from the error event's message, one from the log line.
    checks_->OnEvent("error", engine::Json{{"message", "Update of Tv failed: boom"}});
    checks_->OnLog("Invoke: Television has no operation TurnOnTV");
    EXPECT_TRUE(Said("an error was logged: Update of Tv failed: boom"));
    EXPECT_TRUE(Said("an error was logged: Invoke: Television has no operation"));
    EXPECT_EQ(checks_->FaultCount(), 2);
}

TEST_F(SoakChecksTest, TheRunTimerMayStartAgainButNeverGoBack) {
    game::GameManager& gm = *game::GameManager::instance;
    gm.timeAlive = 30;
    Play(1);
    gm.StartCounting();  // a new run from 0
    Play(1);
    // The timer has just dropped from 30 to a fresh start, and that must not count as a fault.
    EXPECT_EQ(checks_->FaultCount(), 0) << checks_->Printed().front();
    gm.timeAlive = 20;
    Play(1);
    // A drop from about 20 to 10 is no restart, so it must be reported. The fragment searched for
    // stops at "20", so decimals after it would still match.
    gm.timeAlive = 10;
    Play(1);
    EXPECT_TRUE(Said("the run timer ran backwards, from 20"));
}

}  // namespace
