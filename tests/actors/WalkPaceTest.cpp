// A held key walks Mark at the clock's pace on any display, and what is drawn of him moves every
// frame of the walk: no display gets a faster Mark than the ghosts were tuned against, and no
// frame shows him standing still between two tiles or on a tile he is walking through.
#include <cmath>
#include <string>
#include <vector>

#include "actors/PlayerKit.h"
#include "engine/render/RenderSystem.h"

using namespace engine;
using game::Player;
using player_kit::Stage;
using player_kit::START;

namespace {

constexpr int TILES = 20;

class WalkPace : public Stage {
protected:
    // Holds the right arrow from a stand and returns the game seconds from his first tile to
    // the 20th after it; `drawn` gets his drawn x in every frame between.
    double HeldWalk(float fps, std::vector<float>* drawn = nullptr) {
        Player* mark = MakePlayer();
        if (!mark) return 0;
        const float dt = 1.0f / fps;
        Press(KeyCode::RightArrow);
        // The first press only turns him; count from the end of his first tile on.
        int guard = 0;
        while (mark->current_movement_history < 1 && ++guard < 10000) world->Step(dt);
        const double from = world->time.time;
        const int first = mark->current_movement_history;
        while (mark->current_movement_history < first + TILES && ++guard < 100000) {
            world->Step(dt);
            if (drawn && mark->current_movement_history < first + TILES) drawn->push_back(DrawnX());
        }
        Release(KeyCode::RightArrow);
        return world->time.time - from;
    }
    float DrawnX() const {
        for (const DrawItem& item : RenderSystem::Of(*world)->LastFrame())
            if (item.object == "Mark(Clone)" && item.pass == DrawPass::World)
                return item.worldPosition.x;
        ADD_FAILURE() << "Mark is not drawn";
        return NAN;
    }
};

TEST_F(WalkPace, TwentyTilesTakeTheSameTimeAtEveryFrameRate) {
    const double expected = TILES / 6.0;  // his speed is six tiles a second
    for (float fps : {30.0f, 60.0f, 120.0f, 144.0f, 300.0f}) {
        SetUp();
        const double seconds = HeldWalk(fps);
        Player* mark = world->FindWithTag("Player")->GetComponent<Player>();
        EXPECT_NEAR(seconds, expected, expected * 0.03) << fps << " fps";
        EXPECT_EQ(mark->BodyPosition(), Vec2(START.x + TILES + 1, START.y))
            << fps << " fps: he ends on a tile";
        TearDown();
    }
}

TEST_F(WalkPace, TheDrawnPositionMovesOnInEveryFrameOfAHeldWalk) {
    for (float fps : {60.0f, 144.0f}) {
        SetUp();
        std::vector<float> xs;
        HeldWalk(fps, &xs);
        ASSERT_GT(xs.size(), 10u);
        for (std::size_t i = 1; i < xs.size(); ++i)
            ASSERT_GT(xs[i], xs[i - 1]) << fps << " fps, frame " << i << " of the walk";
        TearDown();
    }
}

}  // namespace
