#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <sstream>

#include "app/FloorTool.h"
#include "engine/DataError.h"
#include "engine/Random.h"
#include "flow/GameManager.h"
#include "support/TestWorld.h"

using engine::Json;

namespace {

struct Result {
    int code;
    std::string out, err;
};

Result RunTool(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int code = RunFloorTool(args, out, err);
    return {code, out.str(), err.str()};
}

Json Parse(const Result& r) {
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << "one object on one line";
    return Json::parse(r.out);
}

// The tiles of the room cell at (x0, y0): position, base and furniture.
Json CellTiles(const Json& floor, int x0, int y0) {
    Json out = Json::array();
    for (const Json& t : floor["tiles"]) {
        const int x = t["x"], y = t["y"];
        if (x >= x0 && x < x0 + 6 && y >= y0 && y < y0 + 8)
            out.push_back(
                {{"x", x}, {"y", y}, {"layer_0", t["layer_0"]}, {"layer_1", t["layer_1"]}});
    }
    return out;
}

// The room type of a floor element, or "" when none is recorded.
std::string TypeAt(const Json& floor, int x, int y) {
    for (const Json& t : floor["roomTypes"])
        if (t["element"] == Json::array({x, y})) return t["type"];
    return "";
}

TEST(FloorTool, PrintsTheFloorOfASeed) {
    Json j = Parse(RunTool({"--seed", "abc"}));
    EXPECT_EQ(j["gameSeed"], "abc");
    EXPECT_EQ(j["gameSeedValue"], -590);
    EXPECT_EQ(j["level"], 1);
    EXPECT_TRUE(j["levelSeed"].is_null());
    EXPECT_EQ(j["roomSeedElement"], Json::array({6, 6}));
    EXPECT_EQ(j["currentScreenStart"], Json::array({12, 16}));
    EXPECT_EQ(j["currentScreenEnd"], Json::array({15, 19}));
    EXPECT_EQ(j["player"], Json::array({14, 17}));
    // The starting room's right door has had the starting bathroom built beside it as the room
    // was shown, and that build writes its kind into the shown room's cell.
    EXPECT_EQ(j["roomTypes"], Json::parse(R"([{"element": [6, 6], "type": "StartingBathroom"}])"));
    ASSERT_EQ(j["tiles"].size(), 32u) << "the starting room's 16 tiles and the bathroom's";
    EXPECT_EQ(j["tiles"][0], Json::parse(R"({"x": 12, "y": 16, "layer_0": "OuterBotLeftWallBedroom",
        "layer_1": null, "layer_2": null, "layer_0_state": null, "layer_1_state": null})"));
    EXPECT_TRUE(j["savedObjects"].empty());
    EXPECT_EQ(j["flags"]["floorExitChance"], 12) << "raised by each of the two rooms built";
    EXPECT_EQ(j["flags"]["floorHasExit"], false);
}

TEST(FloorTool, TheSameArgumentsPrintTheSameBytes) {
    const std::vector<std::string> args{"--seed", "vesper", "--walk", "B,L,R,R", "--level", "2"};
    Result a = RunTool(args);
    Result b = RunTool(args);
    ASSERT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(RunTool({"--seed", "vesper", "--walk", "B,L,R,R", "--level", "3"}).out, a.out);
}

TEST(FloorTool, WithoutASeedTheListPicksTheSameOneEveryTime) {
    engine::Random::InitState(12345);
    Result a = RunTool({});
    engine::Random::InitState(777);
    Result b = RunTool({});
    ASSERT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    EXPECT_FALSE(Json::parse(a.out)["gameSeed"].get<std::string>().empty());
}

TEST(FloorTool, ADataErrorExitsWithOne) {
    ::setenv("VESPERHOLT_ASSETS", testing_support::TestDataPath("board/no such folder").c_str(), 1);
    Result r = RunTool({"--seed", "abc"});
    ::unsetenv("VESPERHOLT_ASSETS");
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find("no such folder"), std::string::npos) << r.err;
}

TEST(FloorTool, LevelsSeedFromTheirOwnEntry) {
    Json j = Parse(RunTool({"--seed", "abc", "--level", "3"}));
    engine::Random::InitState(game::GameManager::SeedFromText("abc"));
    int seeds[4] = {};
    for (int i = 0; i < 4; ++i) seeds[i] = engine::Random::Range(INT_MAX, INT_MIN);
    EXPECT_EQ(j["levelSeed"], seeds[3]);
    EXPECT_EQ(j["level"], 3);
}

TEST(FloorTool, WalksAsThePlayerDoes) {
    Json j = Parse(RunTool({"--seed", "abc", "--walk", "B"}));
    EXPECT_EQ(j["currentScreenStart"], Json::array({12, 8}));
    EXPECT_EQ(j["roomSeedElement"], Json::array({6, 5}));
    bool startingHallway = false;
    for (const Json& t : j["tiles"])
        startingHallway |= t["layer_0"].get<std::string>() == "BotDoorStartingHallway";
    EXPECT_TRUE(startingHallway) << "walking out of the starting room asks for the hallway";
}

TEST(FloorTool, TheStartingRoomsAskForTheirNeighboursOnlyOnce) {
    // Walking back through the starting room's doors into the bathroom or hallway that already
    // stand must not leave the request behind for the next new room entered the same way.
    struct Walk {
        const char* seed;
        const char* walk;
    };
    for (const Walk& w : {Walk{"s1", "RLBBR"}, Walk{"s1", "BTBB"}, Walk{"s3", "BTBB"}}) {
        const Json j = Parse(RunTool({"--seed", w.seed, "--walk", w.walk}));
        const Json& at = j["roomSeedElement"];
        const std::string type = TypeAt(j, at[0], at[1]);
        EXPECT_NE(type, "StartingBathroom") << w.seed << " " << w.walk;
        const int x0 = j["currentScreenStart"][0], y0 = j["currentScreenStart"][1];
        for (const Json& t : CellTiles(j, x0, y0))
            EXPECT_EQ(t["layer_0"].get<std::string>().find("StartingHallway"), std::string::npos)
                << w.seed << " " << w.walk << ": a second starting hallway at " << t;
    }
}

TEST(FloorTool, FreeGameAndOverrides) {
    Json free = Parse(RunTool({"--seed", "abc", "--free"}));
    EXPECT_EQ(free["flags"]["hasGhostFollower"], true);
    // The hallway, the two cells above it kept unbuilt, and the rooms its side doors pre-build.
    EXPECT_EQ(free["roomTypes"].size(), 5u);
    Json forced =
        Parse(RunTool({"--seed", "abc", "--free", "--set", "BoardManager.forceAllDoors=true",
                       "--set", "BoardManager.isDebugMode=true"}));
    EXPECT_EQ(forced["tiles"][0]["layer_2"], "Debug");
}

TEST(FloorTool, TheEndingLevelAndForcedBuilds) {
    Json ending = Parse(RunTool({"--seed", "abc", "--ending"}));
    EXPECT_EQ(ending["level"], 2) << "the load after a win";
    ASSERT_EQ(ending["roomTypes"].size(), 1u);
    EXPECT_EQ(ending["roomTypes"][0]["type"], "Endroom");

    // The starting room's right door builds the starting bathroom beside it without showing
    // it, and walking through that door then shows that very room instead of building one.
    Json plain = Parse(RunTool({"--seed", "abc"}));
    const Json bathroom = CellTiles(plain, 18, 16);
    ASSERT_FALSE(bathroom.empty()) << "built by the door as the starting room was shown";
    EXPECT_EQ(bathroom[0]["layer_0"], "OuterBotLeftWallBathroom");
    EXPECT_EQ(plain["currentScreenStart"], Json::array({12, 16})) << "built, not shown";
    EXPECT_EQ(TypeAt(plain, 6, 6), "StartingBathroom") << "written into the shown room's cell";
    Json forced = Parse(RunTool({"--seed", "abc", "--force", "ForceRoomRightDoor"}));
    EXPECT_FALSE(CellTiles(forced, 18, 16).empty()) << "asked again, built again";

    Json walked = Parse(RunTool({"--seed", "abc", "--walk", "R"}));
    EXPECT_EQ(walked["currentScreenStart"], Json::array({18, 16}));
    EXPECT_EQ(CellTiles(walked, 18, 16), bathroom) << "the door's room, not a new one";
    // The starting room, taken down, rebuilds itself from its seed, writing its kind into the
    // cell he now stands in.
    EXPECT_EQ(TypeAt(walked, 7, 6), "StartingRoom");

    // The free run's hallway pre-builds the rooms beside it, once each, in the order asked.
    Json hallway =
        Parse(RunTool({"--seed", "abc", "--free", "--force", "ForceRoomLeftDoorStartingHallway",
                       "--force", "ForceRoomRightDoorStartingHallway"}));
    Json again = Parse(RunTool(
        {"--seed", "abc", "--free", "--force", "ForceRoomLeftDoorStartingHallway", "--force",
         "ForceRoomRightDoorStartingHallway", "--force", "ForceRoomLeftDoorStartingHallway"}));
    EXPECT_GT(hallway["roomTypes"].size(), 3u);
    EXPECT_EQ(hallway["tiles"], again["tiles"])
        << "a second request for the same side builds nothing";
}

TEST(FloorTool, BadArgumentsAndDoorlessSides) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--level", "0"},
             {"--level", "two"},
             {"--level", "1000"},
             {"--walk", "X"},
             {"--seed"},
             {"--bogus"},
             {"--set", "Nobody.field=1"},
             {"--set", "BoardManager.nothing=1"},
             {"--set", "BoardManager.forceAllDoors=maybe"},
             {"--set", "justtext"},
             {"--seed", "abc", "--walk", "T"},  // the starting room has no top door
             {"--force", "ForceEverything"},
             {"--force"},
             // the story's starting room has no starting-hallway door to force from
             {"--seed", "abc", "--force", "ForceRoomLeftDoorStartingHallway"},
         }) {
        Result r = RunTool(args);
        EXPECT_EQ(r.code, 2) << args[0];
        EXPECT_TRUE(r.out.empty());
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

}  // namespace
