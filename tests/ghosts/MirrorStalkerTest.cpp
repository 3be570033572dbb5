// The stalker meeting a mirror ghost made from its real template in the floor scene: a solid one
// in its way is killed (its death, not a haunted room's), a faint one is passed through.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "ghosts/MirrorGhost.h"
#include "ghosts/StalkerKit.h"

using engine::GameObject;
using engine::Vec2;
using stalker_kit::StalkerScene;

namespace {

const std::vector<std::string> ROOM = {
    "WWWWWWWWW",  // y = 6
    "W.......W",  // floor from (1, 1) to (7, 5)
    "W.......W", "W.......W", "W.......W", "W.......W",
    "WWWWWWWWW",  // y = 0
};

class MirrorAndStalker : public StalkerScene {
protected:
    void SetUp() override {
        // Made on purpose: the appearance roll is not what these tests are about.
        Load({"MirrorGhost.IsAlive=true"});
        BuildRoom({0, 0}, ROOM);
    }
    game::MirrorGhost* MakeMirrorGhost(Vec2 at, float alpha) {
        GameObject* o = world->Instantiate("Prefabs\\MirrorGhost", {at.x, at.y, 0});
        auto* g = o ? o->GetComponent<game::MirrorGhost>() : nullptr;
        if (!g) return nullptr;
        o->GetComponent<engine::SpriteRenderer>()->color = {1, 1, 1, alpha};
        world->StepFrames(1);  // its layer follows its opacity
        return g;
    }
};

TEST_F(MirrorAndStalker, ASolidMirrorGhostInItsWayIsKilledAFaintOneIsPassedThrough) {
    struct Case {
        float alpha;
        bool killed;
    };
    for (const Case c : {Case{1.0f, true}, Case{0.5f, false}}) {
        PlaceMark({1, 5});
        Release({3, 3});
        adam->isWaitingToMove = true;  // no turn of its own in between
        game::MirrorGhost* mirror = MakeMirrorGhost({4, 3}, c.alpha);
        ASSERT_NE(mirror, nullptr);
        mirror->isGivingHeadStart = true;  // it stays where it was put
        std::vector<std::string> flags;
        engine::trace::ScopedSink sink([&flags](std::string_view e, const engine::Json& f) {
            if (e == "flag") flags.push_back(f.at("name").get<std::string>());
        });

        EXPECT_EQ(adam->AttemptMove(1, 0), !c.killed) << c.alpha;
        EXPECT_EQ(mirror->isForceFadeOut, c.killed) << c.alpha;
        if (c.killed) {
            auto* animator = mirror->gameObject().GetComponent<engine::Animator>();
            ASSERT_NE(animator, nullptr);
            EXPECT_TRUE(animator->GetBool("StartingDeath"));
            EXPECT_EQ(flags, std::vector<std::string>{"MirrorGhost.isDead"});
            Seconds(2);
            EXPECT_FALSE(mirror->gameObject().ActiveSelf()) << "faded and gone";
            // Its sound became the background.
            EXPECT_EQ(world->GetSystem<engine::AudioSystem>()->CountPlays("mirror_shatter"), 1);
        } else {
            EXPECT_TRUE(flags.empty());
        }
        // Neither is a haunted room's ghost: the story is where it was.
        EXPECT_FALSE(gm->isBathroomGhostDead);
        EXPECT_FALSE(gm->isBedroomGhostDead);
        EXPECT_FALSE(adam->KilledBedGhost);
        world->Destroy(&mirror->gameObject());
        Seconds(0.5);
    }
}

}  // namespace
