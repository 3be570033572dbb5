// The torch on Mark's child "Torch": switching with and without sound, the flicker that shrinks
// it, and the free game's run-time milestones.
#include <set>
#include <tuple>
#include "actors/PlayerKit.h"
#include "actors/Torch.h"

#include "engine/Random.h"
#include "engine/render/Light2D.h"

using namespace engine;
using player_kit::Stage;

namespace {

class TorchTest : public Stage {
protected:
    // Fills the three pointers below, which the helpers and tests use without a null check, so it
    // has to run first. The play log is cleared last, so sounds made while Mark was being set up
    // do not count.
    game::Torch* MakeTorch() {
        game::Player* mark = MakePlayer();
        torch = mark->gameObject().FindChild("Torch")->GetComponent<game::Torch>();
        light = mark->gameObject().FindChild("Torch/Light");
        audio = world->GetSystem<AudioSystem>();
        audio->ClearPlayLog();
        return torch;
    }
    // Runs until the flicker is over; its length is random, 1.6 to 8 s.
    double RunFlicker() {
        // Measured in game time. The ten-second cap lies above the longest flicker, so one that
        // never ends stops the loop and leaves the caller's next check to fail instead of hanging
        // the run.
        const double start = world->time.time;
        while (torch->isFlickering && world->time.time - start < 10) world->StepFrames(1);
        return world->time.time - start;
    }
    // On and off are added together, so tests check IsOn() beside the count to tell which way the
    // switch went.
    int Clicks() {
        return audio->CountPlays("torch_click_on") + audio->CountPlays("torch_click_off");
    }
    int Zaps() { return audio->CountPlays("torch_zap_on") + audio->CountPlays("torch_zap_off"); }
    // Lets an effect finish so the next one is not dropped by the sound manager.
    void Quiet() { Seconds(0.6); }

    game::Torch* torch = nullptr;
    GameObject* light = nullptr;
    AudioSystem* audio = nullptr;
};

TEST_F(TorchTest, StartsOffAtTheSizeOfTheHauntedGhostsStillAlive) {
    // The size is the number of the two flags still false: with only the bathroom ghost dead it is
    // 1, with both dead 0.
    for (auto [bath, bed, size] :
         {std::tuple{false, false, 2}, std::tuple{true, false, 1}, std::tuple{true, true, 0}}) {
        // The framework has already set the fixture up once, so each round tears that down before
        // starting afresh. The last round's stage is left for the framework's own TearDown.
        TearDown();
        SetUp();
        // Set before the torch is made, because its size is checked straight afterwards.
        gm->isBathroomGhostDead = bath;
        gm->isBedroomGhostDead = bed;
        MakeTorch();
        EXPECT_FALSE(torch->IsOn());
        EXPECT_EQ(torch->Size(), size);
        EXPECT_FALSE(light->GetComponent<SpriteRenderer>()->Enabled());
    }
}

TEST_F(TorchTest, SwitchingClicksOnlyWhenTheStateChanges) {
    MakeTorch();
    torch->TurnOn();
    EXPECT_TRUE(torch->IsOn());
    EXPECT_EQ(Clicks(), 1);
    world->StepFrames(1);
    EXPECT_TRUE(light->GetComponent<SpriteRenderer>()->Enabled()) << "the light shows while on";
    EXPECT_EQ(light->GetComponent<SpriteRenderer>()->sprite, "Torch2") << "the picture of its size";
    EXPECT_TRUE(light->GetComponent<Light2D>()->Enabled());
    // The same size picks both picture and radius: size 2 goes with "Torch2" and entry 2 of the
    // table.
    EXPECT_FLOAT_EQ(light->GetComponent<Light2D>()->radius, game::Torch::LIGHT_RADII[2]);
    Quiet();
    torch->TurnOn();
    EXPECT_EQ(Clicks(), 1) << "already on: no sound";
    torch->TurnOff();
    EXPECT_FALSE(torch->IsOn());
    EXPECT_EQ(Clicks(), 2);
    Quiet();
    torch->ZapOn();
    EXPECT_EQ(Zaps(), 1);
    torch->ForceTurnOff();
    EXPECT_FALSE(torch->IsOn());
    world->StepFrames(1);
    // Two clicks and one zap are in the log by now, so a sound of either kind from the forced
    // switch-off would make it 4.
    EXPECT_EQ(Zaps() + Clicks(), 3) << "a forced switch-off is silent";
    EXPECT_FALSE(light->GetComponent<SpriteRenderer>()->Enabled());
    EXPECT_FALSE(light->GetComponent<Light2D>()->Enabled()) << "dark once off";
}

TEST_F(TorchTest, TheFlickerShowsRandomSizesThenEndsOneSmaller) {
    // A fixed seed makes the flicker's length and its sizes the same on every run.
    Random::InitState(3);
    MakeTorch();
    torch->ReduceSize();
    EXPECT_TRUE(torch->IsOn()) << "an unlit torch zaps on to flicker";
    EXPECT_EQ(Zaps(), 1);
    EXPECT_TRUE(torch->isFlickering);
    EXPECT_FLOAT_EQ(light->GetComponent<SpriteRenderer>()->color.a, 0.95f);
    std::set<int> sizes;
    const double start = world->time.time;
    while (torch->isFlickering && world->time.time - start < 10) {
        world->StepFrames(1);
        // Sampled after each frame. The torch starts at size 2 and ends at 1, so a 0 in the set
        // can only have come from the flicker.
        sizes.insert(torch->Size());
    }
    const double took = world->time.time - start;
    EXPECT_GE(took, 1.6);
    // A tenth of a second over the longest flicker, since time is counted in whole frames. A
    // flicker cut off by the ten-second cap fails here.
    EXPECT_LE(took, 8.1);
    EXPECT_TRUE(sizes.count(0) && sizes.count(1)) << "it jumped between small and medium";
    EXPECT_EQ(torch->Size(), 1);
    world->StepFrames(1);
    EXPECT_EQ(light->GetComponent<SpriteRenderer>()->sprite, "Torch1");
    EXPECT_FLOAT_EQ(light->GetComponent<Light2D>()->radius, game::Torch::LIGHT_RADII[1]);
    EXPECT_FLOAT_EQ(light->GetComponent<SpriteRenderer>()->color.a, 1);
    EXPECT_TRUE(torch->IsOn());
}

TEST_F(TorchTest, TurningOffDuringAFlickerWaitsForItsEnd) {
    MakeTorch();
    torch->TurnOn();
    Quiet();
    torch->ReduceSize();
    // Only a few frames, so the switch-off arrives well before the shortest flicker could be over.
    world->StepFrames(5);
    torch->TurnOff();
    EXPECT_TRUE(torch->IsOn()) << "deferred while flickering";
    RunFlicker();
    EXPECT_TRUE(torch->IsOn());
    // The end of the flicker does not put the torch out by itself. The waiting switch-off is
    // noticed at the next look, at most a second later, and the extra 0.05 s covers the frame it
    // falls in.
    Seconds(1.05);  // looked at once a second
    EXPECT_FALSE(torch->IsOn());
    EXPECT_EQ(Clicks(), 2) << "then off with a click";

    torch->TurnOn();
    Quiet();
    // The first flicker took the size from 2 to 1, so this one has to end at 0.
    torch->ReduceSize();
    world->StepFrames(5);
    torch->ForceTurnOff();
    EXPECT_FALSE(torch->IsOn()) << "forced off at once, flicker or not";
    RunFlicker();
    EXPECT_EQ(torch->Size(), 0) << "the flicker still ends by setting the size";
}

TEST_F(TorchTest, FreeGameMilestonesShrinkItTwiceThenPutItOut) {
    gm->isFreeGame = true;
    MakeTorch();
    world->StepFrames(1);
    gm->isfreeAchivementTime2 = true;
    world->StepFrames(5);
    EXPECT_FALSE(torch->isFlickering) << "milestones passed while it is off wait for it";
    torch->TurnOn();
    // These 0.6 s are enough for the waiting milestone to start its flicker and shorter than the
    // shortest flicker, so it is still running at the next check.
    Quiet();
    EXPECT_TRUE(torch->isFlickering);
    RunFlicker();
    EXPECT_EQ(torch->Size(), 1);
    gm->isfreeAchivementTime3 = true;
    // Gives the torch a frame to notice the flag. Without it isFlickering would still be false and
    // RunFlicker() would return at once.
    world->StepFrames(1);
    RunFlicker();
    EXPECT_EQ(torch->Size(), 0);
    Quiet();
    // Earlier steps may have zapped too, so only the difference from here on is compared.
    const int zaps = Zaps();
    gm->isfreeAchivementTime4 = true;
    world->StepFrames(1);
    EXPECT_FALSE(torch->IsOn()) << "the last milestone zaps it out";
    EXPECT_EQ(Zaps(), zaps + 1);
    // The flags on gm stay true after they are set; these fields on the torch record which
    // milestones have been spent.
    EXPECT_TRUE(torch->hasDoneIsfreeAchivementTime2 && torch->hasDoneIsfreeAchivementTime3 &&
                torch->hasDoneIsfreeAchivementTime4);
    torch->TurnOn();
    Seconds(10);
    EXPECT_EQ(torch->Size(), 0) << "each milestone acts once";
}

TEST_F(TorchTest, TheStoryIgnoresTheMilestones) {
    // isFreeGame is left alone here, and that is what sets this case apart from the free-game
    // test: the same flag on a lit torch must start nothing.
    MakeTorch();
    torch->TurnOn();
    gm->isfreeAchivementTime2 = true;
    world->StepFrames(3);
    EXPECT_FALSE(torch->isFlickering);
}

}  // namespace
