/*
 * Tests the game's controller in a world loaded with the game's assets: seeds, level counting, the
 * run timer, ghost turns, the splash and wake-up, the floor card and the board generator.
 * LoadFloor loads the scene and returns the controller that GameManager::instance then points to.
 * The controller outlives a scene reload, so tests set its fields, reload, step a frame and read
 * what the load did with them. Setting level to 0 before that frame makes the load count as a new
 * game. Some tests switch doingSetup off by hand instead of playing the wake-up.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <set>

#include "engine/Random.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"
#include "flow/GameManager.h"
#include "ghosts/Enemy.h"
#include "support/GameAssets.h"

using namespace engine;
using game::GameManager;

namespace {

// A ghost that only counts its turns.
class CountingGhost : public game::Enemy {
public:
    int turns = 0;
    void MoveEnemy() override { ++turns; }
};

class Controller : public ::testing::Test {
protected:
    // The instance pointer is static and outlives the world of a test. Clearing it on both sides
    // keeps a test from starting with a pointer to a controller that went with an earlier world.
    void SetUp() override {
        GameManager::instance = nullptr;
        world = std::make_unique<World>(testing_support::GameAssets());
    }
    void TearDown() override {
        world.reset();
        GameManager::instance = nullptr;
    }
    GameManager* LoadFloor() {
        world->LoadSceneNow("floor");
        return GameManager::instance;
    }
    std::unique_ptr<World> world;
};

TEST(GameSeed, WeightedSumOfUtf16Units) {
    struct Case {
        const char* text;
        std::int32_t seed;
    };
    // Units are weighted 1, 2, 3 and so on, and an even sum is negated. "ab" is 97 + 2 * 98 = 293,
    // odd, so it stays; "abc" adds 3 * 99 for 590, even, so -590. The emoji is 0xD83D + 2 * 0xDE00
    // = 55357 + 113664 = 169021.
    for (const Case& c : {Case{"abc", -590}, Case{"a", 97}, Case{"", 0}, Case{"ab", 293},
                          Case{"\xC3\xA9", 233},                // é, one unit
                          Case{"\xF0\x9F\x98\x80", 169021}}) {  // an emoji: a surrogate pair
        EXPECT_EQ(GameManager::SeedFromText(c.text), c.seed) << c.text;
    }
    // A long text wraps around like a 32-bit sum.
    std::string longText(70000, 'z');
    // Summed in 64 bits and cut to 32 afterwards: 122 * 70000 * 70001 / 2 is about 2.99e11, far
    // above what 32 bits hold.
    std::uint64_t sum = 0;
    for (std::uint64_t i = 1; i <= longText.size(); ++i) sum += i * 'z';
    auto wrapped = static_cast<std::uint32_t>(sum);
    // Negated while unsigned, where wrapping is defined; negating the lowest signed value would
    // overflow.
    if (wrapped % 2 == 0) wrapped = 0u - wrapped;
    EXPECT_EQ(GameManager::SeedFromText(longText), static_cast<std::int32_t>(wrapped));
}

TEST_F(Controller, FirstLoadStartsTheControllerAndReloadsCountLevels) {
    GameManager* gm = LoadFloor();
    ASSERT_NE(gm, nullptr) << "the Loader made the controller and the load notification started it";
    EXPECT_EQ(gm->level, 1);
    EXPECT_TRUE(gm->doingSetup);
    EXPECT_FALSE(gm->GameSeed.empty()) << "a seed was picked from the list";
    EXPECT_EQ(world->app.sleepTimeout, Application::NEVER_SLEEP);
    EXPECT_EQ(world->Find("FloorImage"), nullptr) << "the floor card is hidden on the first level";
    EXPECT_NE(world->Find("SplashScreen"), nullptr);
    const std::vector<int> seeds = gm->LevelSeeds;

    // ReloadScene asks for the reload; it is carried out in the frame stepped next.
    world->ReloadScene();
    world->StepFrames(1);
    EXPECT_EQ(GameManager::instance, gm) << "the controller survives the reload";
    EXPECT_EQ(gm->level, 2);
    EXPECT_NE(world->Find("FloorImage"), nullptr) << "later levels show the floor card";
    EXPECT_EQ(world->Find("SplashScreen"), nullptr);
    EXPECT_EQ(gm->LevelSeeds, seeds);
    EXPECT_EQ(world->FindGameObjectsWithTag("GameController").size(), 1u)
        << "the reloaded scene's Loader makes no second controller";
}

TEST_F(Controller, SameGameSeedSameLevelSeedsAndRefillAtTheEnd) {
    GameManager* gm = LoadFloor();
    gm->GameSeed = "abc";
    gm->ApplyGameSeed();
    const std::vector<int> first = gm->LevelSeeds;
    // Moves the generator somewhere else first, so equal lists show that ApplyGameSeed seeds it
    // from the text again.
    Random::InitState(12345);
    gm->ApplyGameSeed();
    EXPECT_EQ(gm->LevelSeeds, first);
    // -590 is the seed of "abc", so the first draw by hand must equal the first level seed. The
    // draw leaves the generator one step on, which is where the refill below begins.
    Random::InitState(-590);
    EXPECT_EQ(Random::Range(INT_MAX, INT_MIN), first[0]);

    gm->level = GameManager::LEVEL_SEED_COUNT;
    // With level at LEVEL_SEED_COUNT the call refills the list, sets level back to 1 and returns
    // entry 1, not entry 0.
    int seed = gm->GetLevelSeed();
    EXPECT_EQ(gm->level, 1);
    EXPECT_EQ(seed, gm->LevelSeeds[1]);
    EXPECT_NE(gm->LevelSeeds, first) << "the refill continues the generator's sequence";
}

TEST_F(Controller, SeedListPicksOneOfItsPiecesUntrimmed) {
    GameManager* gm = LoadFloor();
    gm->GameSeedFile.text = "a, b,c";
    std::set<std::string> seen;
    // The seed is cleared in each round, because a load keeps one that is already set, as "fixed"
    // shows below. Sixty generator seeds give each of the three pieces many chances to come up.
    for (int i = 0; i < 60; ++i) {
        gm->GameSeed.clear();
        Random::InitState(i);
        world->ReloadScene();
        gm->level = 0;  // the next load is a new game, which picks again
        world->StepFrames(1);
        seen.insert(gm->GameSeed);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"a", " b", "c"}));
    gm->GameSeed = "fixed";
    gm->level = 0;
    world->ReloadScene();
    world->StepFrames(1);
    EXPECT_EQ(gm->GameSeed, "fixed");
}

TEST_F(Controller, RunTimerThresholds) {
    GameManager* gm = LoadFloor();
    struct Case {
        float at;
        bool two, three, four;
    };
    // The marks lie on both sides of the thresholds: isfreeAchivementTime2 is raised between 119
    // and 130, isfreeAchivementTime3 between 130 and 310, isfreeAchivementTime4 between 310 and
    // 601.
    for (const Case& c : {Case{119, false, false, false}, Case{130, true, false, false},
                          Case{310, true, true, false}, Case{601, true, true, true}}) {
        gm->StartCounting();
        // Cleared by hand so that a flag found set was raised in this round.
        gm->isfreeAchivementTime2 = gm->isfreeAchivementTime3 = gm->isfreeAchivementTime4 = false;
        gm->worldIsGlitching = false;
        // Climb to the mark in steps, as the game does, so each threshold is passed in order.
        for (float t = 0; t < c.at; t += 10) {
            gm->timeAlive = t;
            world->StepFrames(1);
        }
        gm->timeAlive = c.at;
        world->StepFrames(1);
        EXPECT_EQ(gm->isfreeAchivementTime2, c.two) << c.at;
        EXPECT_EQ(gm->isfreeAchivementTime3, c.three) << c.at;
        EXPECT_EQ(gm->isfreeAchivementTime4, c.four) << c.at;
        EXPECT_EQ(gm->worldIsGlitching, c.four) << c.at;
        EXPECT_EQ(gm->isWorldGlitching(), c.four);
    }
    gm->StopCounting();
    float frozen = gm->timeAlive;
    world->StepFrames(5);
    EXPECT_EQ(gm->timeAlive, frozen);
}

TEST_F(Controller, GhostTurnsSkipWaitersAndDropTheDestroyed) {
    GameManager* gm = LoadFloor();
    const std::size_t floorGhosts = gm->enemies.size();  // the stalker the floor made
    std::vector<CountingGhost*> ghosts;
    for (const char* n : {"G1", "G2", "G3"}) {
        auto* g = world->CreateObject(n)->AddComponent<CountingGhost>();
        gm->AddEnemyToList(g);
        ghosts.push_back(g);
    }
    gm->doingSetup = false;
    world->StepFrames(2);
    for (auto* g : ghosts) EXPECT_EQ(g->turns, 2);

    // From 2 turns each: G1 waits and stays at 2, G2 is destroyed, G3 takes one per frame and gets
    // to 4. Taking G2 out of the list must not make the loop pass over G3 behind it.
    ghosts[0]->isWaitingToMove = true;
    world->Destroy(&ghosts[1]->gameObject());
    world->StepFrames(1);  // G2 goes at the end of this frame
    world->StepFrames(1);
    EXPECT_EQ(ghosts[0]->turns, 2) << "a waiting ghost takes no turn";
    EXPECT_EQ(ghosts[2]->turns, 4) << "the ghost after a dropped one keeps its turn";
    EXPECT_EQ(gm->enemies.size(), floorGhosts + 2u);
    EXPECT_FALSE(gm->enemiesMoving);

    gm->isGameOver = true;
    world->StepFrames(1);
    EXPECT_EQ(ghosts[2]->turns, 4) << "no turns after a game over";
}

// The phone's back key; a desktop's Escape has its pause screen first (PauseScreenTest).
TEST_F(Controller, EscapeQuitsOnlyWhenPlaying) {
    world->app.platform = RuntimePlatform::Android;
    GameManager* gm = LoadFloor();
    auto press = [&] {
        Input::Of(*world).PressKey(KeyCode::Escape);
        Input::Of(*world).ReleaseKey(KeyCode::Escape);
        world->StepFrames(1);
    };
    press();
    EXPECT_FALSE(world->app.quitRequested) << "ignored during setup";
    gm->doingSetup = false;
    gm->isGameOver = true;
    press();
    EXPECT_FALSE(world->app.quitRequested) << "ignored after a game over";
    gm->isGameOver = false;
    press();
    EXPECT_TRUE(world->app.quitRequested);
}

TEST_F(Controller, GhostFlagsAndTheirLogLine) {
    GameManager* gm = LoadFloor();
    LogCapture log;
    gm->SetIsBedroomGhostDead(true);
    EXPECT_TRUE(log.Contains("SetIsBedroomGhostDead True"));
    EXPECT_FALSE(gm->HasWinConditionBeenMet());
    EXPECT_FALSE(gm->isWorldGlitching());
    // One dead ghost is not enough; the second meets the win condition and makes the world glitch.
    gm->SetIsBathroomGhostDead(true);
    EXPECT_TRUE(gm->HasWinConditionBeenMet());
    EXPECT_TRUE(gm->isWorldGlitching());
    // A new game restores the flags the template started with.
    gm->level = 0;
    world->ReloadScene();
    world->StepFrames(1);
    EXPECT_FALSE(gm->GetIsBathroomGhostDead());
    EXPECT_FALSE(gm->GetIsBedroomGhostDead());
}

}  // namespace

namespace {

TEST_F(Controller, SplashTapsFadeTheWarningThenOpenTheEyes) {
    GameManager* gm = LoadFloor();
    world->StepFrames(1);
    ASSERT_NE(world->Find("WarningSplash"), nullptr);
    gm->HideSplashScreen();
    EXPECT_TRUE(gm->warningSplashIsFading);
    // Well inside the fade, so the next tap falls while warningSplashIsFading is still on.
    world->StepFrames(10);
    gm->HideSplashScreen();  // a second tap during the fade does nothing more
    EXPECT_NE(world->Find("SplashScreen"), nullptr);
    world->RunSeconds(1.2);
    EXPECT_EQ(world->Find("WarningSplash"), nullptr) << "the warning faded out and was hidden";
    EXPECT_FALSE(gm->warningSplashIsFading);
    EXPECT_NE(world->Find("SplashScreen"), nullptr)
        << "the fade alone does not take the splash away";
    EXPECT_TRUE(gm->doingSetup);

    gm->HideSplashScreen();
    EXPECT_EQ(world->Find("SplashScreen"), nullptr);
}

// Waking: the two lids start shut over each other and part, top up and bottom down, every frame
// until they are open; then the setup is over.
TEST_F(Controller, TheEyelidsPartOverTheWakeUp) {
    GameManager* gm = LoadFloor();
    world->StepFrames(1);
    gm->HideSplashScreen();  // the warning
    world->RunSeconds(1.2);
    gm->HideSplashScreen();  // the title: the eyes open
    GameObject* top = world->Find("TopLid");
    GameObject* bottom = world->Find("BottomLid");
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    const float h = static_cast<float>(world->screen.height);
    // The gap between the lids' edges in pixels: below 0 while they overlap.
    auto gap = [&] { return UiScreenRect(*top)->min.y - UiScreenRect(*bottom)->max.y; };
    // Must come before the first call of gap, which reads both rectangles without a check.
    ASSERT_TRUE(UiScreenRect(*top) && UiScreenRect(*bottom));
    EXPECT_LT(gap(), 0) << "the eyes start shut";
    EXPECT_NEAR(UiScreenRect(*top)->max.y, h, 0.5f) << "the top lid hangs from the top";
    EXPECT_NEAR(UiScreenRect(*bottom)->min.y, 0, 0.5f) << "the bottom one rises from the bottom";
    int frames = 0;
    float last = gap();
    while (gm->doingSetup && frames < 600) {
        world->StepFrames(1);
        ++frames;
        const float now = gap();
        EXPECT_GT(now, last) << "frame " << frames << ": the lids part every frame";
        last = now;
    }
    EXPECT_FALSE(gm->doingSetup) << "open eyes end the setup";
    EXPECT_GT(frames, 15) << "the parting is seen, not a jump";
    EXPECT_LT(frames, 60) << "the lids open at 10 units of scale a second";
    EXPECT_GT(last, 0.6f * h) << "open, they leave most of the screen to the room";
    // At 10 units a second one frame moves the scale by about 0.17, so the last step may miss 1 by
    // that much; 0.25 leaves room for it.
    EXPECT_NEAR(top->GetComponent<RectTransform>()->scale.y, 1, 0.25);
}

TEST_F(Controller, LaterLevelsShowTheFloorCardForTheDelay) {
    GameManager* gm = LoadFloor();
    world->ReloadScene();
    world->StepFrames(1);
    ASSERT_EQ(gm->level, 2);
    EXPECT_NE(world->Find("FloorImage"), nullptr);
    world->RunSeconds(gm->levelStartDelay - 0.1);
    EXPECT_NE(world->Find("FloorImage"), nullptr);
    world->RunSeconds(0.2);
    EXPECT_EQ(world->Find("FloorImage"), nullptr) << "the card goes after the delay";
}

TEST_F(Controller, FadeCanvasMovesOnePerDurationAndLandsOnTheEnd) {
    LoadFloor();
    GameObject* o = world->CreateObject("Group");
    auto* group = o->AddComponent<engine::CanvasGroup>();
    // FadeCanvas is static and has no object of its own, so an empty component is there to run its
    // routine.
    struct Fade : Component {};
    auto* runner = o->AddComponent<Fade>();
    // The alpha falls by 1.0 per duration, not by the distance to the end value: 0.5 at 0.5 s,
    // about 0.1 at 0.9 s. With the time up at 1 s it is set to 0.5, so it jumps back up.
    runner->StartCoroutine(GameManager::FadeCanvas(group, 1, 0.5f, 1));
    world->RunSeconds(0.5);
    EXPECT_NEAR(group->alpha, 0.5f, 0.03f) << "half the duration took half of 1.0 away";
    world->RunSeconds(0.4);
    EXPECT_NEAR(group->alpha, 0.1f, 0.03f) << "it goes past the end value before the time is up";
    world->RunSeconds(0.2);
    EXPECT_EQ(group->alpha, 0.5f) << "and lands on it when the time is up";
}

}  // namespace

#include "board/BoardManager.h"

namespace {

TEST_F(Controller, TheFloorGeneratorIsReachedThroughTheController) {
    GameManager* gm = LoadFloor();
    ASSERT_NE(gm->boardScript, nullptr) << "the generator sits on the controller's object";
    const auto* tiles = gm->GetSavedStaticObjects();
    ASSERT_NE(tiles, nullptr);
    const game::tile* first = tiles->Get(12, 16);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->layer_0.has_value()) << "the first room starts at (12, 16)";
    // The saved cell and the loaded cell are looked up by the same coordinates: the first must
    // have its layer_0 filled at (12, 16), the second must hold an object there.
    ASSERT_NE(gm->GetLoadedObjects_0(), nullptr);
    EXPECT_TRUE(gm->GetLoadedObjects_0()->Get(12, 16)->Get() != nullptr) << "and it is shown";
}

}  // namespace
