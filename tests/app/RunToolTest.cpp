// `vesperholt run`: the real game played headless from a script, its trace read back line by line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>

#include "app/RunTool.h"
#include "engine/DataError.h"
#include "support/GameAssets.h"
#include "support/TestWorld.h"

using engine::Json;

namespace {

struct Result {
    int code;
    std::string out, err;
    std::vector<Json> events;

    std::vector<Json> Of(const std::string& name) const {
        std::vector<Json> out;
        for (const Json& e : events)
            if (e["event"] == name) out.push_back(e);
        return out;
    }
};

// The runs share the game's data, loaded once; `ownData` runs load it as the command does.
Result Play(std::vector<std::string> args, const std::string& script = "", bool ownData = false) {
    std::istringstream in(script);
    std::ostringstream out, err;
    if (!script.empty()) args.insert(args.end(), {"--script", "-"});
    const engine::Assets* data = ownData ? nullptr : &testing_support::GameAssets();
    Result r{app::RunScriptedRun(args, in, out, err, data), out.str(), err.str(), {}};
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        Json j = Json::parse(line, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << line;
        r.events.push_back(j);
    }
    return r;
}

// Past the warning and the splash with a key each (a key that passes one is not Mark's), out of
// the free run's hallway through its right door (the run's opening takes him through it, some
// seconds after he steps in), and straight back through the door he arrives on.
const char* const OUT_AND_BACK = R"([
    {"hold": "Down", "for": 0.05},
    {"wait": 1.5},
    {"hold": "Down", "for": 0.05},
    {"wait": 0.5},
    {"press": "Right"},
    {"until": {"event": "room", "element": [7, 6]}, "timeout": 10},
    {"release": "Right"},
    {"press": "Left"},
    {"until": {"event": "room", "element": [6, 6]}, "timeout": 5},
    {"release": "Left"},
    {"wait": 0.5}
])";

TEST(RunTool, MarkWalksOutOfTheFreeRunHallwayAndBack) {
    Result r = Play({"--free", "--seed", "abc"}, OUT_AND_BACK);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;

    // Every line begins with its stamp and its name, in that order.
    const std::regex stamp(R"(^\{"t":\d+\.\d{3},"frame":\d+,"event":"[a-z_]+")");
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(std::regex_search(line, stamp)) << line;
    for (std::size_t i = 1; i < r.events.size(); ++i) {
        EXPECT_GE(r.events[i]["t"].get<double>(), r.events[i - 1]["t"].get<double>());
        EXPECT_GE(r.events[i]["frame"].get<int>(), r.events[i - 1]["frame"].get<int>());
    }

    const std::vector<Json> scenes = r.Of("scene");
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0]["name"], "floor");
    EXPECT_EQ(scenes[0]["level"], 1);

    const std::vector<Json> rooms = r.Of("room");
    ASSERT_EQ(rooms.size(), 3u) << r.out;
    EXPECT_EQ(rooms[0]["element"], Json::parse("[6, 6]"));
    EXPECT_TRUE(rooms[0]["door"].is_null()) << "the first room of the level";
    EXPECT_EQ(rooms[1]["element"], Json::parse("[7, 6]"));
    EXPECT_EQ(rooms[1]["type"], "HorizontalHallway");
    EXPECT_EQ(rooms[1]["door"], "R");
    EXPECT_EQ(rooms[2]["element"], Json::parse("[6, 6]"));
    EXPECT_EQ(rooms[2]["type"], rooms[0]["type"]);
    EXPECT_EQ(rooms[2]["door"], "L");

    // His steps along the hallway to its right door, each a whole tile, before he leaves.
    std::vector<Json> walked;
    for (const Json& s : r.Of("step"))
        if (s["who"] == "player" && s["t"].get<double>() < rooms[1]["t"].get<double>())
            walked.push_back(s["to"]);
    EXPECT_EQ(Json(walked), Json::parse("[[14, 17], [15, 17], [16, 17], [17, 17]]"));
    bool footsteps = false;
    for (const Json& s : r.Of("sound"))
        footsteps |= s["source"] == "sfx" && s["clip"].get<std::string>().rfind("footstep", 0) == 0;
    EXPECT_TRUE(footsteps) << "his steps sound on the effects source";

    const Json& end = r.events.back();
    EXPECT_EQ(end["event"], "end");
    EXPECT_EQ(end["element"], Json::parse("[6, 6]"));
    EXPECT_EQ(end["player"], Json::parse("[17, 17]")) << "back on the hallway's right door";
    EXPECT_EQ(end["level"], 1);
    EXPECT_EQ(end["hp"], 1);
    EXPECT_EQ(end["frames"], r.events.back()["frame"]);
}

TEST(RunTool, TheSameRunPrintsTheSameBytes) {
    const Result a = Play({"--free", "--seed", "abc"}, OUT_AND_BACK);
    const Result b = Play({"--free", "--seed", "abc"}, OUT_AND_BACK);
    ASSERT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    // Without a seed the list picks one, from the run's own state, the same every time; a run
    // that loads the data itself, as the command does, prints what one on shared data does.
    const Result c = Play({"--seconds", "1"}, "", true);
    const Result d = Play({"--seconds", "1"});
    ASSERT_EQ(c.code, 0) << c.err;
    EXPECT_EQ(c.out, d.out);
    EXPECT_NE(a.out, Play({"--free", "--seed", "other"}, OUT_AND_BACK).out);
}

TEST(RunTool, StepsArePacedInGameTime) {
    struct Case {
        std::vector<std::string> args;
        const char* script;
        int frames;
        const char* t;
    };
    const Case cases[] = {
        {{"--seconds", "1.5"}, "", 90, "1.500"},
        {{"--fps", "30", "--seconds", "1"}, "", 30, "1.000"},
        {{}, R"([{"frames": 10}, {"wait": 0.25}])", 25, "0.417"},
        // A tap is a finger down in one frame and up in the next.
        {{}, R"([{"tap": [15, 17]}, {"tapScreen": [0, 0]}, {"click": [1, 1]}])", 6, "0.100"},
        // The script ends first; --seconds plays on to its mark. One past it plays nothing more.
        {{"--seconds", "0.5"}, R"([{"wait": 0.25}])", 30, "0.500"},
        {{"--seconds", "0.1"}, R"([{"wait": 0.25}])", 15, "0.250"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Result r = Play(c.args, c.script);
        ASSERT_EQ(r.code, 0) << r.err;
        const std::string last = r.out.substr(r.out.rfind("{\"t\""));
        EXPECT_EQ(r.events.back()["frames"], c.frames);
        EXPECT_EQ(last.rfind(std::string("{\"t\":") + c.t + ",", 0), 0u) << last;
    }
}

TEST(RunTool, SetChangesLiveComponentsAndTheFlagFollows) {
    Result r = Play({"--free", "--seed", "abc"},
                    R"([{"frames": 3}, {"set": "GameManager.playerIsKillable=false"},
                       {"frames": 1}])");
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<Json> flags;
    for (const Json& f : r.Of("flag"))
        if (f["name"] == "playerIsKillable") flags.push_back(f);
    ASSERT_EQ(flags.size(), 1u) << r.out;
    EXPECT_EQ(flags[0]["value"], false);
    EXPECT_EQ(flags[0]["frame"], 3) << "at the frame the script set it";
}

TEST(RunTool, FromTheStartScreenATapGoesIntoTheHouse) {
    Result r = Play({"--from-start", "--seed", "abc"},
                    R"([{"until": {"event": "text", "text": "Tap or press any key"}, "timeout": 5},
                       {"tapScreen": [640, 360]},
                       {"until": {"event": "scene", "name": "floor"}, "timeout": 5}])");
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<Json> scenes = r.Of("scene");
    ASSERT_EQ(scenes.size(), 2u) << r.out;
    EXPECT_EQ(scenes[0]["name"], "start");
    EXPECT_EQ(scenes[0]["level"], 0) << "no controller yet";
    EXPECT_EQ(scenes[1]["level"], 1);
    EXPECT_EQ(r.Of("room").size(), 1u);
}

// A later floor of the story comes after the opening, whose cut-scene freed the starting door:
// Mark wakes and walks straight out, as he does when he falls to that floor.
TEST(RunTool, ALaterStoryFloorBeginsWithTheStartingDoorFree) {
    Result r = Play({"--seed", "s3", "--level", "2"}, R"([
        {"wait": 1}, {"tapScreen": [640, 360]}, {"wait": 1}, {"tapScreen": [640, 360]},
        {"until": {"event": "flag", "name": "doingSetup", "value": false}, "timeout": 10},
        {"press": "Down"}, {"frames": 2}, {"release": "Down"},
        {"press": "Down"},
        {"until": {"event": "room", "element": [6, 5]}, "timeout": 10},
        {"release": "Down"}
    ])");
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    EXPECT_EQ(r.Of("scene").at(0)["level"], 2);
    for (const Json& s : r.Of("sound")) EXPECT_NE(s["clip"], "door_heavy_stuck") << r.out;
}

TEST(RunTool, EscapePausesTheGameAndASecondQuitsItAndTheRunEndsThere) {
    // Two taps on the splash (the warning, then the splash itself) open his eyes. While the
    // pause screen holds the clock, only frames pass.
    Result r = Play({"--seed", "abc"}, R"([
        {"wait": 1}, {"tap": [15, 19]}, {"wait": 1}, {"tap": [15, 19]},
        {"until": {"event": "flag", "name": "doingSetup", "value": false}, "timeout": 5},
        {"press": "Escape"}, {"frames": 2}, {"release": "Escape"}, {"frames": 30},
        {"press": "Escape"}, {"frames": 30}])");
    EXPECT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.Of("paused").size(), 1u) << r.out;
    ASSERT_GE(r.events.size(), 2u);
    const Json& quit = r.events[r.events.size() - 2];
    EXPECT_EQ(quit["event"], "quit");
    EXPECT_EQ(r.events.back()["frame"], quit["frame"]) << "nothing is played after it";
}

TEST(RunTool, AnUntilThatTimesOutExitsThreeNamingTheStep) {
    Result r =
        Play({"--free", "--seed", "abc"},
             R"([{"wait": 0.1}, {"until": {"event": "room", "door": "T"}, "timeout": 0.5}])");
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.err.find("step 1: until"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    ASSERT_FALSE(r.events.empty());
    EXPECT_EQ(r.events.back()["event"], "end") << "the trace still ends with its end";
    EXPECT_EQ(r.events.back()["t"], 0.6);
}

TEST(RunTool, BadScriptsExitTwoNamingTheStepBeforeTheGameStarts) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"wait": 1})", "script: expected a JSON array"},
        {R"([{"wait": 1}, )", "is not valid JSON"},
        {R"([{"wait": 1}, {"jump": 1}])", "step 1: unknown step \"jump\""},
        {R"([{"wait": 1}, 3])", "step 1: expected an object"},
        {R"([{}])", "step 0: expected an object"},
        {R"([{"wait": -1}])", "step 0: wait: expected seconds"},
        {R"([{"wait": "1"}])", "step 0: wait: expected seconds"},
        {R"([{"wait": 1, "for": 2}])", "step 0: unknown key \"for\""},
        {R"([{"wait": 1, "frames": 2}])", "step 0: one step at a time"},
        {R"([{"frames": 1.5}])", "step 0: frames: expected a whole number"},
        {R"([{"press": "Space"}])", "step 0: press: unknown key \"Space\""},
        {R"([{"frames": 1}, {"release": "up"}])", "step 1: release: unknown key \"up\""},
        {R"([{"hold": "Up"}])", "step 0: hold needs \"for\""},
        {R"([{"hold": "Up", "for": null}])", "step 0: for: expected seconds"},
        {R"([{"tap": [1]}])", "step 0: tap: expected [X, Y]"},
        {R"([{"click": "here"}])", "step 0: click: expected [X, Y]"},
        {R"([{"tapScreen": [1280, 10]}])", "step 0: tapScreen: [1280,10] is off the"},
        {R"([{"until": {"name": "floor"}}])", "step 0: until expects"},
        {R"([{"until": {"event": "room"}, "timeout": 0}])", "step 0: timeout"},
        {R"([{"set": "GameManager.isFreeGame"}])", "step 0: set expects"},
        {R"([{"wait": 0}, {"set": "Nobody.field=1"}])", "step 1: set: unknown component Nobody"},
        {R"([{"set": "GameManager.isFreeGame=maybe"}])", "step 0: set: "},
    };
    for (const auto& [script, error] : cases) {
        SCOPED_TRACE(script);
        Result r = Play({}, script);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.out.empty()) << "nothing was played";
        EXPECT_NE(r.err.find(error), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST(RunTool, AScriptNestedPastAnyUseIsRefusedWhole) {
    // An `until` pattern is matched by walking it; a hostile script must not reach that walk.
    const std::string deep = R"([{"until": {"event": "room", "element": )" +
                             std::string(100000, '[') + std::string(100000, ']') + "}}]";
    Result r = Play({}, deep);
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find("nests deeper than 64 levels"), std::string::npos) << r.err;
}

TEST(RunTool, BadArgumentsExitTwoAndADataErrorOne) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--fps", "0"},
             {"--fps", "2.5"},
             {"--fps"},
             {"--seconds", "-1"},
             {"--seconds", "soon"},
             {"--from-start", "--level", "2"},
             {"--level", "1000"},
             {"--script"},
             {"--script", "/no/such/script.json"},
             {"--set", "Nobody.field=1"},
             {"--bogus"},
         }) {
        Result r = Play(args);
        EXPECT_EQ(r.code, 2) << args[0];
        EXPECT_TRUE(r.out.empty());
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    ::setenv("VESPERHOLT_ASSETS", testing_support::TestDataPath("board/no such folder").c_str(), 1);
    Result r = Play({"--seed", "abc"}, "", true);
    ::unsetenv("VESPERHOLT_ASSETS");
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find("no such folder"), std::string::npos) << r.err;
}

}  // namespace
