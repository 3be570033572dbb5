// A door must read as a door at a glance: its picture lies on its own tile, a side doorway ends
// at the room's edge as the wall beside it does, and a shut door stands out from its wall.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <regex>
#include <string>

#include "engine/World.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "support/GameAssets.h"

using namespace engine;

namespace {

const SpriteLibrary& Library() {
    return *SpriteLibrary::Of(testing_support::GameAssets());
}

float Luminance(std::array<std::uint8_t, 4> p) {
    return 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2];
}

// The mean luminance of a block of pixels (columns x0..x1, rows y0..y1, row 0 the top).
float MeanLuminance(const Sprite& s, int x0, int y0, int x1, int y1) {
    float sum = 0;
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x, ++n) sum += Luminance(s.Pixel(x, y));
    return sum / static_cast<float>(n);
}

TEST(DoorArt, EveryDoorIsDrawnOnItsOwnTile) {
    World world(testing_support::GameAssets());
    const std::regex door("TopDoor|RightDoor|LeftDoor|BotDoor", std::regex::icase);
    int seen = 0;
    for (const std::string& name : testing_support::GameAssets().templates.Names()) {
        if (!std::regex_search(name, door) || name.find("Wall") != std::string::npos) continue;
        GameObject* o = world.Instantiate(std::string(PREFABS_PATH) + name, {10, 20, 0});
        ASSERT_NE(o, nullptr) << name;
        // The door's own pictures; a story door may hold a ghost behind it as a child.
        std::vector<GameObject*> parts{o};
        for (GameObject* c : o->Children())
            if (c->name == "DoorClosed" || c->name == "DoorOpen") parts.push_back(c);
        for (GameObject* part : parts) {
            const auto* r = part->GetComponent<SpriteRenderer>();
            if (!r || r->sprite.empty()) continue;
            ++seen;
            const Rect b = r->Bounds();
            EXPECT_GE(b.min.x, 9.5f - 1e-4f) << name << "/" << part->name;
            EXPECT_LE(b.max.x, 10.5f + 1e-4f) << name << "/" << part->name;
            EXPECT_GE(b.min.y, 19.5f - 1e-4f) << name << "/" << part->name;
            EXPECT_LE(b.max.y, 20.5f + 1e-4f) << name << "/" << part->name;
        }
        world.Destroy(o);
    }
    EXPECT_GT(seen, 100) << "the doors of every room kind, shut and open, cut and story doors";
}

// A side doorway keeps the wall's outer outline: opened through to the edge it showed as a
// notch in the room's outline, sticking out into the dark around the room.
TEST(DoorArt, SideDoorwaysEndAtTheRoomsEdge) {
    const SpriteLibrary& lib = Library();
    const Sprite* wall = lib.Find("LeftWall");
    ASSERT_NE(wall, nullptr);
    const auto outline = wall->Pixel(0, 8);
    const std::regex left("^(Outer(Top|Bot))?LeftDoor"), right("^(Outer(Top|Bot))?RightDoor");
    int seen = 0;
    for (const std::string& name : lib.Names()) {
        const bool isLeft = std::regex_search(name, left);
        if ((!isLeft && !std::regex_search(name, right)) || name.find("Wall") != std::string::npos)
            continue;
        const Sprite& s = *lib.Find(name);
        if (s.width != 16 || s.height != 16) continue;
        ++seen;
        const int edge = isLeft ? 0 : s.width - 1;
        for (int row = 0; row < s.height; ++row)
            ASSERT_EQ(s.Pixel(edge, row), outline) << name << ", row " << row;
    }
    EXPECT_GT(seen, 50);
}

// A shut door in a top wall stands out from the wall's face (the bathroom's door was grey on
// grey tiles): its leaf differs from the face around it by a clear step of brightness.
TEST(DoorArt, AShutTopDoorStandsOutFromItsWall) {
    const SpriteLibrary& lib = Library();
    int seen = 0;
    for (const char* room :
         {"", "Bathroom", "Bedroom", "Burnedroom", "BathroomHaunted", "BedroomHaunted"}) {
        const Sprite* wall = lib.Find(std::string("TopWall") + room);
        const Sprite* door = lib.Find(std::string("TopDoor") + room);
        if (!door) door = lib.Find(std::string("TopDoor") + room + "1");
        ASSERT_NE(wall, nullptr) << room;
        ASSERT_NE(door, nullptr) << room;
        ++seen;
        // The leaf's middle against the same block of the plain wall's face.
        const float leaf = MeanLuminance(*door, 5, 6, 10, 13);
        const float face = MeanLuminance(*wall, 5, 6, 10, 13);
        EXPECT_GT(std::fabs(leaf - face), 25.0f)
            << "TopDoor" << room << ": leaf " << leaf << ", wall " << face;
    }
    EXPECT_EQ(seen, 6);
}

}  // namespace
