/*
 * Checks the room templates: their fixed data, how they pick numbered tile variants, and how they
 * choose and place furniture. The data tests compare each template with tables written out here.
 * The variant and furniture tests seed the global Random first and then assert either the exact
 * generator state, which counts the draws made, or rules that must hold over many seeds. Random is
 * shared by everything, so a template has to be seeded at the right moment, before its constructor
 * or after it, for its draws to be predictable. A template also remembers its used variants and
 * its chosen furniture, which is why most checks build a new one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

#include "board/Bathrooms.h"
#include "board/Bedrooms.h"
#include "board/BoardFixture.h"
#include "board/Burnedrooms.h"
#include "board/Hallways.h"
#include "engine/Random.h"

using namespace game;
using engine::Random;
using engine::Vec2;
using loc = furnature_location;

namespace {

// Every template of the game, made the way the builder makes them.
struct TemplateCase {
    const char* name;
    // A factory rather than a finished room, so the test can seed Random first and then count what
    // the constructor draws.
    std::function<std::unique_ptr<Room>()> make;
    // Not always the template's own name: both haunted rooms and two of the hallways give "Room",
    // and the ending room gives "Endroom".
    const char* prefabName;
    Vec2 size;
    RoomValidDoors valid;      // top, left, bot, right
    RoomRequiredDoors needed;  // top, left, bot, right, exit
    bool otherDoors;
    bool showerGhost;
    // How many random numbers construction consumes. Changing it shifts every later draw from the
    // same seed, and with that the layout of a seeded floor.
    int constructorDraws;
};

std::vector<TemplateCase> Templates() {
    // Captured by value in the factories below, because they are called after this function has
    // returned and a reference to the local would dangle.
    const Vec2 s{12, 16};
    return {
        {"Hallway",
         [] { return std::make_unique<Hallway>(); },
         "Room",
         {4, 6},
         {true, true, true, true},
         {true, true, true, true, false},
         true,
         false,
         0},
        {"HorizontalHallway",
         [] { return std::make_unique<HorizontalHallway>(); },
         "HorizontalHallway",
         {6, 3},
         {true, true, true, true},
         {true, true, true, true, false},
         true,
         false,
         0},
        {"VerticalHallway",
         [] { return std::make_unique<VerticalHallway>(); },
         "VerticalHallway",
         {3, 5},
         {true, true, true, true},
         {true, true, true, true, false},
         true,
         false,
         0},
        {"Bathroom",
         [] { return std::make_unique<Bathroom>(); },
         "Bathroom",
         {4, 4},
         {true, true, true, true},
         {},
         true,
         false,
         1},
        {"Bedroom",
         [] { return std::make_unique<Bedroom>(); },
         "Bedroom",
         {5, 5},
         {true, true, true, true},
         {},
         true,
         false,
         0},
        {"Burnedroom",
         [] { return std::make_unique<Burnedroom>(); },
         "Burnedroom",
         {5, 5},
         {true, true, true, true},
         {},
         true,
         false,
         0},
        {"StartingRoom",
         [s] { return std::make_unique<StartingRoom>(s); },
         "StartingRoom",
         {4, 4},
         {false, false, true, true},
         {false, false, true, true, false},
         true,
         false,
         0},
        {"StartingBathroom",
         [] { return std::make_unique<StartingBathroom>(); },
         "StartingBathroom",
         {4, 4},
         {false, true, false, false},
         {},
         true,
         false,
         1},
        {"StartingHorizontalHallway",
         [s] { return std::make_unique<StartingHorizontalHallway>(s); },
         "Room",
         {6, 3},
         {true, true, true, true},
         {true, true, true, true, false},
         true,
         false,
         0},
        {"HauntedBathroom",
         [] { return std::make_unique<HauntedBathroom>(); },
         "Room",
         {5, 5},
         {false, true, true, true},
         {},
         false,
         true,
         0},
        {"HauntedBedroom",
         [] { return std::make_unique<HauntedBedroom>(); },
         "Room",
         {5, 5},
         {true, true, true, true},
         {},
         false,
         false,
         0},
        {"EndingRoom",
         [s] { return std::make_unique<EndingRoom>(s); },
         "Endroom",
         {4, 4},
         {true, false, false, true},
         {true, false, false, true, false},
         true,
         false,
         0},
    };
}

TEST(RoomTemplates, DataOfEveryTemplate) {
    for (const TemplateCase& c : Templates()) {
        SCOPED_TRACE(c.name);
        Random::InitState(7);
        // The state Random would have after that many draws from the current one. The helper must
        // leave the generator where it was, since the constructor then draws from the same point;
        // with 0 draws the state has to stay exactly as seeded.
        const Random::State expected = board_test::StateAfterDraws(c.constructorDraws, 1, 101);
        std::unique_ptr<Room> room = c.make();
        EXPECT_EQ(Random::GetState(), expected) << "draws made by the constructor";
        EXPECT_EQ(room->prefabName, c.prefabName);
        EXPECT_EQ(room->GetMaxRoomSize(), c.size);
        EXPECT_EQ(room->GetMinRoomSize(), c.size);
        EXPECT_EQ(room->GetRoomSize(), c.size);
        RoomValidDoors v = room->GetValidDoors();
        EXPECT_EQ((std::vector<bool>{v.TopDoor, v.LeftDoor, v.BotDoor, v.RightDoor}),
                  (std::vector<bool>{c.valid.TopDoor, c.valid.LeftDoor, c.valid.BotDoor,
                                     c.valid.RightDoor}));
        RoomRequiredDoors r = room->GetRequiredDoors();
        // No template in the table requires an exit, so that flag is compared with false directly.
        EXPECT_EQ((std::vector<bool>{r.NeedsTopDoor, r.NeedsLeftDoor, r.NeedsBotDoor,
                                     r.NeedsRightDoor, r.NeedsExit}),
                  (std::vector<bool>{c.needed.NeedsTopDoor, c.needed.NeedsLeftDoor,
                                     c.needed.NeedsBotDoor, c.needed.NeedsRightDoor, false}));
        EXPECT_EQ(room->GetIfOtherDoors(), c.otherDoors);
        EXPECT_FALSE(room->GetRoomGhosts().hasGhostDancer);
        EXPECT_FALSE(room->GetRoomGhosts().hasMirrorGhost);
        EXPECT_EQ(room->GetRoomGhosts().hasShowerGhost, c.showerGhost);
        // The thirteen keys a plain room is made of. A template lacking one would throw while a
        // room is being built, so each has to answer for all of them.
        for (const char* key : {"OuterBotLeftWall", "OuterTopLeftWall", "OuterBotRightWall",
                                "OuterTopRightWall", "BotWall", "LeftWall", "TopWall", "RightWall",
                                "BotDoor", "LeftDoor", "TopDoor", "RightDoor", "Floor"})
            EXPECT_NO_THROW(room->GetTileLayersByType(key)) << key;
        // Every template the table can write exists as an object template.
        for (const auto& [key, layers] : room->Tiles) {
            // Collects every name an entry can produce: the plain one, then the plain one with 1
            // to numDiffTiles appended. "Floor" with 3 variants gives Floor, Floor1, Floor2 and
            // Floor3.
            std::vector<std::string> names{layers.layer_0};
            for (int n = 1; n <= layers.numDiffTiles; ++n)
                names.push_back(layers.layer_0 + std::to_string(n));
            if (layers.layer_1) names.push_back(*layers.layer_1);
            for (const std::string& n : names)
                EXPECT_TRUE(board_test::BoardAssets().templates.Has(n)) << key << " -> " << n;
        }
    }
}

// Samples entries whose names, variant counts or chances differ between templates, so that a row
// copied from one room to another without its suffix or numbers shows up.
TEST(RoomTemplates, TileTables) {
    struct Case {
        std::function<std::unique_ptr<Room>()> make;
        const char* key;
        const char* layer0;
        const char* layer1;  // "" for none
        // The number of numbered variants, and the percentage chance that a tile takes one instead
        // of the plain name.
        int variants, chance;
        bool repeats;
    };
    const Vec2 s{12, 16};
    auto hall = [] { return std::make_unique<Hallway>(); };
    auto bath = [] { return std::make_unique<Bathroom>(); };
    auto bed = [] { return std::make_unique<Bedroom>(); };
    auto burned = [] { return std::make_unique<Burnedroom>(); };
    for (const Case& c : std::vector<Case>{
             {hall, "TopDoor", "TopDoor", "", 6, 100, false},
             {hall, "RightDoor", "RightDoor", "RightDoorWall", 0, 0, false},
             {hall, "TopWall", "TopWallHallwayArt", "", 14, 50, false},
             {hall, "Floor", "Floor", "", 3, 20, false},
             {hall, "OuterTopLeftWall", "OuterTopLeftWall", "", 0, 0, false},
             {bath, "RightDoor", "RightDoorBathroom", "RightDoorWall", 0, 0, false},
             {bath, "Floor", "FloorBathroom", "", 3, 20, false},
             {bath, "TopWallMirror", "TopWallMirror", "", 0, 0, false},
             {bath, "BotWall", "BotWallBathroom", "", 0, 0, false},
             {bed, "BotDoor", "BotDoorBedroom", "", 6, 100, false},
             {bed, "RightDoor", "RightDoorBedroom", "RightDoorWall", 0, 0, false},
             {burned, "Floor", "FloorBurnedroom", "", 3, 100, true},
             {burned, "RightDoor", "RightDoorBurnedroom", "", 0, 0, false},
             {[s] { return std::make_unique<StartingRoom>(s); }, "BotDoor",
              "BotDoorStartingBedroom", "", 0, 0, false},
             {[s] { return std::make_unique<StartingRoom>(s); }, "RightDoor",
              "RightDoorStartingBedroom", "", 0, 0, false},
             {[s] { return std::make_unique<StartingRoom>(s); }, "Floor", "FloorBedroom", "", 3, 5,
              false},
             {[s] { return std::make_unique<StartingRoom>(s); }, "TopWall", "TopWallBedroom", "", 0,
              0, false},
             {[] { return std::make_unique<StartingBathroom>(); }, "Floor", "FloorBathroom", "", 0,
              0, false},
             {[s] { return std::make_unique<StartingHorizontalHallway>(s); }, "LeftDoor",
              "LeftDoorStartingHallway", "", 0, 0, false},
             {[s] { return std::make_unique<StartingHorizontalHallway>(s); }, "TopWall",
              "TopWallHallwayArt", "", 14, 50, false},
             {[] { return std::make_unique<HauntedBathroom>(); }, "OuterBotRightWall",
              "OuterBotRightWallBathroomHaunted", "", 0, 0, false},
             {[] { return std::make_unique<HauntedBathroom>(); }, "RightDoor",
              "RightDoorBathroomHaunted", "RightDoorWall", 0, 0, false},
             {[] { return std::make_unique<HauntedBathroom>(); }, "TopWallMirror", "TopWallMirror",
              "", 0, 0, false},
             {[] { return std::make_unique<HauntedBathroom>(); }, "Floor", "FloorBathroomHaunted",
              "", 3, 20, false},
             {[] { return std::make_unique<HauntedBedroom>(); }, "BotDoor", "BotDoorBedroomHaunted",
              "", 0, 0, false},
             {[] { return std::make_unique<HauntedBedroom>(); }, "RightDoor",
              "RightDoorBedroomHaunted", "", 0, 0, false},
             {[] { return std::make_unique<HauntedBedroom>(); }, "Floor", "FloorBedroomHaunted", "",
              3, 20, false},
             {[s] { return std::make_unique<EndingRoom>(s); }, "BotDoor", "BotDoorDoorBurnedroom",
              "", 0, 0, false},
             {[s] { return std::make_unique<EndingRoom>(s); }, "TopDoor",
              "TopDoorBurnedroomHaunted", "", 0, 0, false},
             {[s] { return std::make_unique<EndingRoom>(s); }, "RightDoor",
              "RightDoorEndroomHaunted", "", 0, 0, false},
             {[s] { return std::make_unique<EndingRoom>(s); }, "LeftWall", "LeftWallEndroom", "", 0,
              0, false},
             {[s] { return std::make_unique<EndingRoom>(s); }, "Floor", "FloorEndroom", "", 2, 100,
              false},
         }) {
        std::unique_ptr<Room> room = c.make();
        SCOPED_TRACE(std::string(room->prefabName) + " " + c.key);
        // Read straight from the table, because GetTileLayersByType may append a variant number to
        // layer_0 and would also draw from Random.
        const TileLayers& t = room->Tiles.at(c.key);
        EXPECT_EQ(t.layer_0, c.layer0);
        // An absent layer turns into the empty string, which is how the rows above mark that no
        // second layer is expected.
        EXPECT_EQ(t.layer_1.value_or(""), c.layer1);
        EXPECT_FALSE(t.layer_2);
        EXPECT_EQ(t.numDiffTiles, c.variants);
        EXPECT_EQ(t.chanceOfSpecial, c.chance);
        EXPECT_EQ(t.repeatSpecials, c.repeats);
    }
}

// Uses try and catch instead of a throw macro because the text is checked too. It is compared
// character for character, so the message and this string have to change together.
TEST(RoomTemplates, AMissingKeyIsNotImplemented) {
    Bathroom bathroom;
    try {
        bathroom.GetTileLayersByType("FloorDancing1");
        FAIL() << "expected the not-implemented error";
    } catch (const NotImplementedError& e) {
        EXPECT_STREQ(e.what(), "No FloorDancing1 Implmented");
    }
}

TEST(TileVariants, HallwayTopDoorIsNumberedAndNotRepeatedInTheRoom) {
    for (int seed = 0; seed < 50; ++seed) {
        Random::InitState(seed);
        // The chance for this door is 100, so even the first request carries a number: seven
        // letters and one digit. The length is asserted before first[7] is read.
        std::string first = Hallway().GetTileLayersByType("TopDoor").layer_0;
        ASSERT_EQ(first.size(), 8u) << first;
        EXPECT_EQ(first.substr(0, 7), "TopDoor");
        EXPECT_TRUE(first[7] >= '1' && first[7] <= '6') << first;
        // Within one room the numbers do not repeat; once the redraws run out, the plain name.
        Hallway hall;
        std::set<std::string> seen;
        // Twelve requests for six numbers, so at least six must fall back to the plain name.
        // Redraws can also give up while a number is still free, which is why the count below is
        // an upper bound and not an exact six.
        for (int i = 0; i < 12; ++i) {
            std::string n = hall.GetTileLayersByType("TopDoor").layer_0;
            if (n != "TopDoor") {
                EXPECT_TRUE(seen.insert(n).second) << n << " repeated, seed " << seed;
            }
        }
        EXPECT_LE(seen.size(), 6u);
    }
}

TEST(TileVariants, CopiesShareTheUsedNumbers) {
    TileLayers a("Floor", std::nullopt, std::nullopt, 3, 100, false);
    TileLayers b = a;
    // The used numbers sit behind a shared pointer, so a number added through the copy is seen
    // through the original. With a separate list per copy, marking a number in a returned entry
    // would not reach the table, and rooms would repeat variants.
    b.usedSpecials->push_back(2);
    EXPECT_EQ(*a.usedSpecials, std::vector<int>{2});
    TileLayers fresh("Floor");
    EXPECT_NE(fresh.usedSpecials, a.usedSpecials) << "construction gives a new list";
}

TEST(TileVariants, FourteenPicturesPerFloorThenThePlainWall) {
    // Supplies the game manager whose floorUsedArt holds the pictures already hung on this floor,
    // which is how the list outlives each single hallway.
    board_test::BareBoard bare;
    Random::InitState(99);
    std::set<std::string> pictures;
    int specials = 0;
    // A picture comes up about half the time, and late requests often hit used ones until the
    // redraws run out, so the limit is far above 14. The loop stops at the fourteenth picture;
    // falling short fails the assertion after it.
    for (int i = 0; i < 400 && specials < 14; ++i) {
        Hallway hall;  // a new room each time: the list is the floor's, not the room's
        std::string n = hall.GetTileLayersByType("TopWall").layer_0;
        if (n != "TopWallHallwayArt") {
            ++specials;
            EXPECT_TRUE(pictures.insert(n).second) << n;
        }
    }
    ASSERT_EQ(pictures.size(), 14u);
    EXPECT_EQ(bare.gm->floorUsedArt.size(), 14u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(Hallway().GetTileLayersByType("TopWall").layer_0, "TopWallHallwayArt");
}

TEST(TileVariants, TenRedrawsGiveUpEvenWhenTheTenthIsFree) {
    // Two numbers, one used: find a seed whose chance roll succeeds, whose first pick and nine
    // redraws hit the used number and whose tenth redraw finds the free one.
    int found = -1;
    for (int seed = 0; seed < 200000 && found < 0; ++seed) {
        Random::InitState(seed);
        // This draw stands for the chance roll. Its value does not matter, because the entry below
        // has a chance of 100 and every roll from 1 to 100 passes.
        Random::Range(1, 101);
        bool ok = Random::Range(1, 3) == 1;
        // Counts the nine redraws that must also give 1; ok already holds the result of the first
        // pick. Ten ones followed by a 2 occur in about one seed of 2048, so the search limit
        // leaves ample room.
        for (int r = 0; ok && r < 9; ++r) ok = Random::Range(1, 3) == 1;
        if (ok && Random::Range(1, 3) == 2) found = seed;
    }
    ASSERT_GE(found, 0);
    Random::InitState(found);
    // One roll, one pick and ten redraws make 12. All are drawn here with the bounds 1 and 3
    // although the roll uses wider ones, so the comparison relies on the state after a draw not
    // depending on its bounds.
    const Random::State afterTwelve = board_test::StateAfterDraws(12, 1, 3);
    TileLayers entry("FloorBathroom", std::nullopt, std::nullopt, 2, 100, false);
    entry.usedSpecials->push_back(1);
    Bathroom room;  // its constructor draws; reseed after
    // The table receives a copy, but the copy shares its used list with entry, so entry shows
    // afterwards whether the room marked another number.
    room.Tiles["Floor"] = entry;
    Random::InitState(found);
    TileLayers got = room.GetTileLayersByType("Floor");
    // The tenth redraw gives 2, which is free, and still the plain name is returned and 2 is not
    // marked as used. Accepting it would change the tiles that a seed produces.
    EXPECT_EQ(got.layer_0, "FloorBathroom");
    EXPECT_EQ(*entry.usedSpecials, std::vector<int>{1});
    EXPECT_EQ(Random::GetState(), afterTwelve) << "one roll, one pick and ten redraws";
}

TEST(TileVariants, RepeatsAllowedNeverRedraw) {
    Random::InitState(3);
    Burnedroom room;
    std::set<std::string> names;
    for (int i = 0; i < 60; ++i) {
        // Taken anew from the current state on every pass: each request costs exactly one roll and
        // one pick, even when the number has been used before.
        const Random::State expected = board_test::StateAfterDraws(2, 1, 4);
        names.insert(room.GetTileLayersByType("Floor").layer_0);
        EXPECT_EQ(Random::GetState(), expected);
    }
    // The plain name is absent because the chance is 100 and a used number is accepted, so no
    // request ever falls back.
    EXPECT_EQ(names,
              (std::set<std::string>{"FloorBurnedroom1", "FloorBurnedroom2", "FloorBurnedroom3"}));
}

// ---------------------------------------------------------------- furniture

// Candidate cells of a 5 x 5 room at the origin with no door: interior (1..3, 1..3).
PossibleFurnatureLocations FiveByFive() {
    // Corner cells land in two lists: (1, 1) is in Left and Bot, (3, 3) in Right and Top. Only (2,
    // 2) touches no wall, so Middle has a single cell, and the tests below use it to recognise
    // free-standing pieces.
    PossibleFurnatureLocations l;
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y) {
            Vec2 p{float(x), float(y)};
            bool wall = false;
            if (x == 1) l.Left.push_back(p), wall = true;
            if (x == 3) l.Right.push_back(p), wall = true;
            if (y == 1) l.Bot.push_back(p), wall = true;
            if (y == 3) l.Top.push_back(p), wall = true;
            if (!wall) l.Middle.push_back(p);
        }
    return l;
}

// Holds for the cells of FiveByFive only, whose top row is y = 3; the smaller starting room below
// has its top row at y = 2.
bool IsTopCell(Vec2 p) {
    return p.y == 3;
}

// The kind is the name without its leading side (Left, Mid, Top, Right) and without a trailing
// number. A name with neither, such as StartingBed, stays whole. RemoveFurnature goes by kind, so
// naming the left sofa takes the sofas out of the other sides' lists too.
TEST(Furnature, KindsAndRemoval) {
    for (auto [name, kind] : std::vector<std::pair<std::string, std::string>>{
             {"LeftSofaFurnature", "SofaFurnature"},
             {"MidDoubleBedFurnature3", "DoubleBedFurnature"},
             {"TopCupboardFurnatureHideable", "CupboardFurnatureHideable"},
             {"RightDeskHauntedBathroom2", "DeskHauntedBathroom"},
             {"StartingBed", "StartingBed"}})
        EXPECT_EQ(FurnatureKind(name), kind) << name;
    Bedroom room;
    room.RemoveFurnature("LeftSofaFurnature");
    for (auto* list : {&room.candidates.Top, &room.candidates.Left, &room.candidates.Right})
        for (const std::string& n : *list) EXPECT_EQ(n.find("Sofa"), std::string::npos) << n;
    EXPECT_EQ(room.candidates.Top.size(), 5u);
}

TEST(Furnature, ATemplateChoosesOnce) {
    Random::InitState(5);
    Bedroom room;
    // Copied, so the second answer is compared with a list the room cannot change any more.
    const auto first = room.GetRoomFurnature(FiveByFive());
    const Random::State state = Random::GetState();
    const auto again = room.GetRoomFurnature(FiveByFive());
    // An unchanged state shows that the second call drew nothing and handed back the first choice.
    // Choosing again could move the furniture and would shift all later draws.
    EXPECT_EQ(Random::GetState(), state);
    ASSERT_EQ(first.size(), again.size());
    EXPECT_TRUE(Hallway().GetRoomFurnature(FiveByFive()).empty()) << "hallways place nothing";
}

TEST(Furnature, RulesOfEachTemplateOverManySeeds) {
    for (int seed = 1; seed <= 120; ++seed) {
        SCOPED_TRACE(seed);
        {
            // Every block seeds again, so each template starts from the same state whatever the
            // one before it consumed, and a failing seed can be replayed for one template alone.
            Random::InitState(seed);
            Bathroom room;
            const auto& f = room.GetRoomFurnature(FiveByFive());
            if (!f.empty()) {
                EXPECT_EQ(f[0].prefabName, "ShowerFurnature") << "the shower comes first";
                EXPECT_TRUE(IsTopCell(f[0].location));
            }
            // (2, 1) is the one cell that is in Bot and in no other list. The corners (1, 1) and
            // (3, 1) may still be furnished through Left and Right.
            for (const Furnature& p : f)
                EXPECT_NE(p.location, (Vec2{2, 1})) << "a bottom cell gives nothing";
        }
        {
            Random::InitState(seed);
            Bedroom room;
            const auto& f = room.GetRoomFurnature(FiveByFive());
            std::set<std::string> kinds;
            std::set<std::pair<float, float>> cells;
            int tv = -1, cupboard = -1;
            for (std::size_t i = 0; i < f.size(); ++i) {
                // Compares kinds, not names, so a left and a top sofa in one bedroom count as a
                // repeat.
                EXPECT_TRUE(kinds.insert(FurnatureKind(f[i].prefabName)).second) << f[i].prefabName;
                EXPECT_TRUE(cells.insert({f[i].location.x, f[i].location.y}).second);
                if (f[i].prefabName == "TopDeskTVFurnature") tv = int(i);
                if (f[i].prefabName.find("CupboardFurnatureHideable") != std::string::npos)
                    cupboard = int(i);
                if (f[i].prefabName.find("DoubleBed") != std::string::npos) {
                    EXPECT_EQ(f[i].location, (Vec2{2, 2})) << "the bed is free-standing";
                }
            }
            // Only the order is tested here: without a television tv stays -1, which is below any
            // cupboard index.
            if (cupboard >= 0) {
                EXPECT_LT(tv, cupboard) << "the television comes before the cupboard";
            }
        }
        {
            Random::InitState(seed);
            Burnedroom room;
            const auto& f = room.GetRoomFurnature(FiveByFive());
            ASSERT_FALSE(f.empty());
            EXPECT_EQ(f[0].prefabName, "MidBurnedroomExitFurnature");
            EXPECT_EQ(f[0].location, (Vec2{2, 2}));
            int cupboards = 0, tvs = 0;
            for (const Furnature& p : f) {
                cupboards += p.prefabName.find("Cupboard") != std::string::npos;
                tvs += p.prefabName == "TopCabinetTVBurnedroomFurnature";
            }
            EXPECT_LE(cupboards, 1);
            EXPECT_LE(tvs, 1);
            // The flag is set by the furnishing, so it is read after GetRoomFurnature. The top
            // cells are (1, 3), (2, 3) and (3, 3), hence three pieces.
            if (room.hasCuppboard) {
                int topPieces = 0;
                for (const Furnature& p : f) topPieces += IsTopCell(p.location);
                EXPECT_EQ(topPieces, 3) << "every top cell is furnished once the cupboard stands";
            }
        }
        {
            Random::InitState(seed);
            HauntedBathroom room;
            const auto& f = room.GetRoomFurnature(FiveByFive());
            ASSERT_FALSE(f.empty());
            bool shower = false;
            for (const Furnature& p : f)
                if (p.prefabName == "MidShowerHauntedFurnature") {
                    shower = true;
                    EXPECT_EQ(p.location, (Vec2{2, 2}));
                }
            EXPECT_TRUE(shower);
            // The ghost belongs on the shower's cell, (2, 2) with z 0, and its position is asked
            // for after the furniture has been chosen.
            EXPECT_EQ(room.GetRoomGhostPositions(), (std::vector<engine::Vec3>{{2, 2, 0}}));
        }
        {
            Random::InitState(seed);
            HauntedBedroom room;
            const auto& f = room.GetRoomFurnature(FiveByFive());
            // Looser than the bedroom rule: whole prefab names must differ, so a left and a right
            // version of one piece may stand together.
            std::set<std::string> names;
            for (const Furnature& p : f)
                EXPECT_TRUE(names.insert(p.prefabName).second) << p.prefabName;
            EXPECT_TRUE(names.count("MidBedHauntedFurnature"));
        }
    }
}

TEST(Furnature, StartingRoomPutsItsTelevisionAndCupboardOnTheTopWall) {
    for (int seed = 1; seed <= 60; ++seed) {
        Random::InitState(seed);
        StartingRoom room({0, 0});
        const auto& f = room.GetRoomFurnature(FiveByFive());
        int beds = 0;
        for (const Furnature& p : f) {
            beds += p.prefabName == "StartingBed";
            if (p.prefabName == "TopStandaloneTVFurnatureStartroom" ||
                p.prefabName.find("StartingCupboard") != std::string::npos) {
                EXPECT_TRUE(IsTopCell(p.location)) << p.prefabName << " seed " << seed;
            }
        }
        EXPECT_EQ(beds, 1);
        // The flags must be set for every seed, so none of the three pieces can be missed by an
        // unlucky draw.
        EXPECT_TRUE(room.hasPlacedTV && room.hasPlacedHidingCupboard && room.hasPlacedStartingBed);
    }
}

// The starting room's own floor: two by two, Mark's tile (2, 1) kept free for both doors, so
// the bed can only take (1, 1) and the top wall's two cells hold the television and the
// cupboard.
PossibleFurnatureLocations StartingRoomCells() {
    // The bed's cell (1, 1) is in both Left and Bot, and (1, 2) in both Left and Top. Tile (2, 1)
    // is in no list, so nothing can be placed there.
    PossibleFurnatureLocations l;
    l.Left = {{1, 1}, {1, 2}};
    l.Bot = {{1, 1}};
    l.Top = {{1, 2}, {2, 2}};
    l.Right = {{2, 2}};
    return l;
}

TEST(Furnature, TheStartingCupboardIsNeverOverTheBed) {
    // Entered from the tile below it, a cupboard over the bed could not be reached, and the
    // opening waits for Mark to hide. Where the draws put it there, it changes places with the
    // television.
    struct Watched : StartingRoom {
        Watched() : StartingRoom({0, 0}) {}
        std::vector<Furnature> drawn;
        // Keeps a copy of the pieces as drawn before the base class rearranges them in place. The
        // base call has to stay, as it makes the exchange under test.
        void ArrangeFurnature(std::vector<Furnature>& pieces) override {
            drawn = pieces;
            StartingRoom::ArrangeFurnature(pieces);
        }
    };
    auto at = [](const std::vector<Furnature>& f, const std::string& name) {
        for (const Furnature& p : f)
            if (p.prefabName == name) return p.location;
        // No cell has these coordinates, so a missing piece fails the comparisons below instead of
        // matching by chance.
        return Vec2{-1, -1};
    };
    int swapped = 0;
    for (int seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Random::InitState(seed);
        Watched room;
        const auto& f = room.GetRoomFurnature(StartingRoomCells());
        ASSERT_EQ(f.size(), 3u);
        ASSERT_EQ(room.drawn.size(), 3u);
        // The arrangement may change locations but not which pieces there are or their order in
        // the list.
        for (std::size_t i = 0; i < f.size(); ++i)
            EXPECT_EQ(f[i].prefabName, room.drawn[i].prefabName) << "the same pieces";

        EXPECT_EQ(at(f, "StartingBed"), Vec2(1, 1));
        EXPECT_EQ(at(f, "TopStartingCupboardFurnatureHideable"), Vec2(2, 2)) << "over Mark's tile";
        EXPECT_EQ(at(f, "TopStandaloneTVFurnatureStartroom"), Vec2(1, 2));
        // Counts the seeds whose draw put the cupboard at (1, 2), directly above the bed at (1,
        // 1), where the exchange had to happen.
        swapped += at(room.drawn, "TopStartingCupboardFurnatureHideable") == Vec2(1, 2);
    }
    // A count strictly between 0 and 40 proves that the seeds cover both cases; otherwise the
    // checks in the loop could pass without any exchange being made.
    EXPECT_GT(swapped, 0) << "some seeds draw the cupboard over the bed";
    EXPECT_LT(swapped, 40) << "and some beside it";
}

TEST(Furnature, EndingRoomFurnishesEveryCellForItsFirstList) {
    Random::InitState(1);
    EndingRoom room({0, 0});
    const auto& f = room.GetRoomFurnature(FiveByFive());
    // All nine interior cells are filled: three televisions in the top row, two cupboards at (3,
    // 1) and (3, 2), and beds on the remaining four. The corner (3, 1) is also in Bot, but Right
    // comes first.
    EXPECT_EQ(f.size(), 9u);
    for (const Furnature& p : f) {
        // Top, Left, Right, Bot, Middle: a cell takes the piece of the first list it is in.
        const char* expected = p.location.y == 3   ? "TopStandaloneTVFurnatureEndroom"
                               : p.location.x == 3 ? "RightCupboardEndroomFurnature"
                                                   : "FurnatureBedGameWon";
        EXPECT_EQ(p.prefabName, expected);
    }
}

}  // namespace
