// The starting hallway's top door played through `vesperholt run`: in the story Mark comes down
// onto the hallway's own door, drawn open, and can go back up through it to his room; in the free
// run the same door holds, with the stalker behind it, and he says he won't go back.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "StoryScript.h"
#include "app/RunScript.h"
#include "app/RunTool.h"
#include "engine/DataError.h"
#include "support/GameAssets.h"

using engine::Json;
using namespace story_runs;

namespace {

// Out of the starting room as every story run leaves it, and a moment in the hallway.
const std::string INTO_THE_HALLWAY = std::string(OUT_OF_THE_STARTING_ROOM) + R"(,
    {"wait": 1})";

const Json WONT_GO_BACK = {{"event", "speech"}, {"text", "I won't go back!"}};

// Several seeds: the room beside the hallway, built as the hallway shows, differs between them.
TEST(StartingHallwayRuns, MarkComesDownOntoTheHallwaysOwnTopDoorAndGoesBackUpThroughIt) {
    for (const char* seed : {"s1", "s3", "s6", "abc"}) {
        SCOPED_TRACE(std::string("seed ") + seed);
        const Trace down =
            Play({"--seed", seed}, std::string("[") + THROUGH_THE_SPLASH + INTO_THE_HALLWAY + "]");
        ASSERT_EQ(down.code, 0) << down.err << down.out;

        // He arrives on the hallway's top door, the scripted one, below the starting room's.
        const Json* hallway = down.Find({{"event", "room"}, {"element", {6, 5}}});
        ASSERT_NE(hallway, nullptr) << down.out;
        EXPECT_EQ((*hallway)["door"], "B");
        EXPECT_EQ((*hallway)["arrival"], "TopDoorStartingHallway");
        const double in = (*hallway)["t"].get<double>();
        EXPECT_NE(
            down.Find({{"event", "log"}, {"line", "TopDoorStartingHallway touched by Player"}}, in),
            nullptr)
            << "he stands in the door's own area";
        EXPECT_EQ(down.events.back()["player"], Json::parse("[14, 10]"));
        // No door had to be cut: neither this one nor those of the rooms built beside it.
        EXPECT_EQ(down.All({{"event", "door_cut"}}), std::vector<Json>{}) << down.out;

        // Back up: the door is passable once the first escape is behind him, and leads to his
        // room, where he stands on its bottom door.
        const Trace back =
            Play({"--seed", seed}, std::string("[") + THROUGH_THE_SPLASH + INTO_THE_HALLWAY + R"(,
            {"press": "Up"},
            {"until": {"event": "room", "element": [6, 6]}, "timeout": 3},
            {"release": "Up"},
            {"wait": 0.5}
        ])");
        ASSERT_EQ(back.code, 0) << back.err << back.out;
        const Json* up = back.Find({{"event", "room"}, {"element", {6, 6}}}, in);
        ASSERT_NE(up, nullptr);
        EXPECT_EQ((*up)["door"], "T");
        EXPECT_EQ((*up)["arrival"], "BotDoorStartingBedroom");
        EXPECT_EQ(back.events.back()["player"], Json::parse("[14, 16]"));
        EXPECT_EQ(back.Find(WONT_GO_BACK), nullptr) << "that is the free run's line";
    }
}

// In the free run the top door never gives way: walking into it, Mark stays in the hallway and
// says so. On seed "s3" the door stands right above where he starts, on "abc" three tiles on.
TEST(StartingHallwayRuns, TheFreeRunsTopDoorHoldsAndMarkWillNotGoBack) {
    struct Case {
        const char* seed;
        int right;  // steps along the hallway to stand below the door
        int doorX;
    };
    for (Case c : {Case{"s3", 0, 13}, Case{"abc", 3, 16}}) {
        SCOPED_TRACE(std::string("seed ") + c.seed);
        std::string walk;
        for (int i = 0; i < c.right; ++i)
            walk += R"({"press": "Right"},
                {"until": {"event": "step", "who": "player"}, "timeout": 3},
                {"release": "Right"},)";
        const Trace r =
            Play({"--free", "--seed", c.seed}, std::string("[") + THROUGH_THE_SPLASH + walk + R"(
            {"press": "Up"},
            {"until": {"event": "speech", "text": "I won't go back!"}, "timeout": 3},
            {"wait": 1},
            {"release": "Up"},
            {"wait": 0.5}
        ])");
        ASSERT_EQ(r.code, 0) << r.err << r.out;
        EXPECT_EQ(r.All({{"event", "room"}}).size(), 1u) << "still the level's first room";
        EXPECT_EQ(r.events.back()["player"], Json({c.doorX, 17})) << "below the door";
        EXPECT_EQ(r.Find({{"event", "door"}, {"name", "TopDoorStartingHallway"}}), nullptr)
            << "it opens only for the stalker";
    }
}

}  // namespace
