// The story and the free run played whole through `vesperholt run`, read back from the trace:
// the opening of each, the ending room, and a story won from the first tap to the closing text.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "StoryScript.h"
#include "app/RunScript.h"
#include "app/RunTool.h"
#include "engine/DataError.h"
#include "engine/Registry.h"
#include "support/GameAssets.h"

using engine::Json;
using namespace story_runs;

namespace {

// Skips a run that needs a part of the game not yet in this build (named by its component).
#define NEEDS(component, part)                             \
    if (!engine::ComponentRegistry::Get().Find(component)) \
    GTEST_SKIP() << "waits on " << (part) << " (" << (component) << ")"

// Script steps that walk Mark one tile a letter (U, D, L, R), a room a word: each word's last
// step takes him through a door (the next room event), and the last word's into the hole that
// wins the story (unless `intoTheHole` is false, when it too only takes him through a door).
constexpr const char* HIS_STEP = R"({"event": "step", "who": "player"})";

// One press of the key for U, D, L or R, held until `until` comes.
std::string Press(char letter, const char* until) {
    const std::string k = letter == 'U'   ? "Up"
                          : letter == 'D' ? "Down"
                          : letter == 'L' ? "Left"
                                          : "Right";
    return R"(, {"press": ")" + k + R"("}, {"until": )" + until +
           R"(, "timeout": 5}, {"release": ")" + k + R"("})";
}

std::string WalkRooms(const std::vector<std::string>& rooms, bool intoTheHole = true) {
    std::string steps;
    for (std::size_t r = 0; r < rooms.size(); ++r)
        for (std::size_t i = 0; i < rooms[r].size(); ++i) {
            const bool last = i + 1 == rooms[r].size();
            const char* until = !last                                  ? HIS_STEP
                                : r + 1 == rooms.size() && intoTheHole ? R"({"event": "game_won"})"
                                                                       : R"({"event": "room"})";
            steps += Press(rooms[r][i], until);
        }
    return steps;
}

// Steps inside the room he stands in, a tile a letter.
std::string Steps(const std::string& letters) {
    std::string steps;
    for (char c : letters) steps += Press(c, HIS_STEP);
    return steps;
}

// Waits for the stalker to step onto (x, y).
std::string StalkerAt(int x, int y, int timeout = 60) {
    return R"(, {"until": {"event": "step", "who": "Adam_Searching", "to": [)" + std::to_string(x) +
           ", " + std::to_string(y) + R"(]}, "timeout": )" + std::to_string(timeout) + "}";
}

// After the win at `won`: the ending room, its end, the closing text and level 1 again.
void ExpectTheEndingAndTheStoryAgain(const Trace& r, double won) {
    const Json* next = r.Find({{"event", "room"}}, won);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ((*next)["type"], "Endroom");
    const double end = r.When({{"event", "game_won_end"}}, won);
    EXPECT_GT(end, won);
    EXPECT_NE(r.Find({{"event", "text"}, {"object", "FloorText"}}, end), nullptr);
    EXPECT_NE(r.Find({{"event", "scene"}, {"level", 1}}, end), nullptr);
}

// Hidden in the cupboard, Mark stands on the tile in front of it, which the stalker's walk in
// crosses. Seeds "s3" and "abc" draw the cupboard over the bed, where it is moved from.
TEST(StoryRuns, TheStoryOpensWithAStuckDoorThatGivesWayForTheStalker) {
    NEEDS("StartingCupboardInteraction", "the furniture: hiding in the starting cupboard");
    for (const char* seed : {"s1", "s3", "s6", "abc"}) {
        SCOPED_TRACE(std::string("seed ") + seed);
        const Trace r = Play({"--seed", seed},
                             std::string("[") + THROUGH_THE_SPLASH + OUT_OF_THE_STARTING_ROOM + R"(,
            {"wait": 1}
        ])");
        ASSERT_EQ(r.code, 0) << r.err << r.out;

        // He wakes with a key once the eyes are open, and the clock starts.
        const double open = r.When(Flag("doingSetup", false));
        const double woke = r.When({{"event", "story"}, {"what", "woke"}});
        EXPECT_GT(woke, open);
        EXPECT_NEAR(r.When(Flag("isCounting", true)), woke, 0.001);
        const double up = r.When({{"event", "shown"}});
        EXPECT_GT(up, woke) << "the wake-up shows him";

        // The door holds: walking into it rattles it.
        const double rattle = r.When({{"event", "sound"}, {"source", "sfx"}}, up);
        ASSERT_GT(rattle, up);
        const std::string clip = r.Find({{"event", "sound"}, {"source", "sfx"}}, up)->at("clip");
        EXPECT_TRUE(clip == "door_heavy_stuck" || clip == "door_locked1") << clip;

        // He hides in the cupboard: the cut-scene begins, and 3 s later the door gives way.
        const double hidden = r.When({{"event", "hidden"}});
        ASSERT_GT(hidden, rattle);
        const double cutscene = r.When(Flag("isStartingCutscene", true));
        EXPECT_NEAR(cutscene, hidden, 0.1);
        const double door = r.When({{"event", "door"}, {"name", "StartingDoor"}});
        EXPECT_NEAR(door, cutscene + 3, 0.05);
        EXPECT_NEAR(r.When(Flag("isDoorStuck", false)), door, 0.02);

        // The stalker comes in through the door and walks past the cupboard, not into him.
        const std::vector<Json> steps = r.All({{"event", "step"}, {"who", "Adam_Searching"}});
        ASSERT_GE(steps.size(), 2u) << r.out;
        EXPECT_EQ(steps[0]["to"], Json::parse("[14, 17]"));
        EXPECT_EQ(steps[1]["to"], Json::parse("[15, 17]"));
        EXPECT_EQ(r.Find({{"event", "damage"}}), nullptr) << r.out;
        EXPECT_EQ(r.Find({{"event", "game_over"}}), nullptr);

        // Out of the cupboard once it is over, and down through the door into the hallway.
        const double over = r.When(Flag("isStartingCutscene", false), cutscene);
        const double out = r.When({{"event", "shown"}}, over);
        EXPECT_GT(out, over) << "no way out of the cupboard while the cut-scene plays";
        const Json* hallway = r.Find({{"event", "room"}, {"element", {6, 5}}}, out);
        ASSERT_NE(hallway, nullptr);
        EXPECT_EQ((*hallway)["door"], "B");
        EXPECT_EQ(r.events.back()["hp"], 1);
    }
}

TEST(StoryRuns, TheFreeRunOpensWithTheStalkerBehindTheTopDoorAndThenTheClockRuns) {
    const Trace r = Play({"--free", "--seed", "abc"}, std::string("[") + THROUGH_THE_SPLASH + R"(
        {"press": "Right"},
        {"until": {"event": "door", "name": "RightDoorStartingHallway"}, "timeout": 5},
        {"release": "Right"},
        {"until": {"event": "flag", "name": "hasDoneFreeGameCinematic", "value": true},
         "timeout": 15},
        {"wait": 1}
    ])");
    ASSERT_EQ(r.code, 0) << r.err << r.out;

    // The floor opens in the starting hallway, its top door's drowning under everything.
    EXPECT_EQ(r.Find({{"event", "room"}})->at("element"), Json::parse("[6, 6]"));
    const double splashGone = r.When(Flag("doingSetup", false));
    const double drowning = r.When({{"event", "sound"}, {"clip", "drowning"}});
    EXPECT_GT(drowning, 2) << "the drowning waits for the splash's second tap, at 2 s";

    // He steps into the right door: it opens, he is taken over and cannot be killed meanwhile.
    const double door = r.When({{"event", "door"}, {"name", "RightDoorStartingHallway"}});
    ASSERT_GT(door, splashGone);
    EXPECT_NEAR(r.When(Flag("playerIsKillable", false)), door, 0.05);
    const double trigger = r.When(Flag("isStartingFreeGameCinematic", true));
    EXPECT_GE(trigger, door) << "the trigger is the door's own tile";
    EXPECT_LT(trigger, door + 0.2);

    // The top door opens 1 s later, the stalker is seen behind it 1 s after that.
    EXPECT_NEAR(r.When({{"event", "door"}, {"name", "TopDoorStartingHallway"}}), trigger + 1, 0.05);
    EXPECT_NEAR(r.When({{"event", "story"}, {"what", "stalker_shown"}}), trigger + 2, 0.05);

    // Then he runs through the right door, and the clock starts as he gets himself back.
    const double out = r.When({{"event", "room"}, {"element", {7, 6}}, {"door", "R"}});
    EXPECT_NEAR(out, trigger + 5.5, 0.2) << "he looks, lights up, turns and goes";
    const double counting = r.When(Flag("isCounting", true));
    EXPECT_GT(counting, out) << "no clock before the opening is over";
    EXPECT_NEAR(r.When(Flag("hasDoneFreeGameCinematic", true)), counting, 0.001);
    EXPECT_NEAR(r.When(Flag("isStartingFreeGameCinematic", false)), counting, 0.001);
    EXPECT_NEAR(r.When(Flag("playerIsKillable", true)), counting, 0.001);
    const Json& end = r.events.back();
    EXPECT_GT(end["timeAlive"].get<double>(), 0.5);
    EXPECT_EQ(end["player"], Json::parse("[19, 17]")) << "one step into the next room";
}

TEST(StoryRuns, TheEndingRoomLetsTheStalkerOutAndTheStoryBeginsAgain) {
    const Trace r = Play({"--seed", "abc", "--level", "5", "--ending", "--seconds", "16"}, "");
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    ASSERT_EQ(r.Find({{"event", "scene"}})->at("level"), 6);
    EXPECT_EQ(r.Find({{"event", "room"}})->at("type"), "Endroom");

    // Nobody touches the door: it opens by itself after 5 s, the ghost comes out 1 s later.
    const double door = r.When({{"event", "door"}, {"name", "TopDoorBurnedroomHaunted"}});
    EXPECT_NEAR(door, 5, 0.05);
    const double shown = r.When({{"event", "story"}, {"what", "ending_ghost_shown"}});
    EXPECT_NEAR(shown, door + 1, 0.05);

    // One step down at 2 s, the jump scare at 3 s, and no step after it.
    const std::vector<Json> steps = r.All({{"event", "step"}, {"who", "Adam_Ending"}});
    ASSERT_EQ(steps.size(), 1u) << r.out;
    EXPECT_EQ(steps[0]["to"], Json::parse("[15, 16]"));
    EXPECT_GT(steps[0]["t"].get<double>(), shown + 2);
    const double scare = r.When({{"event", "story"}, {"what", "ending_jump_scare"}});
    EXPECT_NEAR(scare, shown + 3, 0.05);

    // The closing text 4 s after the ghost was shown, then level 1 again on the same seed.
    const double end = r.When({{"event", "game_won_end"}});
    EXPECT_NEAR(end, shown + 4, 0.05);
    const Json* closing = r.Find({{"event", "text"}, {"object", "FloorText"}}, end);
    ASSERT_NE(closing, nullptr);
    EXPECT_NE(closing->at("text").get<std::string>().find("Thank you for playing"),
              std::string::npos);
    const Json* again = r.Find({{"event", "scene"}, {"level", 1}}, end);
    ASSERT_NE(again, nullptr) << "the story starts over";
    const double restart = (*again)["t"].get<double>();
    EXPECT_NE(r.Find({{"event", "room"}, {"type", "StartingRoom"}}, restart), nullptr);
    EXPECT_NE(r.Find({{"event", "text"}, {"object", "Seed"}, {"text", "Seed: abc"}}, restart),
              nullptr);
    EXPECT_NE(r.Find(Flag("isGameWon", false), restart), nullptr);
}

TEST(StoryRuns, TheStoryIsWonFromTheFirstTapToTheClosingTextAndBeginsAgain) {
    // The haunted rooms' ghosts start dead as their rooms are shown, so the route passes both,
    // the bedroom first (the bathroom is haunted only once the bedroom ghost has died), and then
    // leaves through the burned room's hole. On seed "s3" the haunted bedroom is two rooms right
    // of the starting hallway, the haunted bathroom two rooms up from the room on the hallway's
    // left, and the burned room left of the room between those two; the walks were found with
    // the floor tool. Nothing else is switched off: Mark keeps ahead of the stalker.
    const Trace r = Play({"--seed", "s3", "--set", "HauntedBedroomGhost.KillGhostForTesting=true",
                          "--set", "ShowerGhost.KillGhostForTesting=true"},
                         std::string("[") + THROUGH_THE_SPLASH + OUT_OF_THE_STARTING_ROOM +
                             WalkRooms({"DRRR", "RRRRR", "RL", "LLLLL", "LLLLL", "LUUU", "URRRU",
                                        "UD", "DLLLL", "LLU"}) +
                             R"(,
            {"until": {"event": "scene", "level": 1}, "timeout": 30},
            {"wait": 1}
        ])");
    ASSERT_EQ(r.code, 0) << r.err << r.out;

    // The opening: the door stuck, the cut-scene, the door given way.
    const double cutscene = r.When(Flag("isStartingCutscene", true));
    ASSERT_GT(cutscene, 0);
    EXPECT_GT(r.When(Flag("isStartingCutscene", false)), cutscene);
    EXPECT_NEAR(r.When(Flag("isDoorStuck", false)), cutscene + 3, 0.05);

    // The haunted bedroom, then the haunted bathroom, each ghost dead as its room is shown.
    const Json* bedroom = r.Find({{"event", "room"}, {"element", {8, 5}}});
    ASSERT_NE(bedroom, nullptr);
    const double bed = (*bedroom)["t"].get<double>();
    EXPECT_NEAR(r.When({{"event", "flag"}, {"name", "BedroomGhost.isDead"}}), bed, 0.001);
    EXPECT_NEAR(r.When(Flag("isBedroomGhostDead", true)), bed, 0.001);
    const Json* bathroom = r.Find({{"event", "room"}, {"element", {5, 7}}}, bed);
    ASSERT_NE(bathroom, nullptr);
    const double bath = (*bathroom)["t"].get<double>();
    EXPECT_NEAR(r.When({{"event", "flag"}, {"name", "ShowerGhost.isDead"}}), bath, 0.001);
    EXPECT_NEAR(r.When(Flag("isBathroomGhostDead", true)), bath, 0.001);

    // The hole of the burned room wins the story rather than dropping Mark a floor.
    const Json* burned = r.Find({{"event", "room"}, {"type", "Burnedroom"}}, bath);
    ASSERT_NE(burned, nullptr);
    const double won = r.When({{"event", "game_won"}});
    EXPECT_GT(won, (*burned)["t"].get<double>());
    EXPECT_EQ(r.Find({{"event", "game_over"}}), nullptr) << "nobody caught him";
    const Json* next = r.Find({{"event", "room"}}, won);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ((*next)["type"], "Endroom") << "the next level is the ending room";

    // The ending room lets him out, the closing text runs, and the story begins again.
    const double end = r.When({{"event", "game_won_end"}});
    EXPECT_GT(end, won);
    const Json* closing = r.Find({{"event", "text"}, {"object", "FloorText"}}, end);
    ASSERT_NE(closing, nullptr);
    EXPECT_EQ(closing->at("text"),
              "\n\n\n\n\nThank you for playing\nVesperholt\n\nAll its pictures, sounds\nand "
              "music were made\nfor this game by\nthe team behind it");
    const Json* again = r.Find({{"event", "scene"}, {"level", 1}}, end);
    ASSERT_NE(again, nullptr);
    const double restart = (*again)["t"].get<double>();
    EXPECT_NE(r.Find({{"event", "room"}, {"type", "StartingRoom"}}, restart), nullptr);
    EXPECT_NE(r.Find(Flag("isGameWon", false), restart), nullptr);
}

// The stalker itself takes the shower ghost, as a player has it do: nothing is switched off in
// the haunted bathroom. The bedroom ghost starts dead through its switch, so that this run holds
// the bathroom on its own; the next one takes both ghosts. On seed "s3" the walk is the
// end-to-end one above: the bedroom two rooms right of the starting hallway, then two rooms up
// from the room on the hallway's left into the haunted bathroom. Its door (9, 24) is in the right
// column, kept free above it, (9, 25) to (9, 27), beside the shower on (8, 26); the water runs
// over the free floor only, that column and (8, 25) in front of the shower.
TEST(StoryRuns, TheStalkerTakesTheShowerGhostItIsLedToAndTheHoleThenWins) {
    // Mark waits on the bathroom's door tile, where the water never spreads, while the stalker
    // follows his trail. As it reaches the door of the hallway below, he goes up the free column
    // to the far corner. It comes in behind him, up the column where the ghost rises from the
    // water beside the shower, and runs into it or under it. Leaving the room ends the stalker's
    // hold after its kill; he runs for the burned room two rooms away.
    const Trace r =
        Play({"--seed", "s3", "--set", "HauntedBedroomGhost.KillGhostForTesting=true"},
             std::string("[") + THROUGH_THE_SPLASH + OUT_OF_THE_STARTING_ROOM +
                 WalkRooms({"DRRR", "RRRRR", "RL", "LLLLL", "LLLLL", "LUUU", "URRRU"}, false) +
                 StalkerAt(10, 18) + Steps("UUU") + R"(,
            {"until": {"event": "flag", "name": "ShowerGhost.isDead"}, "timeout": 10},
            {"wait": 1.5})" +
                 WalkRooms({"DDD", "DLLLL", "LLU"}) + R"(,
            {"until": {"event": "scene", "level": 1}, "timeout": 30},
            {"wait": 1}
        ])");
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    EXPECT_EQ(r.Find({{"event", "game_over"}}), nullptr) << "nobody caught him";

    // In the haunted bathroom the shower ghost is alive, the bedroom's having died.
    const Json* bathroom = r.Find({{"event", "room"}, {"element", {5, 7}}});
    ASSERT_NE(bathroom, nullptr);
    const double in = (*bathroom)["t"].get<double>();
    EXPECT_NE(r.Find({{"event", "spawn"}, {"who", "ShowerGhost"}}, in), nullptr);
    EXPECT_NE(r.Find({{"event", "step"}, {"who", "ShowerGhost"}}, in), nullptr) << "it jumps";
    // It rises only from the open floor: the shower, its free column and the tile in front of it.
    const std::vector<Json> open = {{8, 26}, {8, 25}, {9, 25}, {9, 26}, {9, 27}};
    for (const Json& jump : r.All({{"event", "step"}, {"who", "ShowerGhost"}}))
        EXPECT_NE(std::find(open.begin(), open.end(), jump["to"]), open.end()) << jump.dump();

    // The stalker follows him in and the ghost dies by it: the controller learns it at once, and
    // with both haunted rooms' ghosts dead the stalker turns to pushing.
    const double came = r.When({{"event", "step"}, {"who", "Adam_Searching"}, {"to", {9, 24}}}, in);
    ASSERT_GT(came, in) << "the stalker never came into the bathroom";
    const double died = r.When({{"event", "flag"}, {"name", "ShowerGhost.isDead"}});
    EXPECT_GT(died, came);
    EXPECT_NEAR(r.When(Flag("isBathroomGhostDead", true)), died, 0.001);
    EXPECT_NEAR(r.When({{"event", "flag"}, {"name", "stalker.Pushing"}, {"value", true}}), died,
                0.02);
    const Json* left = r.Find({{"event", "room"}}, died);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ((*left)["element"], Json::parse("[5, 6]")) << "he got out of the bathroom";

    // The burned room's hole wins; the ending room, the closing text and level 1 follow.
    const Json* burned = r.Find({{"event", "room"}, {"type", "Burnedroom"}}, died);
    ASSERT_NE(burned, nullptr);
    const double won = r.When({{"event", "game_won"}});
    EXPECT_GT(won, (*burned)["t"].get<double>());
    ExpectTheEndingAndTheStoryAgain(r, won);
}

// The story won as a player wins it, with no switch: the stalker takes both haunted ghosts.
// On seed "s3" the haunted bedroom is entered by its left door (24, 9), in its bottom row; its
// bed, and the ghost in it, stand on (26, 10), and the column above the door is free. Mark waits
// in the far corner (25, 11). The stalker follows his trail along the hallway at a tile a second;
// two tiles from the bedroom's door he stirs, and the waking ghost comes sideways to (25, 10)
// for him, harmless for its head start. The stalker, coming up from the door, runs into it there.
// Then on as in the run above, waiting in the hallway below the haunted bathroom for the stalker
// to come most of the way, since its wait after the kill has left it far behind.
TEST(StoryRuns, TheStalkerTakesBothHauntedGhostsAndTheStoryIsWonWithNoSwitch) {
    const Trace r = Play(
        {"--seed", "s3"},
        std::string("[") + THROUGH_THE_SPLASH + OUT_OF_THE_STARTING_ROOM +
            WalkRooms({"DRRR", "RRRRR"}, false) + Steps("RUU") + StalkerAt(22, 9) + Steps("DU") +
            R"(, {"until": {"event": "flag", "name": "BedroomGhost.isDead"}, "timeout": 10},
                {"wait": 0.5})" +
            WalkRooms({"DDL", "LLLLL", "LLLLL", "LUUU"}, false) + Steps("URRR") +
            StalkerAt(14, 9, 90) + WalkRooms({"U"}, false) + StalkerAt(10, 18) + Steps("UUU") +
            R"(,
            {"until": {"event": "flag", "name": "ShowerGhost.isDead"}, "timeout": 10},
            {"wait": 1.5})" +
            WalkRooms({"DDD", "DLLLL", "LLU"}) + R"(,
            {"until": {"event": "scene", "level": 1}, "timeout": 30},
            {"wait": 1}
        ])");
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    EXPECT_EQ(r.Find({{"event", "game_over"}}), nullptr) << "nobody caught him";

    // The bedroom: its ghost alive in its bed, up and after Mark, and dead by the stalker, which
    // lands in the bed.
    const Json* bedroom = r.Find({{"event", "room"}, {"element", {8, 5}}});
    ASSERT_NE(bedroom, nullptr);
    const double in = (*bedroom)["t"].get<double>();
    EXPECT_NE(r.Find({{"event", "spawn"}, {"who", "BedroomGhost"}, {"at", {26, 10}}}, in), nullptr);
    const double up = r.When({{"event", "step"}, {"who", "BedroomGhost"}, {"to", {25, 10}}}, in);
    ASSERT_GT(up, in) << "the ghost never left its bed";
    const double died = r.When({{"event", "flag"}, {"name", "BedroomGhost.isDead"}});
    EXPECT_GT(died, up);
    EXPECT_NEAR(r.When(Flag("isBedroomGhostDead", true)), died, 0.001);
    const double came = r.When({{"event", "step"}, {"who", "Adam_Searching"}, {"to", {25, 9}}}, in);
    EXPECT_GT(came, up);
    EXPECT_LT(came, died) << "the stalker came up from the door";
    EXPECT_NEAR(r.When({{"event", "step"}, {"who", "Adam_Searching"}, {"to", {26, 10}}}, died),
                died, 0.1)
        << "it takes the ghost's place in the bed";

    // The bathroom's ghost, haunting only now, dies by the stalker too; with both dead it pushes.
    const Json* bathroom = r.Find({{"event", "room"}, {"element", {5, 7}}}, died);
    ASSERT_NE(bathroom, nullptr);
    const double showerDied = r.When({{"event", "flag"}, {"name", "ShowerGhost.isDead"}});
    EXPECT_GT(showerDied, (*bathroom)["t"].get<double>());
    EXPECT_NEAR(r.When(Flag("isBathroomGhostDead", true)), showerDied, 0.001);
    EXPECT_NEAR(r.When({{"event", "flag"}, {"name", "stalker.Pushing"}, {"value", true}}),
                showerDied, 0.02);

    // The hole, the ending room, the closing text and the story again from level 1.
    const double won = r.When({{"event", "game_won"}}, showerDied);
    ASSERT_GT(won, 0);
    ExpectTheEndingAndTheStoryAgain(r, won);
}

// The same meeting with the door below: on seed "s12" the haunted bedroom is entered from the
// vertical hallway left of the starting hallway, by its bottom door (7, 16) in its left column;
// the bed stands on (8, 18). Mark waits in the top-left corner (7, 19) and stirs as the stalker
// comes through the hallway's top door (7, 12); the ghost comes sideways to (7, 18), the stalker
// comes up the column into it.
TEST(StoryRuns, TheStalkerTakesTheBedroomGhostComingUpFromItsBottomDoor) {
    const Trace r =
        Play({"--seed", "s12"}, std::string("[") + THROUGH_THE_SPLASH + OUT_OF_THE_STARTING_ROOM +
                                    WalkRooms({"DLLL", "LUUU"}, false) + Steps("UUU") +
                                    StalkerAt(7, 12, 90) + Steps("DU") + R"(,
            {"until": {"event": "flag", "name": "BedroomGhost.isDead"}, "timeout": 12},
            {"wait": 1}
        ])");
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    EXPECT_EQ(r.Find({{"event", "game_over"}}), nullptr);
    const Json* bedroom = r.Find({{"event", "room"}, {"arrival", "BotDoorBedroomHaunted"}});
    ASSERT_NE(bedroom, nullptr);
    const double in = (*bedroom)["t"].get<double>();
    const double up = r.When({{"event", "step"}, {"who", "BedroomGhost"}, {"to", {7, 18}}}, in);
    ASSERT_GT(up, in) << "the ghost never left its bed";
    const double died = r.When({{"event", "flag"}, {"name", "BedroomGhost.isDead"}});
    EXPECT_GT(died, up);
    EXPECT_GT(r.When({{"event", "step"}, {"who", "Adam_Searching"}, {"to", {7, 17}}}, in), up);
    EXPECT_NEAR(r.When(Flag("isBedroomGhostDead", true)), died, 0.001);
}

}  // namespace
