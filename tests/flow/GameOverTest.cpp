// The ends of a run on the real floor scene: game over with its jump scare and texts, the table
// of longest runs, winning, and the closing that starts the story again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

#include "engine/Random.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "ghosts/Enemy.h"
#include "platform/PrefStore.h"
#include "support/GameAssets.h"

using namespace engine;
using game::GameManager;

namespace {

// One traced event with its payload copied out, so a test can look at it after the call that
// raised it has returned.
struct Event {
    std::string name;
    Json fields;
};

// Fixture for a run's end. It holds a fresh world per test and a log of the trace events raised
// while the test runs, which is how the tests see what a game over did.
class Ending : public ::testing::Test {
protected:
    void SetUp() override {
        // Both controllers are reached through static pointers that outlive a world, so they are
        // cleared before a new world is built; otherwise a test could pick up the controller of
        // the one before.
        GameManager::instance = nullptr;
        game::SoundManager::instance = nullptr;
        world = std::make_unique<World>(testing_support::GameAssets());
    }
    void TearDown() override {
        // The world goes first and the statics are cleared after it, so neither is left pointing
        // into destroyed objects when the next test starts.
        world.reset();
        GameManager::instance = nullptr;
        game::SoundManager::instance = nullptr;
    }
    // Loads the floor scene and returns the controller it brings up. Overrides have to be added
    // before the load, since the controller takes its field values then. The seed is pinned to
    // "abc", which the runs table test expects to find beside each run it records.
    GameManager* LoadFloor(bool freeGame) {
        std::string error;
        if (freeGame) {
            EXPECT_TRUE(world->AddFieldOverride("GameManager.isFreeGame=true", &error));
        }
        EXPECT_TRUE(world->AddFieldOverride("GameManager.GameSeed=\"abc\"", &error)) << error;
        world->LoadSceneNow("floor");
        return GameManager::instance;
    }
    // A ghost with the sprite of a tile (one unit square), standing in the room.
    game::Enemy* Ghost(std::vector<std::string> lines = {}) {
        // The "(Clone)" ending is deliberate: the trace is expected to name the attacker
        // "Adam_Searching", without it.
        GameObject* o = world->CreateObject("Adam_Searching(Clone)");
        o->tag = "Enemy";
        o->SetPosition({13, 17, 0});
        auto* sprite = o->AddComponent<SpriteRenderer>();
        // The sprite is borrowed from the scene, so a floor has to be loaded before this is
        // called.
        sprite->sprite = SomeSprite();
        auto* ghost = o->AddComponent<game::Enemy>();
        ghost->GameOverText = std::move(lines);
        return ghost;
    }
    // Returns the name held by the first renderer whose sprite really resolves, or an empty string
    // when no object has one.
    std::string SomeSprite() {
        for (GameObject* o : world->AllObjects())
            if (auto* r = o->GetComponent<SpriteRenderer>(); r && r->GetSprite()) return r->sprite;
        return {};
    }
    // Returns copies in the order they were raised, so the result stays valid after events is
    // cleared.
    std::vector<Event> Events(const std::string& name) const {
        std::vector<Event> out;
        for (const auto& e : events)
            if (e.name == name) out.push_back(e);
        return out;
    }
    // Puts stored runs into the controller's store, as earlier launches left them.
    void Store(GameManager* gm, std::vector<std::string> runs) {
        // Entry i goes under HISCORE_KEYS[i], so the list may not be longer than the key table. An
        // empty entry is skipped, which leaves its key absent instead of storing an empty value.
        for (std::size_t i = 0; i < runs.size(); ++i)
            if (!runs[i].empty())
                gm->Prefs().Set(GameManager::HISCORE_KEYS[i], runs[i], gm->playerPrefsPassword);
    }
    // Reads with the same password that Store and the controller use. The tests count on an absent
    // key coming back as an empty string.
    std::string Stored(GameManager* gm, const std::string& key) {
        return gm->Prefs().Get(key, gm->playerPrefsPassword);
    }

    std::unique_ptr<World> world;
    std::vector<Event> events;
    // Declared after events so that it is destroyed before the vector its callback appends to. The
    // callback gets only a view and a reference, hence the copies.
    trace::ScopedSink sink{[this](std::string_view e, const Json& f) {
        events.push_back({std::string(e), f});
    }};
};

// The runs table after one free run ends, for the stored runs it meets.
TEST_F(Ending, AFreeRunEntersTheLongestRuns) {
    struct Case {
        const char* what;
        std::vector<std::string> before;  // Hiscore1..3, "" for none
        float run;
        // The place the run takes, counted from 1; 0 means it did not enter the table.
        int rank;
        std::vector<std::string> after;
        const char* text;
    };
    // A run takes the first place whose time it beats, and those below move down one. With 300,
    // 200 and 100 stored, 150 beats only the 100, so it ranks 3 and the 100 drops out. Times show
    // minutes within the hour: 3725 s is 62 min 5 s, and 62 less 60 gives 02:05.
    const std::vector<Case> cases = {
        {"the first run of an empty store",
         {"", "", ""},
         42.5f,
         1,
         {"42.5", "", ""},
         "You ran for\n00:42\n\nLongest runs\nNEW: 00:42\n"},
        {"a run between the second and the third",
         {"300", "200", "100"},
         150,
         3,
         {"300", "200", "150"},
         "You ran for\n02:30\n\nLongest runs\n05:00\n03:20\nNEW: 02:30\n"},
        {"a run shorter than all three",
         {"300", "200", "100"},
         50,
         0,
         {"300", "200", "100"},
         "You ran for\n00:50\n\nLongest runs\n05:00\n03:20\n01:40\n"},
        {"a new longest run pushes the others down",
         {"300", "200", "100"},
         400,
         1,
         {"400", "300", "200"},
         "You ran for\n06:40\n\nLongest runs\nNEW: 06:40\n05:00\n03:20\n"},
        {"a new second with one stored run",
         {"300", "", ""},
         120,
         2,
         {"300", "120", ""},
         "You ran for\n02:00\n\nLongest runs\n05:00\nNEW: 02:00\n"},
        {"an hour is not shown",
         {"", "", ""},
         3725,
         1,
         {"3725", "", ""},
         "You ran for\n02:05\n\nLongest runs\nNEW: 02:05\n"},
        {"a value that is not a number counts as none",
         {"42,5", "", ""},
         10,
         1,
         {"10", "", ""},
         "You ran for\n00:10\n\nLongest runs\nNEW: 00:10\n"},
        {"a run of no time writes nothing",
         {"", "", ""},
         0,
         0,
         {"", "", ""},
         "You ran for\n00:00\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case rebuilds the world by hand, because runs stored by the case before would
        // otherwise still be in the table.
        TearDown();
        SetUp();
        events.clear();
        GameManager* gm = LoadFloor(true);
        ASSERT_NE(gm, nullptr);
        Store(gm, c.before);
        // The level is what the "_level" companion key should hold afterwards, checked below as
        // "4".
        gm->level = 4;
        gm->timeAlive = c.run;
        EXPECT_EQ(gm->UpdateLongestRuns(c.run), c.rank);
        for (int i = 0; i < 3; ++i) {
            const std::string key = GameManager::HISCORE_KEYS[i];
            EXPECT_EQ(Stored(gm, key), c.after[i]) << key;
            // Every write of a key writes its companions; untouched keys keep none.
            const bool written = c.after[i] != c.before[i] || (c.rank == i + 1);
            EXPECT_EQ(Stored(gm, key + "_seed"), written ? "abc" : "") << key;
            EXPECT_EQ(Stored(gm, key + "_level"), written ? "4" : "") << key;
            EXPECT_EQ(Stored(gm, key + "_date").empty(), !written) << key;
        }
        // The same run through the real game over shows the same table.
        TearDown();
        // Another fresh world is needed here, as the direct call above has already entered this
        // run and a second entry would change the table.
        SetUp();
        events.clear();
        gm = LoadFloor(true);
        Store(gm, c.before);
        gm->timeAlive = c.run;
        // With no ghost given, the run length comes from timeAlive and the traced attacker is
        // null.
        gm->GameOver(nullptr);
        auto over = Events("game_over");
        ASSERT_EQ(over.size(), 1u);
        EXPECT_EQ(over[0].fields["attacker"], nullptr);
        EXPECT_EQ(over[0].fields["text"], c.text);
    }
}

TEST_F(Ending, TheSplashShowsTheTableOrNoRunsYet) {
    GameManager* gm = LoadFloor(true);
    // A missing object gives "(none)", so a failure tells an absent splash from one with the wrong
    // text.
    auto splashText = [&] {
        GameObject* runs = world->Find("SplashScreen/LongestRuns");
        return runs ? runs->GetComponent<Text>()->text : std::string("(none)");
    };
    EXPECT_EQ(splashText(), "No runs yet");
    // The gap in the second place is left out of the list instead of showing as a blank line.
    // 61.25 shows as 01:01 and 7 as 00:07.
    Store(gm, {"61.25", "", "7"});
    // A reload raises the level by one, so starting from 0 brings the scene back as level 1, where
    // the splash is shown.
    gm->level = 0;
    world->ReloadScene();
    world->StepFrames(1);
    EXPECT_EQ(splashText(), "Longest runs\n01:01\n00:07\n") << "no line marked new";
}

TEST_F(Ending, AStoryDeathShowsOneOfTheGhostsLinesEquallyOften) {
    GameManager* gm = LoadFloor(false);
    game::Enemy* ghost = Ghost({"It found you.", "Not again."});
    std::map<std::string, int> seen;
    const int N = 400;
    for (int i = 0; i < N; ++i) {
        events.clear();
        // GameOver ignores calls while this flag is set, so it is lowered by hand before each
        // draw. Without that, every round after the first would raise no event.
        gm->isGameOver = false;
        gm->GameOver(ghost);
        auto over = Events("game_over");
        ASSERT_EQ(over.size(), 1u);
        EXPECT_EQ(over[0].fields["attacker"], "Adam_Searching");
        ++seen[over[0].fields["text"].get<std::string>()];
    }
    // Exactly two different texts proves that nothing but the ghost's own lines was drawn. It also
    // means a lookup below with a wrong key would read 0 and fail.
    ASSERT_EQ(seen.size(), 2u);
    for (const char* line : {"It found you.", "Not again."}) {
        const int n = seen["\n\n\n\n\n" + std::string(line)];
        // 400 fair draws land within 3.5 standard deviations (10) of 200 all but never.
        EXPECT_NEAR(n, N / 2, 35) << line;
    }
    events.clear();
    gm->isGameOver = false;
    gm->GameOver(Ghost());
    EXPECT_EQ(Events("game_over").at(0).fields["text"], "") << "a ghost with no lines";
    EXPECT_EQ(Stored(gm, "Hiscore1"), "") << "a story death keeps no runs";
}

TEST_F(Ending, GameOverScaresThenShowsTheTextThenReloadsWithTheFlagsReset) {
    GameManager* gm = LoadFloor(true);
    world->StepFrames(2);
    ASSERT_NE(world->FindWithTag("Player"), nullptr);
    game::Enemy* ghost = Ghost({"unused in a free run"});
    // Listed so that the later check for an empty enemy list has something to have removed.
    gm->AddEnemyToList(ghost);
    // These flags are set to the opposite of what the reload should leave, so the checks at the
    // end can only pass if the reload really resets them.
    gm->isDoorStuck = false;
    gm->hasDoneFreeGameCinematic = true;
    gm->isfreeAchivementTime2 = gm->worldIsGlitching = true;
    gm->isBathroomGhostDead = true;
    gm->timeAlive = 75;
    gm->GameOver(ghost);
    gm->GameOver(ghost);  // a second strike in the same moment changes nothing
    EXPECT_TRUE(gm->isGameOver);
    EXPECT_EQ(Events("game_over").size(), 1u);
    EXPECT_EQ(Stored(gm, "Hiscore1"), "75");
    EXPECT_EQ(Stored(gm, "Hiscore2"), "") << "recorded once";

    // The jump scare: the ghost fills the view's height, centred in front of the camera.
    Camera* camera = Camera::Main(*world);
    ASSERT_NE(camera, nullptr);
    const Rect seen = ghost->gameObject().GetComponent<SpriteRenderer>()->Bounds();
    // The camera's size is half of its view height, so a sprite that fills the view is twice that
    // tall.
    EXPECT_NEAR(seen.Height(), 2 * camera->Size(), 1e-3);
    const Vec3 eye = camera->gameObject().Position();
    EXPECT_NEAR(seen.Center().x, eye.x, 1e-3);
    EXPECT_NEAR(seen.Center().y, eye.y, 1e-3);
    // The camera looks along positive z, so a larger z puts the ghost in front of it.
    EXPECT_GT(ghost->gameObject().Position().z, eye.z);
    EXPECT_EQ(ghost->gameObject().GetComponent<SpriteRenderer>()->sortingLayerName, "Jumpscare");
    // The same rectangle in screen points: a ghost filling the view starts at 0 and is as tall as
    // the screen, within half a pixel.
    const Rect gui = GameManager::GUIRectWithObject(&ghost->gameObject());
    EXPECT_NEAR(gui.Height(), world->screen.height, 0.5);
    EXPECT_NEAR(gui.min.y, 0, 0.5) << "GUI points count from the top";

    // The two waits bracket the end of the scare: no card after 0.9 s, a fully opaque one after
    // 1.25 s.
    world->RunSeconds(0.9);
    EXPECT_EQ(world->Find("FloorImage"), nullptr) << "a second of the scare first";
    world->RunSeconds(0.35);
    GameObject* card = world->Find("FloorImage");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetComponent<Image>()->DisplayAlpha(), 1);
    world->StepFrames(2);
    EXPECT_EQ(world->FindWithTag("Player"), nullptr) << "the player is taken away";
    EXPECT_TRUE(gm->enemies.empty());
    auto texts = Events("text");
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().fields["object"], "FloorText");
    EXPECT_EQ(texts.back().fields["text"], "You ran for\n01:15\n\nLongest runs\nNEW: 01:15\n");
    // The trace and the component have to agree, so the event is known to describe what is on
    // screen.
    EXPECT_EQ(world->Find("FloorImage/FloorText")->GetComponent<Text>()->text,
              texts.back().fields["text"].get<std::string>());

    const int level = gm->level;
    // This wait and the next bracket the reload: the same level after 4.8 s, one higher after
    // another 0.4 s.
    world->RunSeconds(4.8);
    EXPECT_EQ(gm->level, level) << "the text stays five seconds";
    EXPECT_TRUE(gm->isGameOver);
    world->RunSeconds(0.4);
    // The gm pointer is still used after the reload, so this also relies on the controller
    // outliving the scene it was loaded with.
    EXPECT_EQ(gm->level, level + 1) << "then the scene reloads into the next level";
    EXPECT_FALSE(gm->isGameOver);
    EXPECT_TRUE(gm->died);
    EXPECT_TRUE(gm->isDoorStuck);
    EXPECT_FALSE(gm->hasDoneFreeGameCinematic);
    EXPECT_FALSE(gm->isStartingFreeGameCinematic);
    EXPECT_FALSE(gm->isfreeAchivementTime2);
    EXPECT_FALSE(gm->worldIsGlitching);
    EXPECT_FALSE(gm->isBathroomGhostDead);
    EXPECT_EQ(gm->playerFoodPoints, 1);
}

TEST_F(Ending, WinningShowsTheCardThenLoadsTheEndingLevel) {
    GameManager* gm = LoadFloor(false);
    world->StepFrames(2);
    gm->GameWon();
    EXPECT_TRUE(gm->isGameOver);
    EXPECT_TRUE(gm->isGameWon);
    EXPECT_EQ(Events("game_won").size(), 1u);
    // Read before waiting, so the waits of 1.5 s and then 0.7 s, 2.2 s together, bracket the end
    // of the two second fade.
    const int level = gm->level;
    world->RunSeconds(1.5);
    EXPECT_EQ(gm->level, level) << "the card fades in over two seconds first";
    EXPECT_EQ(world->Find("FloorImage/Extras"), nullptr);
    world->RunSeconds(0.7);
    EXPECT_EQ(gm->level, level + 1);
    // Unlike after a death, both flags have to survive this reload.
    EXPECT_TRUE(gm->isGameWon) << "the next load is the ending level";
    EXPECT_TRUE(gm->isGameOver) << "still over until the closing";
    EXPECT_EQ(world->Find("FloorImage/FloorText")->GetComponent<Text>()->text,
              "\n\n\n\n\nI remember now...");
}

TEST_F(Ending, TheClosingTextStartsTheStoryAgainOnTheSameFloors) {
    GameManager* gm = LoadFloor(false);
    // Taken as copies, since the restart may rebuild the controller's own list and the comparison
    // needs the values from before.
    const std::vector<int> seeds = gm->LevelSeeds;
    const std::string seed = gm->GameSeed;
    world->ReloadScene();
    world->StepFrames(1);
    // A level far from 1 and a changed story flag make sure that the values checked at the end
    // come from the restart.
    gm->level = 7;
    gm->isBedroomGhostDead = true;
    gm->isDoorStuck = false;
    gm->GameWonEnd();
    EXPECT_EQ(Events("game_won_end").size(), 1u);
    world->StepFrames(2);
    auto texts = Events("text");
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().fields["text"],
              "\n\n\n\n\nThank you for playing\nVesperholt\n\nAll its pictures, sounds\nand "
              "music were made\nfor this game by\nthe team behind it");
    world->RunSeconds(5.2);
    EXPECT_EQ(gm->level, 1) << "the count starts again";
    EXPECT_EQ(gm->GameSeed, seed);
    EXPECT_EQ(gm->LevelSeeds, seeds) << "the same seed gives the same floors";
    EXPECT_FALSE(gm->isGameOver);
    EXPECT_FALSE(gm->isGameWon);
    EXPECT_FALSE(gm->isBedroomGhostDead);
    EXPECT_TRUE(gm->isDoorStuck);
    EXPECT_NE(world->Find("SplashScreen"), nullptr) << "the story opens from its start";
}

TEST_F(Ending, RunsAreKeptInTheWorldsStoreAcrossLaunches) {
    // The process id keeps test programs running at the same time out of each other's folder;
    // leftovers under the same name are removed first.
    const auto dir =
        std::filesystem::temp_directory_path() / ("vesper-runs-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The store is added before the scene loads, so the controller works with this folder from its
    // start.
    world->AddSystem<platform::PrefStoreService>(dir.string(), platform::KeyLimits::Minimum());
    GameManager* gm = LoadFloor(true);
    gm->timeAlive = 33.25f;
    gm->GameOver(nullptr);
    // Stands for closing and launching the game again: the world and the controller are gone, and
    // only the folder's contents carry over.
    TearDown();
    SetUp();
    world->AddSystem<platform::PrefStoreService>(dir.string(), platform::KeyLimits::Minimum());
    gm = LoadFloor(true);
    EXPECT_EQ(world->Find("SplashScreen/LongestRuns")->GetComponent<Text>()->text,
              "Longest runs\n00:33\n");
    // The stored value keeps its fraction, 33.25, although the splash shows whole seconds.
    EXPECT_EQ(Stored(gm, "Hiscore1"), "33.25");
    std::filesystem::remove_all(dir);
}

TEST_F(Ending, ThePasswordIsCheckedButNeverShown) {
    std::string error;
    // The value has six characters and the minimum is eight, so the override is refused. The
    // message has to name the rule without repeating the value.
    EXPECT_FALSE(world->AddFieldOverride("GameManager.playerPrefsPassword=\"s3cret\"", &error));
    EXPECT_NE(error.find("at least 8"), std::string::npos) << error;
    EXPECT_EQ(error.find("s3cret"), std::string::npos) << error;
    GameManager* gm = LoadFloor(false);
    EXPECT_EQ(gm->playerPrefsPassword.size(), 8u) << "the template gives one";
}

TEST(GuiPoints, CountFromTheTopOfTheScreen) {
    GameManager::instance = nullptr;
    World world(testing_support::GameAssets());
    GameObject* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->SetPosition({10, 5, -10});
    auto* camera = cam->AddComponent<Camera>();
    // Half the view height in world units. With the camera at y 5 the view runs from 1 to 9, so y
    // 9 maps to GUI 0, y 5 to the middle and y 1 to the full screen height.
    camera->orthographicSize = 4;
    const float h = static_cast<float>(world.screen.height);
    const float w = static_cast<float>(world.screen.width);
    struct Case {
        Vec3 world;
        Vec2 gui;
    };
    for (const Case& c : {Case{{10, 5, 0}, {w / 2, h / 2}}, Case{{10, 9, 0}, {w / 2, 0}},
                          Case{{10, 1, 0}, {w / 2, h}}}) {
        const Vec2 p = GameManager::WorldToGUIPoint(c.world);
        EXPECT_NEAR(p.x, c.gui.x, 1e-3);
        EXPECT_NEAR(p.y, c.gui.y, 1e-3);
    }
    // No object gives an empty rectangle.
    EXPECT_EQ(GameManager::GUIRectWithObject(nullptr), Rect{});
    GameManager::instance = nullptr;
}

TEST(RunTimes, MinutesAndSecondsOfTheDurationRoundedToTheMillisecond) {
    struct Case {
        double seconds;
        const char* text;
    };
    // The time is rounded to milliseconds first and only then cut to whole seconds. So 59.9994
    // becomes 59.999 and shows 00:59, while 59.9996 becomes 60.000 and shows 01:00. Negative and
    // NaN durations show as 00:00.
    for (const Case& c :
         {Case{0, "00:00"}, Case{42.5, "00:42"}, Case{59.9994, "00:59"}, Case{59.9996, "01:00"},
          Case{3725, "02:05"}, Case{3599.999, "59:59"}, Case{-3, "00:00"}, Case{NAN, "00:00"}}) {
        EXPECT_EQ(GameManager::FormatRunTime(c.seconds), c.text) << c.seconds;
    }
}

}  // namespace

namespace {

TEST_F(Ending, TheTestingSwitchEndsEachRunThroughThePlayersDeath) {
    std::string error;
    ASSERT_TRUE(world->AddFieldOverride("GameManager.endRunAfter=3", &error)) << error;
    GameManager* gm = LoadFloor(true);
    world->RunSeconds(4);
    EXPECT_TRUE(Events("game_over").empty()) << "the clock waits for the eyes to open";
    // Setup is ended by hand, which starts the clock. The four seconds before do not count, so the
    // run ends between 2.9 and 3.1 s from here.
    gm->doingSetup = false;
    world->RunSeconds(2.9);
    EXPECT_TRUE(Events("game_over").empty());
    world->RunSeconds(0.2);
    // The run has to end through damage that takes the player to 0, so the switch exercises the
    // same path as a real death.
    ASSERT_EQ(Events("damage").size(), 1u);
    EXPECT_EQ(Events("damage")[0].fields["hp"], 0);
    ASSERT_EQ(Events("game_over").size(), 1u);
    EXPECT_EQ(Events("game_over")[0].fields["text"],
              "You ran for\n00:03\n\nLongest runs\nNEW: 00:03\n");
}

}  // namespace
