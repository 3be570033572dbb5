/*
 * Checks what a scene switch destroys, keeps and reports, and in which order. The probes and the
 * Listener write to one shared Journal, which outlives a single test and is therefore cleared in
 * SetUp. LoadSceneNow switches within the call, whereas LoadScene, ReloadScene and LoadSceneAsync
 * need StepFrames before their effect shows.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/World.h"
#include "support/Probe.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::Journal;
using testing_support::Probe;

namespace {

class Scenes : public ::testing::Test {
protected:
    void SetUp() override { Journal().clear(); }
    World world{testing_support::EngineTestAssets()};
};

// Subscribes to scene loads when enabled, as the game controller does.
class Listener : public Component {
public:
    std::vector<std::string> heard;
    int id = 0;
    void OnEnable() override {
        // The callback captures this, so OnDisable has to unsubscribe with the id kept here, or
        // the world could call into a dead component.
        id = GetWorld().SubscribeSceneLoaded([this](const std::string& s) {
            heard.push_back(s);
            Journal().push_back("loaded:" + s);
        });
    }
    void OnDisable() override { GetWorld().UnsubscribeSceneLoaded(id); }
};

TEST_F(Scenes, NotificationComesAfterCreationAndBeforeStart) {
    GameObject* keeper = world.CreateObject("Listener");
    keeper->AddComponent<Listener>();
    world.DontDestroyOnLoad(keeper);
    world.LoadSceneNow("beta");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"B1.Awake", "B1.OnEnable", "loaded:beta"}))
        << "the hidden B2 is not woken";
    world.StepFrames(1);
    // Entries 0 to 2 were written during the load itself; Start waits for the first frame and
    // becomes entry 3.
    EXPECT_EQ(Journal()[3], "B1.Start");
    EXPECT_EQ(world.ActiveScene(), "beta");
}

TEST_F(Scenes, LoadReplacesTheSceneAndSurvivorsStay) {
    world.LoadSceneNow("alpha");
    GameObject* keeper = world.Find("Keeper");
    ASSERT_NE(keeper, nullptr);
    // A Ref turns false once its object is destroyed, so it can be tested after the switch, where
    // a raw pointer could not tell.
    Ref<GameObject> a1(world.Find("A1"));
    ASSERT_TRUE(a1);
    EXPECT_EQ(a1->Position(), Vec3(1, 2));
    EXPECT_EQ(a1->GetComponent<Probe>()->count, 3);

    GameObject* made = world.Instantiate("Leaf");
    Ref<GameObject> madeRef(made);
    world.LoadScene("beta");
    EXPECT_TRUE(a1) << "the switch waits for the end of the frame";
    world.StepFrames(1);
    EXPECT_FALSE(a1);
    EXPECT_FALSE(madeRef) << "objects made at run time belong to the scene";
    // The same address as before the switch shows that Keeper was carried over and not made again.
    EXPECT_EQ(world.Find("Keeper"), keeper);
    EXPECT_NE(world.Find("B1"), nullptr);

    Ref<GameObject> b1(world.Find("B1"));
    world.ReloadScene();
    world.StepFrames(1);
    EXPECT_FALSE(b1);
    EXPECT_NE(world.Find("B1"), nullptr) << "a reload makes the scene anew";
}

TEST_F(Scenes, BackgroundLoadReportsProgressAndWaitsForActivation) {
    world.LoadSceneNow("beta");
    auto op = world.LoadSceneAsync("alpha");
    op->allowSceneActivation = false;
    EXPECT_EQ(op->progress, 0.0f);
    world.StepFrames(1);
    // Preparation is done after one frame, but progress stays at 0.9 until activation is allowed;
    // only then does it reach 1.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_EQ(world.Find("A1"), nullptr) << "prepared objects are not found before activation";
    EXPECT_NE(world.Find("B1"), nullptr);
    world.StepFrames(5);
    EXPECT_FALSE(op->isDone);
    // Prepared objects must not be woken early, so their Awake entries are still absent after six
    // frames.
    EXPECT_TRUE(Journal().end() == std::find(Journal().begin(), Journal().end(), "A2.Awake"));
    op->allowSceneActivation = true;
    world.StepFrames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_NE(world.Find("A1"), nullptr);
    EXPECT_EQ(world.Find("B1"), nullptr);
}

TEST_F(Scenes, UnknownSceneIsLoggedAndIgnored) {
    world.LoadSceneNow("beta");
    LogCapture log;
    world.LoadScene("nowhere");
    world.StepFrames(1);
    EXPECT_TRUE(log.Contains("no scene nowhere"));
    EXPECT_NE(world.Find("B1"), nullptr);
}

}  // namespace
