// The game's own sprite library (assets/sprites): it loads; every name its README indexes is
// there; numbered looks really differ; nothing is one flat colour; tiles are drawn at the game's
// scale; every door has its open look; and every name the room tables and furniture rules can
// write into a floor has a picture.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/SpriteLibrary.h"
#include "support/GameAssets.h"

using engine::Sprite;
using engine::SpriteLibrary;

namespace {

// When the assets have no library this records a failure and hands back an empty static one, so
// callers can keep using a reference. The tests that loop over Names() would then find nothing to
// check, and it is the recorded failure that stops them passing in silence. The static keeps the
// returned reference valid after the call.
const SpriteLibrary& Library() {
    const SpriteLibrary* lib = SpriteLibrary::Of(testing_support::GameAssets());
    if (!lib) {
        ADD_FAILURE() << "the game's assets carry no sprite library";
        static const SpriteLibrary none;
        return none;
    }
    return *lib;
}

// The size check must come first: with "Bed" and "Open" the subtraction 3 - 4 would wrap round to
// a huge position and compare would throw.
bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The sizes count as well as the pixels, since a 16x8 and an 8x16 picture could hold the same run
// of pixels.
bool SamePixels(const Sprite& a, const Sprite& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

// The backticked names under the README's "## Index" heading.
std::vector<std::string> IndexedNames() {
    // A file that can't be opened leaves the text empty, so no heading is found and the list comes
    // back empty; the index test asserts against that.
    std::ifstream in(testing_support::GameAssets().PathOf("sprites/README.md"));
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    // The leading newline ties the match to the start of a line, so a deeper "### Index" is not
    // taken. All text from here to the end of the README is scanned, so a backticked word in a
    // later section counts as a sprite name too.
    const auto at = all.find("\n## Index");
    if (at == std::string::npos) return {};
    const std::string index = all.substr(at);
    std::vector<std::string> names;
    // The iterator refers to both the pattern and the searched string without copying them, so
    // both stay named locals that outlive the loop.
    const std::regex tick("`([^`]+)`");
    for (auto it = std::sregex_iterator(index.begin(), index.end(), tick);
         it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    return names;
}

// What the floor generator can write into a tile's layers, and what the furniture rules place.
std::vector<std::string> TableNames() {
    std::vector<std::string> names;
    const std::vector<std::string> rooms = {
        "", "Bathroom", "Bedroom", "Burnedroom", "BathroomHaunted", "BedroomHaunted", "Endroom"};
    std::vector<std::string> walls;
    for (const auto& s : rooms) {
        for (const char* w : {"OuterBotLeftWall", "OuterTopLeftWall", "OuterBotRightWall",
                              "OuterTopRightWall", "BotWall", "LeftWall", "RightWall"})
            walls.push_back(w + s);
        // The plain hallway gets its picture wall here instead of "TopWall", which is added once
        // after the loop.
        walls.push_back(s.empty() ? "TopWallHallwayArt" : "TopWall" + s);
        // Endroom has no entry for these four doors, but its walls still go through the cutting
        // below, which asks for names such as "TopDoorEndroomHidden".
        if (s != "Endroom")
            for (const char* d : {"TopDoor", "BotDoor", "LeftDoor", "RightDoor"})
                names.push_back(d + s);
    }
    walls.push_back("TopWall");  // what a picture wall becomes when a door is cut beside it
    // A door cut into a wall: the wall word made a door word, then "Hidden".
    for (const auto& w : walls) {
        names.push_back(w);
        for (auto [wall, door] : {std::pair{"TopWall", "TopDoor"},
                                  {"BotWall", "BotDoor"},
                                  {"LeftWall", "LeftDoor"},
                                  {"RightWall", "RightDoor"}}) {
            // The wall word is searched for anywhere because corner names carry it inside:
            // "OuterBotLeftWall" matches only "LeftWall" and gives "OuterBotLeftDoorHidden".
            const auto at = w.find(wall);
            if (at == std::string::npos) continue;
            std::string cut = w;
            cut.replace(at, std::string(wall).size(), door);
            // A picture wall has no door of its own: "TopWallHallwayArt" becomes
            // "TopDoorHallwayArt", then "TopDoor", and is listed as "TopDoorHidden". The plain
            // "TopWall" gives the same name, and such repeats do no harm because the list is only
            // used for lookups.
            if (cut.find("Art") != std::string::npos) cut = "TopDoor";
            names.push_back(cut + "Hidden");
        }
    }
    // Numbers run from 1 up to and including last, so ("FloorEndroom", 2) adds "FloorEndroom",
    // "FloorEndroom1" and "FloorEndroom2".
    auto numbered = [&](const std::string& base, int last, bool plainToo = true) {
        if (plainToo) names.push_back(base);  // the fall-back when every number is used
        for (int n = 1; n <= last; ++n) names.push_back(base + std::to_string(n));
    };
    numbered("TopDoor", 6);
    numbered("BotDoorBedroom", 6);
    numbered("TopWallHallwayArt", 14);
    for (const char* f : {"Floor", "FloorBathroom", "FloorBedroom", "FloorBurnedroom",
                          "FloorBathroomHaunted", "FloorBedroomHaunted"})
        numbered(f, 3);
    numbered("FloorEndroom", 2);
    for (const char* n :
         {"RightDoorWall", "TopWallMirror", "BotDoorStartingBedroom", "RightDoorStartingBedroom",
          "TopDoorStartingHallway", "BotDoorStartingHallway", "LeftDoorStartingHallway",
          "RightDoorStartingHallway", "BotDoorDoorBurnedroom", "LeftDoorBurnedroom",
          "TopDoorBurnedroomHaunted", "RightDoorEndroomHaunted", "Debug"})
        names.push_back(n);
    // Every piece is expected on all three sides, 33 names in all, so adding a piece here calls
    // for three pictures.
    for (const char* side : {"Top", "Left", "Right"}) {
        for (const char* piece :
             {"ChairLampFurnature", "CupboardFurnatureHideable", "DeskRugFurnature",
              "SofaFurnature", "TableLampFurnature", "StartingCupboardFurnatureHideable",
              "CabinetBurnedroomFurnature", "CupboardFurnatureHideableBurnedroom",
              "ToiletFurnature", "SinkFurnature", "ToiletHauntedBathroom"})
            names.push_back(side + std::string(piece));
    }
    // Only the numbered beds are required; no plain "MidDoubleBedFurnature" is asked for.
    numbered("MidDoubleBedFurnature", 4, false);
    for (const char* n : {"TopDeskTVFurnature",
                          "TopCabinetTVBurnedroomFurnature",
                          "MidBedBurnedroomFurnature",
                          "MidBurnedroomExitFurnature",
                          "TopStandaloneTVFurnatureStartroom",
                          "StartingBed",
                          "ShowerFurnature",
                          "MidShowerHauntedFurnature",
                          "TopDeskHauntedBathroom",
                          "LeftDeskHauntedBathroom1",
                          "LeftDeskHauntedBathroom2",
                          "RightDeskHauntedBathroom1",
                          "RightDeskHauntedBathroom2",
                          "TopPortableTVFurnature",
                          "TopDeskHauntedBedroom",
                          "TopDeskHauntedBedroom2",
                          "TopTVDeskHauntedBedroom",
                          "LeftDeskHauntedBedroom",
                          "LeftDeskHauntedBedroom2",
                          "RightDeskHauntedBedroom",
                          "RightDeskHauntedBedroom2",
                          "RightPhoneDeskHauntedBedroom",
                          "MidBedHauntedFurnature",
                          "TopStandaloneTVFurnatureEndroom",
                          "FurnatureBedGameWon",
                          "RightCupboardEndroomFurnature"})
        names.push_back(n);
    return names;
}

}  // namespace

TEST(SpriteAssets, TheLibraryLoadsWithTheGamesAssets) {
    EXPECT_TRUE(Library().Has("Floor"));
    EXPECT_TRUE(Library().Has("MarkDown"));
}

TEST(SpriteAssets, EveryNameInTheIndexExists) {
    const auto names = IndexedNames();
    ASSERT_FALSE(names.empty()) << "assets/sprites/README.md has no index";
    // The set serves both directions: a failed insert reveals a name listed twice, and the second
    // loop uses it to find sprites the README leaves out.
    std::set<std::string> seen;
    for (const auto& name : names) {
        EXPECT_TRUE(Library().Has(name)) << name << " is indexed but not drawn";
        EXPECT_TRUE(seen.insert(name).second) << name << " is indexed twice";
    }
    for (const auto& name : Library().Names())
        EXPECT_TRUE(seen.count(name)) << name << " is drawn but not indexed";
}

TEST(SpriteAssets, EveryNameTheRoomsAndFurnitureRulesWriteHasAPicture) {
    for (const auto& name : TableNames()) EXPECT_TRUE(Library().Has(name)) << name;
    // Water: one piece for each set of wet neighbours.
    const char* sides[] = {"Top", "Right", "Bot", "Left"};
    // Each bit stands for one side and the names join in array order, so mask 5 (bits 0 and 2)
    // gives "WaterPoolTopBot" and mask 0 plain "WaterPool".
    for (int mask = 0; mask < 16; ++mask) {
        std::string name = "WaterPool";
        for (int i = 0; i < 4; ++i)
            if (mask & (1 << i)) name += sides[i];
        EXPECT_TRUE(Library().Has(name)) << name;
    }
}

// Names ending in a number are variants of the name before it (with the plain one, if drawn):
// fourteen pictures, six doors, three floors... each must look different from the rest.
TEST(SpriteAssets, NumberedVariantsDifferInPixels) {
    std::map<std::string, std::vector<std::string>> sets;
    for (const auto& name : Library().Names()) {
        // This finds the last character that isn't a digit: for "TopDoor6" it is index 6, so the
        // base is "TopDoor". Names that are all digits or have no number at the end are skipped,
        // so "TopDoor1Open" joins no set.
        const auto digits = name.find_last_not_of("0123456789");
        if (digits == std::string::npos || digits + 1 == name.size()) continue;
        sets[name.substr(0, digits + 1)].push_back(name);
    }
    for (auto& [base, names] : sets) {
        // The names are held by reference, so the plain picture joins the stored set and also
        // counts in the sizes checked at the end.
        if (Library().Has(base)) names.push_back(base);
        for (std::size_t i = 0; i < names.size(); ++i)
            for (std::size_t j = i + 1; j < names.size(); ++j)
                EXPECT_FALSE(SamePixels(*Library().Find(names[i]), *Library().Find(names[j])))
                    << names[i] << " and " << names[j] << " look the same";
    }
    // These minimums catch a library whose variants are gone, where the loops above would have
    // nothing to compare. A missing key yields an empty set and fails here.
    EXPECT_GE(sets["TopWallHallwayArt"].size(), 14u);
    EXPECT_GE(sets["TopDoor"].size(), 6u);
}

TEST(SpriteAssets, NoSpriteIsAFlatColour) {
    for (const auto& name : Library().Names()) {
        const Sprite& s = *Library().Find(name);
        // All four channels make up a colour, so pixels that differ only in the last one count as
        // two.
        std::set<std::array<std::uint8_t, 4>> colours;
        for (int row = 0; row < s.height; ++row)
            for (int x = 0; x < s.width; ++x) colours.insert(s.Pixel(x, row));
        EXPECT_GE(colours.size(), 3u) << name << " is a flat colour, or a box and its outline";
    }
}

TEST(SpriteAssets, TilesAreOneTileAtSixteenPixelsAUnit) {
    const std::set<std::string> screenArt = {"Throb", "SplashBackdrop", "TopLid", "BottomLid"};
    for (const auto& name : Library().Names()) {
        const Sprite& s = *Library().Find(name);
        // Furniture is ruled out first because its size is free. "Wall" and "Door" may stand
        // anywhere in the name, which takes in corners and open or hidden doors, while "Floor"
        // must begin it.
        const bool tile = name.find("Furnature") == std::string::npos &&
                          (name.find("Wall") != std::string::npos ||
                           name.find("Door") != std::string::npos || name.rfind("Floor", 0) == 0);
        if (tile) {
            EXPECT_EQ(s.width, 16) << name;
            EXPECT_EQ(s.height, 16) << name;
            EXPECT_EQ(s.pivot, engine::Vec2(0.5f, 0.5f)) << name;
        }
        // Only the ratio matters here: 48 rows at 32 pixels a unit would pass. The continue skips
        // the fixed scale below, which would force the face to 24 rows.
        if (name == "AdamJumpScare") {
            // The stalker's face stands in his own 1.5-unit box, so the game over's fit, made
            // on the frame he dies in, shows it whole.
            EXPECT_FLOAT_EQ(static_cast<float>(s.height) / s.pixelsPerUnit, 1.5f);
            continue;
        }
        EXPECT_EQ(s.pixelsPerUnit, screenArt.count(name) ? 8.0f : 16.0f) << name;
    }
}

TEST(SpriteAssets, EveryDoorHasAnOpenLook) {
    // Open looks are left out, or "TopDoorOpen" would need a "TopDoorOpenOpen". Numbered and
    // hidden doors are not, so "TopDoorHidden" needs "TopDoorHiddenOpen".
    for (const auto& name : Library().Names()) {
        if (name.find("Door") == std::string::npos || EndsWith(name, "Open") ||
            name == "RightDoorWall")
            continue;
        EXPECT_TRUE(Library().Has(name + "Open")) << name;
    }
}
