// Mark's thoughts: the wake-up sequences, the chance-driven remarks that do not repeat within a
// game, and the silence of the free game.
#include <set>

#include "actors/PlayerKit.h"
#include "effects/TypeWriterEffect.h"
#include "engine/Random.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"

using namespace engine;
using player_kit::Stage;

namespace {

// Adds Mark and his speech component to the stage, with a fixed random seed so that the
// chance-driven tests give the same picks on each run.
class PlayerSpeech : public Stage {
protected:
    void SetUp() override {
        // The base setup creates the world and the controller, so it has to come before the player
        // is made.
        Stage::SetUp();
        Random::InitState(5);
        mark = MakePlayer();
        words = mark->gameObject().FindChild("NewWords")->GetComponent<game::TypeWriterEffect>();
        words->FadeInDelay = 0.1f;
    }
    // Runs for `seconds`, writing down each line as it starts, with the time it started.
    std::vector<std::pair<double, std::string>> Listen(double seconds) {
        // Samples once a frame and counts a line as new when speech begins or when the text
        // changes during speech. A line already being said at the call is entered at time 0. Two
        // equal texts with no silent frame between them would count as one, so tests that listen
        // use distinct lines.
        std::vector<std::pair<double, std::string>> heard;
        const double start = world->time.time;
        bool was = words->isSayingSomething;
        std::string last = words->fullText;
        if (was) heard.emplace_back(0.0, words->fullText);
        while (world->time.time - start < seconds) {
            world->StepFrames(1);
            // A line may end and the next begin within one frame.
            if (words->isSayingSomething && (!was || words->fullText != last))
                heard.emplace_back(world->time.time - start, words->fullText);
            was = words->isSayingSomething;
            last = words->fullText;
        }
        return heard;
    }
    std::vector<std::string> Lines(const std::vector<std::pair<double, std::string>>& heard) {
        std::vector<std::string> out;
        for (auto& h : heard) out.push_back(h.second);
        return out;
    }

    game::Player* mark = nullptr;
    game::TypeWriterEffect* words = nullptr;
};

// The first line starts inside the call, so it is heard at 0, and the others at 4 and 8 s. Their
// different lengths do not shift this beat, because the next line waits for the next look and not
// for the end of the previous one.
TEST_F(PlayerSpeech, TheFirstWakeUpSpeaksItsTableInOrderLookingEveryFourSeconds) {
    mark->WordsOnWakeUp = {"a", "bb", "ccc"};
    ASSERT_EQ(gm->level, 1);
    mark->SaySomthingOnWakeUp();
    auto heard = Listen(12);
    ASSERT_EQ(Lines(heard), (std::vector<std::string>{"a", "bb", "ccc"}));
    EXPECT_NEAR(heard[1].first, 4, 0.05) << "the first line was gone long before the first look";
    EXPECT_NEAR(heard[2].first, 8, 0.05);
    // The index has moved past the last entry of a table of three.
    EXPECT_EQ(mark->currentWordsOnWakeUp, 3);
    EXPECT_EQ(mark->gameObject().FindChild("NewWords/Line")->GetComponent<Text>()->text, "")
        << "the last line has faded";
}

// Silence falls at 1 s and lasts until 6 s, so it covers the look due at 4 s. Allowing speech
// again does not revive the sequence: ten more seconds bring nothing, and the index stays at 1
// because only "a" was said.
TEST_F(PlayerSpeech, SilencingEndsTheSequence) {
    mark->WordsOnWakeUp = {"a", "bb", "ccc"};
    mark->SaySomthingOnWakeUp();
    world->RunSeconds(1);
    mark->BeQuiet();
    world->RunSeconds(5);
    mark->OKToTalk();
    auto heard = Listen(10);
    EXPECT_TRUE(heard.empty()) << "the sequence ended at its next look";
    EXPECT_EQ(mark->currentWordsOnWakeUp, 1);
}

// With both flags set, the fall is told first and the death is left for the next wake-up. The
// second call reaches the death table, although fell is still true, because the fall is already
// marked as told.
TEST_F(PlayerSpeech, AfterAFallOrADeathTheirTablesFollowEachOtherWithoutPause) {
    gm->level = 2;
    gm->fell = true;
    gm->died = true;
    mark->WordsOnDrop = {"x", "y"};
    mark->WordsOnDeath = {"dead", "again"};
    mark->SaySomthingOnWakeUp();
    // Marked at the call itself, before the lines have been spoken.
    EXPECT_TRUE(gm->hasSaidSomethingAboutFalling);
    EXPECT_FALSE(gm->hasSaidSomethingAboutDying) << "one story a wake-up";
    auto heard = Listen(5);
    ASSERT_EQ(Lines(heard), (std::vector<std::string>{"x", "y"}));
    EXPECT_NEAR(heard[1].first, 2.2, 0.1) << "as soon as the first line has faded";

    mark->SaySomthingOnWakeUp();
    heard = Listen(5);
    EXPECT_EQ(Lines(heard), (std::vector<std::string>{"dead", "again"}));
    EXPECT_TRUE(gm->hasSaidSomethingAboutDying);
}

// The picks come in random order, so the first three are compared as a set. From the fourth on the
// table is used up and the last words repeat; they are not recorded, so the used list stays at 3.
TEST_F(PlayerSpeech, LaterWakeUpsUseEachLineOnceThenTheLastWords) {
    gm->level = 3;
    mark->chanceOfWordsOnSubsequentWakeUp = 100;
    mark->WordsOnSubsequentWakeUp = {"one", "two", "three"};
    mark->LastWordsOnWakeUp = {"again"};
    std::vector<std::string> said;
    for (int i = 0; i < 6; ++i) {
        mark->SaySomthingOnWakeUp();
        said.push_back(words->fullText);
        // Lets the line end before the next wake-up, and leaves him silent for the check after the
        // loop.
        world->RunSeconds(3);
    }
    std::set<std::string> firstThree(said.begin(), said.begin() + 3);
    EXPECT_EQ(firstThree, (std::set<std::string>{"one", "two", "three"}));
    EXPECT_EQ((std::vector<std::string>(said.begin() + 3, said.end())),
              (std::vector<std::string>{"again", "again", "again"}));
    EXPECT_EQ(gm->gameUsedWordsOnSubsequentWakeUp.size(), 3u) << "kept by the controller";

    mark->chanceOfWordsOnSubsequentWakeUp = 0;
    mark->SaySomthingOnWakeUp();
    EXPECT_FALSE(words->isSayingSomething) << "a chance of 0 never speaks";
}

// One in twenty of 2000 tries is about 100 picks, with a standard deviation near 10, so the bounds
// of 60 and 140 leave about four deviations on either side.
TEST_F(PlayerSpeech, ATelevisionRemarkPassesItsChanceAboutOnceInTwentyAndIsRecordedEvenUnsaid) {
    // Picks are recorded by index, so equal texts still count separately, and 5000 entries cannot
    // run out in 2000 tries.
    mark->WordsOnStartingTVOn.assign(5000, "the television");
    mark->BeQuiet();  // nothing is said, but each pick that passes is recorded
    for (int i = 0; i < 2000; ++i) mark->SaySomthingAboutTheStartingTVOn();
    const auto passed = gm->gameUsedWordsOnStartingTVOn.size();
    EXPECT_GT(passed, 60u);
    EXPECT_LT(passed, 140u);
    EXPECT_FALSE(words->isSayingSomething);

    mark->OKToTalk();
    mark->chanceOfWordsOnBedroomTVOn = 100;
    mark->WordsOnBedroomTVOn = {"news"};
    mark->SaySomthingAboutTheBedroomTVOn();
    EXPECT_EQ(words->fullText, "news");
    world->RunSeconds(3);
    mark->SaySomthingAboutTheBedroomTVOn();
    EXPECT_FALSE(words->isSayingSomething) << "a full list says nothing more";
    // Unlike silence, a failed chance records nothing, so the line stays available for later.
    mark->chanceOfWordsOnStartingTVOff = 0;
    mark->WordsOnStartingTVOff = {"off"};
    mark->SaySomthingAboutTheStartingTVOff();
    EXPECT_TRUE(gm->gameUsedWordsOnStartingTVOff.empty());
}

// Indices 0 and 1 are marked as used in a table of three, which leaves only "two"; its index 2 is
// then added at the end of the list.
TEST_F(PlayerSpeech, AFreshLineAvoidsThoseAlreadySaid) {
    gm->gameUsedWordsOnStartingTVOn = {0, 1};
    mark->chanceOfWordsOnStartingTVOn = 100;
    mark->WordsOnStartingTVOn = {"zero", "one", "two"};
    mark->SaySomthingAboutTheStartingTVOn();
    EXPECT_EQ(words->fullText, "two");
    EXPECT_EQ(gm->gameUsedWordsOnStartingTVOn, (std::vector<int>{0, 1, 2}));
}

// The chance is 100, so the television remark cannot be missing by bad luck: its silence comes
// from the free game.
TEST_F(PlayerSpeech, TheFreeGameIsSilent) {
    gm->isFreeGame = true;
    mark->WordsOnWakeUp = {"a"};
    mark->WordsOnDoorStuck = {"stuck"};
    mark->chanceOfWordsOnBedroomTVOn = 100;
    mark->WordsOnBedroomTVOn = {"news"};
    mark->SaySomthingOnWakeUp();
    mark->SaySomthingAboutTheStuckDoor();
    mark->SaySomthingAboutTheBedroomTVOn();
    EXPECT_FALSE(words->isSayingSomething);
    EXPECT_EQ(mark->WordsOnDoorStuck[0], "stuck");
}

TEST_F(PlayerSpeech, TheTemplateHasLinesForEveryTable) {
    // Mark is fresh from his template here, so these tables hold the template's own lines.
    for (const auto* table :
         {&mark->WordsOnDoorStuck, &mark->WordsOnWakeUp, &mark->WordsOnDrop, &mark->WordsOnDeath,
          &mark->WordsOnSubsequentWakeUp, &mark->LastWordsOnWakeUp, &mark->WordsOnStartingTVOn,
          &mark->WordsOnStartingTVOff, &mark->WordsOnBedroomTVOn}) {
        EXPECT_GE(table->size(), 3u);
        for (const std::string& line : *table) EXPECT_FALSE(line.empty());
    }
}

// He moves two tiles, from x 15 to 17, and the line must shift by two tiles' worth of pixels,
// which also requires the camera to stay still. Its lower edge is expected 0.85 units above his
// position, at y 20.85, within one pixel.
TEST_F(PlayerSpeech, TheLineFollowsHisHeadOnTheScreen) {
    GameObject* line = mark->gameObject().FindChild("NewWords/Line");
    world->StepFrames(1);
    auto rectOf = [&] { return *UiScreenRect(*line); };
    const Rect before = rectOf();
    mark->TeleportMark({17, 20});
    world->StepFrames(3);
    const Rect after = rectOf();
    const float pixelsPerTile = Camera::Main(*world)->PixelsPerUnit();
    EXPECT_NEAR(after.min.x - before.min.x, 2 * pixelsPerTile, 1);
    const Vec3 head = Camera::Main(*world)->WorldToScreenPoint({17, 20.85f, 0});
    EXPECT_NEAR(after.min.y, head.y, 1) << "the line sits on his head";
}

}  // namespace
