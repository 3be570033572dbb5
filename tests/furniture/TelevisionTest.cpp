// Televisions: the switch on a press up, the state kept over a room change, the starting room's
// set that comes back on by itself, the news of the station sets, and the loop's random start
// that must leave the game's random sequence alone.
#include <gtest/gtest.h>

#include <climits>

#include "board/BoardFixture.h"
#include "engine/Random.h"
#include "engine/audio/AudioSource.h"
#include "furniture/FurnitureKit.h"
#include "furniture/TVInteraction.h"
#include "furniture/TVStationInteraction.h"
#include "furniture/TvInteractionStartroom.h"

using namespace engine;
using furniture_kit::FurnitureStage;

namespace {

// Drives television sets with key presses and timed frames, then checks the animator (Idle1 is on,
// Idle2 is off), the audio sources, and the sounds and screen words in the event trace. State
// travels as a map with one State1 entry, given to a new set before its first frame so that it
// replaces the default. Tests that wait on random times or pick news fix the seed first, so they
// repeat exactly. The last tests compare the random state, and then whole floors written out as
// text, with and without a set switched on.
class Televisions : public FurnitureStage {
protected:
    // Steps two frames so the set has settled in its start state. Tests that load a saved state
    // call Piece themselves, because loading has to happen before those frames.
    GameObject* Tv(const std::string& name) {
        GameObject* tv = Piece(name, {15, 21});
        world->StepFrames(2);
        return tv;
    }
    game::Player* MarkBelow() {
        // The tile directly below the set, so pressing up faces it and is read as a press on it.
        game::Player* mark = MakePlayer({15, 20});
        world->StepFrames(2);
        return mark;
    }
};

// A set that notes which start states it was given.
class CountingTv : public game::TVInteraction {
public:
    int state1 = 0, state2 = 0;
    // Neither override calls the base version, so the counts show which start state was chosen
    // without its usual effects.
    void InitialState1() override { ++state1; }
    void InitialState2() override { ++state2; }
};

TEST_F(Televisions, PressingUpSwitchesOffAndOnAndDownDoesNothing) {
    GameObject* tv = Tv("TopPortableTVFurnature");
    game::Player* mark = MarkBelow();
    ASSERT_TRUE(Anim(tv).IsInState("Idle1")) << "a new set starts on";
    auto* efx = tv->GetComponent<AudioSource>();
    EXPECT_TRUE(efx->IsPlaying()) << "its static plays while on";

    Hold(KeyCode::DownArrow, 0.1);
    EXPECT_TRUE(Anim(tv).IsInState("Idle1")) << "down does nothing";

    Hold(KeyCode::UpArrow, 0.05);
    EXPECT_TRUE(mark->IsFacing(game::Player::Direction::Up));
    // The short press only begins the change; this wait lets the changing clip run out and the set
    // reach its other idle state.
    Seconds(0.6);
    EXPECT_TRUE(Anim(tv).IsInState("Idle2"));
    EXPECT_FALSE(efx->IsPlaying());
    EXPECT_TRUE(Shown(&mark->gameObject())) << "he is never left hidden by a switch";

    Hold(KeyCode::UpArrow, 0.05);
    Seconds(0.6);
    EXPECT_TRUE(Anim(tv).IsInState("Idle1"));
    EXPECT_TRUE(efx->IsPlaying());
    // In order: the loop of a set that starts on, the click off, the click on, and the loop begun
    // again. The loop comes from the set's own source, and PieceSounds joins it with what the
    // sound manager played.
    const std::vector<std::string> expected = {"tv_static_loop", "tv_off", "tv_on",
                                               "tv_static_loop"};
    EXPECT_EQ(PieceSounds(tv, {"tv_"}), expected);
}

TEST_F(Televisions, AHiddenMarkPressingUpLeavesTheSetAndHisHidingAlone) {
    // A wardrobe on the left wall whose front tile is the set's: he hides, then presses up.
    GameObject* tv = Tv("TopPortableTVFurnature");
    GameObject* wardrobe = Piece("LeftCupboardFurnatureHideable", {14, 20});
    game::Player* mark = MarkBelow();
    Hold(KeyCode::LeftArrow, 0.1);
    Seconds(0.6);
    // Both asserts are needed before the press up. If he were not fully hidden, the set would have
    // every reason to switch.
    ASSERT_TRUE(Anim(wardrobe).IsInState("InterationIdle"));
    ASSERT_FALSE(Shown(&mark->gameObject()));
    Hold(KeyCode::UpArrow, 0.1);
    Seconds(0.6);
    EXPECT_TRUE(Anim(tv).IsInState("Idle1")) << "the set is not switched from inside";
    EXPECT_FALSE(Shown(&mark->gameObject())) << "and he stays hidden";
    EXPECT_TRUE(Anim(wardrobe).IsInState("InterationIdle"));
}

struct SavedCase {
    const char* value;
    bool comesBackOn;
};

TEST_F(Televisions, ASavedStateWinsOverTheDefaultAndIsAppliedOnce) {
    // Upper and lower case are treated alike, so TRUE and true both mean on, while a word that is
    // neither counts as off and not as the default.
    const SavedCase cases[] = {
        {"False", false}, {"TRUE", true}, {"true", true}, {"nonsense", false}};
    for (const SavedCase& c : cases) {
        SCOPED_TRACE(c.value);
        // Put together by hand instead of from the template, because CountingTv has to stand where
        // the ordinary component would. The tag and controller that the template would bring are
        // therefore set here.
        GameObject* o = world->CreateObject("CountingTv");
        o->tag = "Top";
        auto* anim = o->AddComponent<Animator>();
        anim->SetController("TopPortableTVFurnature");
        auto* tv = o->AddComponent<CountingTv>();
        tv->LoadState(
            {{"State1", c.value}});  // as the floor generator does, before the first frame
        // More frames than the start needs: if the state were applied again on a later frame, its
        // count would go above 1.
        world->StepFrames(3);
        EXPECT_EQ(tv->state1, c.comesBackOn ? 1 : 0);
        EXPECT_EQ(tv->state2, c.comesBackOn ? 0 : 1);
        EXPECT_TRUE(anim->IsInState(c.comesBackOn ? "Idle1" : "Idle2"));
        world->Destroy(o);
        world->StepFrames(1);
    }
}

TEST_F(Televisions, ASetSavedOffComesBackOffAndOneSavedSwitchingComesBackOff) {
    GameObject* tv = Tv("TopPortableTVFurnature");
    MarkBelow();
    auto* state = tv->GetComponent<game::TwoStateObjectInteraction>();
    EXPECT_EQ(state->SaveState(), (game::States{{"State1", "True"}}));
    Hold(KeyCode::UpArrow, 0.05);
    // Catches the set in the middle of its change, which the save check on the next line depends
    // on. A longer press could run past this state.
    ASSERT_TRUE(Anim(tv).IsInState("InteractionChangeState1to2"));
    // The value is True in Idle1 alone, so a room left during the switch brings back a set that is
    // off, not one stuck halfway.
    EXPECT_EQ(state->SaveState(), (game::States{{"State1", "False"}})) << "mid-switch is off";
    Seconds(0.6);
    const game::States saved = state->SaveState();
    EXPECT_EQ(saved, (game::States{{"State1", "False"}}));
    EXPECT_EQ(state->PrefabName(), "TwoStateObjectInteraction");

    world->Destroy(tv);
    world->StepFrames(1);
    // Piece and not Tv, since Tv would step frames and let the default start state in before the
    // load.
    GameObject* again = Piece("TopPortableTVFurnature", {15, 21});
    again->GetComponent<game::TwoStateObjectInteraction>()->LoadState(saved);
    world->StepFrames(3);
    EXPECT_TRUE(Anim(again).IsInState("Idle2"));
    EXPECT_FALSE(again->GetComponent<AudioSource>()->IsPlaying());
}

struct BackOnCase {
    const char* what;
    // Whether he presses up a second time while the set is waiting to come back on.
    bool switchedOnMeanwhile;
};

TEST_F(Televisions, TheStartingSetComesBackOnByItselfUnlessSwitchedOnMeanwhile) {
    const BackOnCase cases[] = {{"left off", false}, {"switched on again by him", true}};
    for (const BackOnCase& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Random::InitState(7);
        GameObject* tv = Tv("TopStandaloneTVFurnatureStartroom");
        auto* set = tv->GetComponent<game::TvInteractionStartroom>();
        set->autoTurnOnSound = AudioClipRef::Named("tv_news1");  // to tell it from the switch
        game::Player* mark = MarkBelow();
        mark->chanceOfWordsOnStartingTVOff = 100;
        Hold(KeyCode::UpArrow, 0.05);
        Seconds(0.6);
        ASSERT_TRUE(Anim(tv).IsInState("Idle2"));
        EXPECT_TRUE(set->isTurningBackOn);
        EXPECT_EQ(PieceSounds(tv, {"tv_"}).back(), "tv_off");
        if (c.switchedOnMeanwhile) {
            // The second press ends about 1.7 seconds after the first began, well before the
            // shortest wait of 3, so his own switching always comes ahead of the automatic one.
            Seconds(1);
            Hold(KeyCode::UpArrow, 0.05);
            Seconds(0.6);
            ASSERT_TRUE(Anim(tv).IsInState("Idle1"));
        }
        // Taken once the set has settled in Idle2, not at the key press; the limits below allow
        // 0.1 either side for that.
        const double off = world->time.time;
        // Negative means the sound has not been heard. The same value ends the search loop and
        // later tells the two cases apart.
        double onAt = -1;
        // At 60 frames a second this is twelve seconds, beyond the longest wait of 9, so hearing
        // nothing by the end means it is not coming. The loop stops at the first hit to keep the
        // time exact.
        for (int i = 0; i < 60 * 12 && onAt < 0; ++i) {
            world->StepFrames(1);
            const auto sounds = PieceSounds(tv, {"tv_"});
            if (std::find(sounds.begin(), sounds.end(), "tv_news1") != sounds.end())
                onAt = world->time.time;
        }
        world->StepFrames(1);  // the animator takes the switch in the frame after
        if (c.switchedOnMeanwhile) {
            EXPECT_LT(onAt, 0) << "no second switching on";
            EXPECT_TRUE(Anim(tv).IsInState("Idle1"));
        } else {
            ASSERT_GE(onAt, 0) << "it came back on";
            EXPECT_GE(onAt - off, 3 - 0.1);
            EXPECT_LE(onAt - off, 9 + 0.1);
            EXPECT_TRUE(Anim(tv).IsInState("Idle1"));
            // This template carries more than one audio source, and the static plays on the
            // second, unlike the portable set, where the first one is read.
            EXPECT_TRUE(tv->GetComponents<AudioSource>()[1]->IsPlaying()) << "its static again";
        }
        // Cleared on both paths, whether the set came back by itself or he was quicker, so no
        // second return stays pending.
        EXPECT_FALSE(set->isTurningBackOn);
    }
}

TEST_F(Televisions, AStartingSetRebuiltOffComesBackOnToo) {
    Random::InitState(11);
    GameObject* tv = Piece("TopStandaloneTVFurnatureStartroom", {15, 21});
    // No press and no player here: being loaded as off is enough to start the wait.
    tv->GetComponent<game::TwoStateObjectInteraction>()->LoadState({{"State1", "False"}});
    world->StepFrames(2);
    EXPECT_TRUE(Anim(tv).IsInState("Idle2"));
    // Just over the longest wait of 9, so the set is back on for whichever time the seed gives.
    Seconds(9.5);
    EXPECT_TRUE(Anim(tv).IsInState("Idle1"));
}

// ---------------------------------------------------------------- news

struct NewsCase {
    const char* what;
    bool freeGame;
    int usedBefore;  // news lines already shown on this floor (the first n)
    bool expectNews;
};

TEST_F(Televisions, AStationShowsOneUnusedNewsLineInTheStoryOnly) {
    const NewsCase cases[] = {
        {"story, nothing used", false, 0, true},
        {"story, every line used", false, 10, false},
        {"free game", true, 0, false},
    };
    for (const NewsCase& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        world->StepFrames(2);  // the controller's level start empties the floor's list
        Random::InitState(3);
        gm->isFreeGame = c.freeGame;
        gm->floorUsedNews.clear();
        // The list holds positions in WordsOnUse. With 10 the loop adds 0 to 9, which is every
        // line the station has.
        for (int i = 0; i < c.usedBefore; ++i) gm->floorUsedNews.push_back(i);
        GameObject* tv = Piece("TopDeskTVFurnature", {15, 21});
        auto* station = tv->GetComponent<game::TVStationInteraction>();
        // Ties the data to the case above: with more than ten lines, ten used ones would no longer
        // exhaust the station.
        ASSERT_EQ(station->WordsOnUse.size(), 10u);
        world->StepFrames(2);
        Seconds(40);                     // long enough for the longest wait, twice over
        std::vector<std::string> texts;  // the lines typed; "" is the screen cleared
        for (const std::string& t : Texts("ScreenWords"))
            if (!t.empty()) texts.push_back(t);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.front(), "- LATE NEWS -") << "the default words when it comes on";
        // The default words come first and are not news, so they are taken off the count.
        const std::size_t news = texts.size() - 1;
        EXPECT_EQ(news, c.expectNews ? 1u : 0u) << "at most one news line in a set's life";
        EXPECT_EQ(station->hasSpoken, c.expectNews);
        // A shown line is added to the floor's list and nothing else is: 0 grows to 1 in the
        // story, 10 stays 10 when all are used, and the free game stays at 0.
        EXPECT_EQ(gm->floorUsedNews.size(), static_cast<std::size_t>(c.usedBefore) + news);
        if (c.expectNews) {
            EXPECT_NE(texts.back().find('\n'), std::string::npos)
                << "the \\n in data breaks the line";
            EXPECT_EQ(texts.back().find("\\n"), std::string::npos);
        }
    }
}

TEST(TvLineBreaks, BackslashNBecomesALineBreak) {
    // In the source the doubled backslash is one character, so the input is a, backslash, n, b,
    // and the last two of the middle become a single line break.
    EXPECT_EQ(game::TVStationInteraction::WithLineBreaks("a\\nb"), "a\nb");
    // A backslash at the very end has nothing after it to pair with and is kept.
    EXPECT_EQ(game::TVStationInteraction::WithLineBreaks("a\\"), "a\\");
    // The input is two backslashes and an n. The first is kept and the second joins the n, so a
    // doubled backslash does not protect the pair.
    EXPECT_EQ(game::TVStationInteraction::WithLineBreaks("\\\\n"), "\\\n");
}

// ---------------------------------------------------------------- the loop's random start

TEST_F(Televisions, SwitchingASetOnLeavesTheGamesRandomSequenceAlone) {
    GameObject* tv = Tv("TopPortableTVFurnature");
    auto* set = tv->GetComponent<game::TVInteraction>();
    Random::InitState(1234);
    // One draw moves the state on from the fresh seed, so code that merely seeded again with the
    // same number would still be noticed.
    Random::Range(0, 100);
    const Random::State before = Random::GetState();
    set->TurnOnTV();
    // Stopped so that TvOn has to start the loop afresh, and the time read below belongs to that
    // start.
    tv->GetComponent<AudioSource>()->Stop();
    set->TvOn();
    EXPECT_EQ(Random::GetState(), before);
    // Shows that a start point really was chosen. Without this, the equal states above could
    // simply mean that nothing random had happened.
    EXPECT_GT(tv->GetComponent<AudioSource>()->Time(), 0) << "the loop starts part-way in";
}

// The floor the level-1 seed gives, with or without a television switched on after the
// controller derived its level seeds and before the floor was laid out.
std::string FloorAfter(bool switchTvOn) {
    board_test::BareBoard b;
    Random::InitState(20260);
    // The switch must come after these draws and before SetupScene, the stretch in which a stray
    // draw would shift what the floor is built from.
    for (int i = 0; i < 1000; ++i) Random::Range(INT_MIN, INT_MAX);  // the level seeds
    if (switchTvOn) {
        GameObject* tv = b.world->Instantiate("Prefabs\\TopPortableTVFurnature", Vec3{1, 1, 0});
        auto* set = tv->GetComponent<game::TVInteraction>();
        set->TurnOnTV();
        tv->GetComponent<AudioSource>()->Stop();
        set->TvOn();
        EXPECT_TRUE(tv->GetComponent<AudioSource>()->IsPlaying());
        // Guards the comparison: if the set had not started at a random point, equal floors would
        // prove nothing.
        EXPECT_GT(tv->GetComponent<AudioSource>()->Time(), 0) << "a random start was drawn";
    }
    b.board->SetupScene(1);
    std::string out;
    // Every room's seed (which is what makes each later room), then the rooms built so far.
    for (int i = 0; i < game::BoardManager::ROOM_SEED_GRID; ++i)
        for (int j = 0; j < game::BoardManager::ROOM_SEED_GRID; ++j)
            out += std::to_string(*b.board->roomSeeds.Get(i, j)) + ",";
    // Tiles not built yet are skipped and a missing layer is written as a dash, so the text shows
    // what was built, in a fixed order.
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 40; ++y)
            if (const game::tile* t = b.board->savedStaticObjects.Get(x, y))
                out +=
                    (t->layer_0 ? *t->layer_0 : "-") + "/" + (t->layer_1 ? *t->layer_1 : "-") + ";";
    return out;
}

TEST(TelevisionRandomStart, AFloorBuiltAfterASetWasSwitchedOnIsTheSeedsOwnFloor) {
    const std::string plain = FloorAfter(false);
    // Two empty texts would be equal as well, so the plain floor is first shown to hold something.
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(FloorAfter(true), plain);
}

}  // namespace
