// A piece of furniture must be seen over the tile it blocks: a player judges by the picture
// which tiles he can walk onto and whether a door is reachable.
#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "support/GameAssets.h"

using namespace engine;

namespace {

TEST(FurnitureCover, PiecesAgainstTheTopWallAreDrawnOverTheTileTheyBlock) {
    World world(testing_support::GameAssets());
    for (const char* name : {"TopDeskTVFurnature", "ShowerFurnature"}) {
        // The room builder leans a piece 0.6 into the wall above its tile (5, 5).
        GameObject* o = world.Instantiate(std::string("Prefabs\\") + name, {5, 5.6f, 0});
        ASSERT_NE(o, nullptr) << name;
        const Vec2 blocked = o->GetComponent<BoxCollider2D>()->Bounds().Center();
        EXPECT_NEAR(blocked.y, 5, 1e-4) << name << " blocks its own tile";
        const Rect drawn = o->GetComponent<SpriteRenderer>()->Bounds();
        EXPECT_LE(drawn.min.y, 4.5f + 1e-4) << name << ": the tile's bottom edge is covered";
        EXPECT_GE(drawn.max.y, 5.5f - 1e-4) << name << ": the tile's top edge is covered";
    }
}

}  // namespace
