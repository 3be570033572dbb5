// The player's side of the ends of a run: his death reaches the controller's game over with the
// ghost that struck, the free run's way out ends the run, and the burned exit wins the story.
#include <gtest/gtest.h>

#include "actors/PlayerKit.h"
#include "engine/Trace.h"
#include "ghosts/Enemy.h"

using namespace engine;
using player_kit::Stage;

namespace {

// The sink hands over every trace event as it is emitted, and the fixture keeps a copy of each, so
// a test reads what was reported from the log as well as from the controller's flags. The log
// grows for the whole test and is not cleared between steps, so the counts are totals.
class PlayerEnding : public Stage {
protected:
    struct Event {
        std::string name;
        Json fields;
    };
    std::vector<Event> Events(const std::string& name) const {
        std::vector<Event> out;
        for (const auto& e : events)
            if (e.name == name) out.push_back(e);
        return out;
    }
    // The object carries the "(Clone)" suffix of a spawned ghost, while the reports are expected
    // to name it without: "Adam_Searching(Clone)" comes out as "Adam_Searching".
    game::Enemy* Ghost() {
        GameObject* o = world->CreateObject("Adam_Searching(Clone)");
        o->SetPosition({13, 20, 0});
        return o->AddComponent<game::Enemy>();
    }
    // Declared before the sink that writes into it: members are destroyed in reverse order, so the
    // sink is gone before the vector is.
    std::vector<Event> events;
    trace::ScopedSink sink{[this](std::string_view e, const Json& f) {
        events.push_back({std::string(e), f});
    }};
};

TEST_F(PlayerEnding, EveryHitIsReportedAndTheLastOneEndsTheRun) {
    game::Player* mark = MakePlayer();
    game::Enemy* ghost = Ghost();
    mark->food = 2;
    mark->LoseFood(1, ghost);
    ASSERT_EQ(Events("damage").size(), 1u);
    EXPECT_EQ(Events("damage")[0].fields, (Json{{"hp", 1}, {"by", "Adam_Searching"}}));
    EXPECT_FALSE(gm->isGameOver);
    mark->LoseFood(1, ghost);
    EXPECT_EQ(Events("damage").back().fields, (Json{{"hp", 0}, {"by", "Adam_Searching"}}));
    EXPECT_TRUE(gm->isGameOver);
    ASSERT_EQ(Events("game_over").size(), 1u);
    EXPECT_EQ(Events("game_over")[0].fields["attacker"], "Adam_Searching");
    // A hit after death is still reported, with hp going below zero and a null "by" as no ghost is
    // passed, but it must not end the run again.
    mark->LoseFood(1, nullptr);
    EXPECT_EQ(Events("damage").back().fields, (Json{{"hp", -1}, {"by", nullptr}}));
    EXPECT_EQ(Events("game_over").size(), 1u) << "one game over per death";
}

TEST_F(PlayerEnding, TheFreeRunsWayOutEndsTheRunAtItsTime) {
    gm->isFreeGame = true;
    Tile("Exit", "Exit", "Default", {15, 21}, true);
    game::Player* mark = MakePlayer();
    gm->StartCounting();
    // 90 seconds must open the text as 01:30; searching backwards from position 0 makes the check
    // below a prefix test.
    gm->timeAlive = 90;
    Press(KeyCode::UpArrow);
    Seconds(0.4);
    Release(KeyCode::UpArrow);
    ASSERT_TRUE(AnimatorOf(mark).GetBool("MarkExiting"));
    EXPECT_FALSE(gm->isCounting) << "the clock stops as he leaves";
    ASSERT_EQ(Events("game_over").size(), 1u);
    EXPECT_EQ(Events("game_over")[0].fields["attacker"], nullptr);
    const std::string text = Events("game_over")[0].fields["text"];
    EXPECT_EQ(text.rfind("You ran for\n01:30\n\n", 0), 0u) << text;
    EXPECT_EQ(gm->level, 1);
    // The level is still 1 when the game over is reported, so the reload comes later, within these
    // seconds.
    Seconds(7);
    EXPECT_EQ(gm->level, 2) << "the game over reloads into a new floor";
}

TEST_F(PlayerEnding, TheBurnedExitWinsOnceBothHauntedRoomsAreFreed) {
    gm->isBedroomGhostDead = gm->isBathroomGhostDead = true;
    Tile("Exit", "BurnedExit", "Default", {15, 21}, true);
    MakePlayer();
    world->StepFrames(1);
    ASSERT_TRUE(game::SoundManager::instance->musicSource->IsPlaying());
    Press(KeyCode::UpArrow);
    Seconds(0.4);
    Release(KeyCode::UpArrow);
    EXPECT_TRUE(Events("game_won").empty()) << "after his exit delay";
    // Polls up to 120 frames and stops at the first report, so the test does not depend on the
    // exact delay.
    for (int frame = 0; frame < 120 && Events("game_won").empty(); ++frame) world->StepFrames(1);
    ASSERT_EQ(Events("game_won").size(), 1u);
    EXPECT_TRUE(gm->isGameWon);
    EXPECT_FALSE(game::SoundManager::instance->musicSource->IsPlaying()) << "his win stops it";
}

}  // namespace
