// The stalker on a floor the floor generator built, with Mark walking through its real doors:
// following him into the next room, the blood it left hidden when the room is taken down, its
// openings as the floor scene starts them.
#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "ghosts/StalkerKit.h"
#include "story/StartingBed.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using stalker_kit::StalkerScene;

namespace {

// The second story floor of seed "abc": the starting bedroom (12, 16) to (15, 19), the bed on
// (13, 17) with Mark beside it on (14, 17), and the stalker on the bedroom's bottom door (14, 16);
// below that door the hallway (12, 8) to (17, 10), whose top door (14, 10) is where he arrives,
// with the floor (13, 9) to (16, 9).
const std::vector<std::string> STORY{"GameManager.GameSeed=\"abc\""};

class StalkerFloor : public StalkerScene {
protected:
    // The first floor is the opening's: its door holds Mark until the stalker's cut-scene has
    // opened it. A later floor is where he can walk out as these tests need, so the fixture goes
    // there as the game does: the stuck door gave way (the call the door itself makes, which
    // leaves the door passable for the rest of the story), the scene loads again as a fall
    // through the floor's exit loads it, the floor card and the eyes run their course, and a key
    // wakes him from the bed.
    void SetUp() override {
        Load(STORY);
        gm->setIsDoorStuck(false);
        LaterFloor();
    }

    void LaterFloor() {
        world->LoadSceneNow("floor");
        ASSERT_EQ(gm, game::GameManager::instance) << "the controller lives on";
        ASSERT_GE(gm->level, 2);
        createdAt = world->time.time;
        GameObject* m = world->FindWithTag("Player");
        ASSERT_NE(m, nullptr);
        mark = m->GetComponent<game::Player>();
        ASSERT_TRUE(board->ghostFollower) << "the floor made no stalker";
        adam = board->ghostFollower->GetComponent<game::Adam_Searching>();
        ASSERT_NE(adam, nullptr);
        ASSERT_LT(Until([this] { return gm->GetIsReadyToPlay(); }), 1200)
            << "the eyes never opened";
        game::StartingBed* bed = nullptr;
        for (GameObject* o : world->AllObjects())
            if (auto* b = o->GetComponent<game::StartingBed>()) bed = b;
        ASSERT_NE(bed, nullptr);
        // Up is the television beside him: the key wakes him and takes no step.
        engine::Input::Of(*world).PressKey(engine::KeyCode::UpArrow);
        Until([bed] { return bed->WokeUp; }, 10);
        engine::Input::Of(*world).ReleaseKey(engine::KeyCode::UpArrow);
        ASSERT_TRUE(bed->WokeUp);
        ASSERT_LT(Until([this] { return mark->IsSpriteVisible(); }, 600), 600)
            << "the wake-up never showed him";
        world->StepFrames(1);
    }

    // Keeps the stalker as its opening left it (hidden, held) but with no routine running, so
    // the test decides when it starts its turns.
    void Hold() {
        adam->StopAllCoroutines();
        adam->isGivingHeadStart = true;
    }
    // Mark takes one step as the player would, with the arrow key held until it is done (his
    // own steps clear what the furniture in front of him locked), and the frames run until he
    // stands still and any room change is over.
    bool Walk(int x, int y) {
        const engine::KeyCode key = x > 0   ? engine::KeyCode::RightArrow
                                    : x < 0 ? engine::KeyCode::LeftArrow
                                    : y > 0 ? engine::KeyCode::UpArrow
                                            : engine::KeyCode::DownArrow;
        const int before = mark->current_movement_history;
        engine::Input::Of(*world).PressKey(key);
        for (int i = 0; i < 120 && mark->current_movement_history == before; ++i)
            world->StepFrames(1);
        engine::Input::Of(*world).ReleaseKey(key);
        if (mark->current_movement_history == before) return false;
        // Standing on a door, he starts the room change within a few frames.
        for (int i = 0; i < 6 && !mark->changingRoom; ++i) world->StepFrames(1);
        for (int i = 0; i < 120 && (mark->changingRoom || mark->isMoving || mark->isForceMoving);
             ++i)
            world->StepFrames(1);
        return true;
    }
    template <class F>
    int Until(F done, int limit = 1200) {
        int frames = 0;
        while (!done() && frames < limit) {
            world->StepFrames(1);
            ++frames;
        }
        return frames;
    }
    // Plays on until `seconds` of game time have passed since the stalker was made.
    void SinceItCame(double seconds) { Seconds(createdAt + seconds - world->time.time); }
    float Alpha() const {
        return adam->gameObject().GetComponent<engine::SpriteRenderer>()->color.a;
    }
    bool Shown() const {
        return adam->gameObject().GetComponent<engine::SpriteRenderer>()->Enabled();
    }

    double createdAt = 0;  // game time the later floor, and its stalker, were made
};

TEST_F(StalkerFloor, ItFollowsMarkThroughTheDoorIntoTheNextRoomAppearsAndKillsHim) {
    ASSERT_EQ(MarkAt(), Vec2(14, 17));
    ASSERT_EQ(AdamAt(), Vec2(14, 16));
    Hold();
    // A blood spot it left in the starting bedroom, shown by the floor under it.
    adam->bloodSpotDropPercentChance = 100;
    Place({13, 17});
    adam->CreateBloodSpot();
    Place({14, 16});
    ASSERT_EQ(adam->bloodSpots.size(), 1u);
    auto* blood = adam->bloodSpots[0]->GetComponent<engine::SpriteRenderer>();
    world->StepFrames(3);
    ASSERT_GT(blood->color.a, 0) << "the bedroom's floor shows it";
    adam->bloodSpotDropPercentChance = 0;

    std::vector<std::string> hits;
    std::vector<Vec2> walked;
    std::string gameOverText;
    engine::trace::ScopedSink sink([&](std::string_view e, const engine::Json& f) {
        if (e == "damage") hits.push_back("damage by " + f["by"].get<std::string>());
        if (e == "game_over") hits.push_back("game over by " + f["attacker"].get<std::string>());
        if (e == "game_over") gameOverText = f["text"].get<std::string>();
        if (e == "step" && f["who"] == "Adam_Searching")
            walked.push_back({f["to"][0].get<float>(), f["to"][1].get<float>()});
    });
    ASSERT_TRUE(Walk(0, -1)) << "onto the bedroom's bottom door";
    ASSERT_EQ(board->current_screen_start, Vec2(12, 8)) << "he is in the hallway";
    ASSERT_EQ(MarkAt(), Vec2(14, 10));
    EXPECT_EQ(blood->color.a, 0) << "the bedroom was taken down and its blood with it";
    ASSERT_TRUE(Walk(0, -1));
    ASSERT_TRUE(Walk(1, 0));
    ASSERT_TRUE(Walk(1, 0));  // he stands on (16, 9)

    // Only now the stalker takes up his trail, from the bedroom.
    adam->gameObject().GetComponent<engine::SpriteRenderer>()->SetEnabled(true);
    if (adam->boxCollider) adam->boxCollider->SetEnabled(true);
    adam->isGivingHeadStart = false;
    bool seenInTheBedroom = false;
    const int frames = Until([&] {
        const Vec2 at = AdamAt();
        if (at.y >= 16 && Alpha() > 0 && adam->current_follow > 0) seenInTheBedroom = true;
        return at.y <= 10;
    });
    ASSERT_LT(frames, 1200) << "it never came through the door";
    EXPECT_FALSE(seenInTheBedroom) << "it walks his trail through the empty bedroom unseen";
    EXPECT_EQ(AdamAt(), Vec2(14, 10)) << "it arrives on the door he arrived on";
    EXPECT_EQ(board->current_screen_start, Vec2(12, 8)) << "the floor stayed where he is";
    world->StepFrames(3);
    EXPECT_EQ(Alpha(), 1) << "the hallway's floor shows it again";
    EXPECT_TRUE(Shown());

    // Two tiles away in a straight row it sees him, waits its head start and runs him down.
    Until([this] { return gm->isGameOver; }, 60 * 10);
    EXPECT_TRUE(mark->IsDead());
    EXPECT_TRUE(adam->isJumpScaring);
    EXPECT_EQ(hits, (std::vector<std::string>{"damage by Adam_Searching",
                                              "game over by Adam_Searching"}));
    const auto& lines = adam->GameOverText;
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [&](const std::string& l) {
                                return gameOverText.size() >= l.size() &&
                                       gameOverText.compare(gameOverText.size() - l.size(),
                                                            l.size(), l) == 0;
                            }))
        << "one of the stalker's own lines: " << gameOverText;
    EXPECT_EQ(walked, (std::vector<Vec2>{{14, 16}, {14, 10}, {14, 9}, {15, 9}}))
        << "his first trail point, his door crossing, then the chase to his side";
}

// Left behind in the room he leaves, it is not to be seen standing in the dark beside the next
// one: it goes unseen, as after a jump, until a shown floor it stands on shows it again.
TEST_F(StalkerFloor, LeftBehindInTheRoomHeLeavesItIsUnseenUntilAShownFloorShowsIt) {
    Release({13, 17});
    adam->isGivingHeadStart = true;  // seen, but taking no turns
    world->StepFrames(3);
    ASSERT_EQ(Alpha(), 1);
    ASSERT_TRUE(Walk(0, -1));
    ASSERT_EQ(board->current_screen_start, Vec2(12, 8)) << "he is in the hallway";
    EXPECT_EQ(Alpha(), 0) << "nothing of the bedroom is shown, nor the stalker in it";
    Place({15, 9});
    world->StepFrames(3);
    EXPECT_EQ(Alpha(), 1) << "the hallway's floor shows it";
}

TEST_F(StalkerFloor, OnALaterFloorItStaysAwayWhileMarkIsNearThenAppearsAndBreathes) {
    // With the opening behind him the floor's stalker takes the plain story start.
    auto* source = adam->gameObject().GetComponent<engine::AudioSource>();
    const Vec2 start = AdamAt();
    ASSERT_LT((MarkAt() - start).Length(), 8) << "the floor puts it near him";
    ASSERT_LT(world->time.time - createdAt, 10) << "he is up within its first two rounds";

    EXPECT_FALSE(Shown());
    EXPECT_FALSE(adam->boxCollider->Enabled());
    EXPECT_TRUE(adam->isGivingHeadStart);
    EXPECT_FALSE(source->IsPlaying());
    SinceItCame(14.5);
    EXPECT_FALSE(Shown()) << "three rounds of 5 s with him near";
    // He goes far off (as if down the floor); the round under way ends at 15 s.
    PlaceMark({start.x + 9, start.y - 9});
    SinceItCame(15.1);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(adam->boxCollider->Enabled());
    EXPECT_FALSE(adam->isGivingHeadStart);
    EXPECT_EQ(source->clip.name, "stalker_breath_loop");
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(source->loop);
}

// The opening's walk takes it out of the starting bedroom by the right door into the room
// beside it, which is not on show while Mark hides: it is not to be seen standing there in the
// dark beside his room.
class StalkerOpening : public StalkerScene {
protected:
    void SetUp() override { Load(STORY); }
};

TEST_F(StalkerOpening, ItsWalkOutOfTheStartingBedroomEndsUnseenInTheDarkBesideIt) {
    auto* sprite = adam->gameObject().GetComponent<engine::SpriteRenderer>();
    ASSERT_EQ(board->current_screen_start, Vec2(12, 16)) << "the starting bedroom";
    // Hidden in the cupboard he is out of the walk's way; here his body is simply left out.
    mark->boxCollider->SetEnabled(false);
    gm->isStartingCutscene = true;
    Seconds(5.2);
    ASSERT_TRUE(sprite->Enabled());
    EXPECT_EQ(sprite->color.a, 1) << "seen in the bedroom as it comes in";
    Seconds(6);
    EXPECT_EQ(AdamAt(), Vec2(19, 17)) << "in the room right of the bedroom";
    EXPECT_EQ(board->current_screen_start, Vec2(12, 16)) << "the bedroom is still on show";
    EXPECT_EQ(sprite->color.a, 0);
}

}  // namespace
