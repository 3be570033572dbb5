/*
 * Bedrooms are furnished by drawing names from a list for each location and accepting or refusing
 * what was drawn. The ordinary and starting rooms do this in two phases: until the bed, the
 * television and the hiding cupboard are in, other draws are turned down, and afterwards what is
 * left may go anywhere its list allows. The haunted bedroom takes each draw as it comes. Lists and
 * flags change with each accepted piece, so the order of calls matters and an object furnishes one
 * room. The starting room can also correct its finished layout in ArrangeFurnature.
 */
#include "board/Bedrooms.h"

#include <algorithm>

#include "engine/Random.h"

namespace game {

using engine::Random;
using loc = furnature_location;

namespace {

// Gives the full name, since Bedroom::GetFurnature compares it with a drawn entry for equality; a
// cupboard renamed in the candidate lists must be renamed here too.
const char* SideCupboard(loc location) {
    switch (location) {
        case loc::Top:
            return "TopCupboardFurnatureHideable";
        case loc::Left:
            return "LeftCupboardFurnatureHideable";
        case loc::Right:
            return "RightCupboardFurnatureHideable";
        // Middle and bottom have no cupboard. The caller tests IsSide first, so it does not get
        // this far with them.
        default:
            return "";
    }
}

bool IsSide(loc location) {
    return location == loc::Top || location == loc::Left || location == loc::Right;
}
}  // namespace

// ---------------------------------------------------------------- bedroom

Bedroom::Bedroom() {
    prefabName = "Bedroom";
    SetSize({5, 5});
    SetSuffixTable("Bedroom");
    SetTile("BotDoor", TileLayers("BotDoorBedroom", std::nullopt, std::nullopt, 6, 100, false));
    SetTile("RightDoor", TileLayers("RightDoorBedroom", "RightDoorWall"));
    SetTile("Floor", TileLayers("FloorBedroom", std::nullopt, std::nullopt, 3, 20, false));
    // The television is in this list alone, so the first phase of GetFurnature cannot end without
    // a call for the top.
    candidates.Top = {"TopChairLampFurnature", "TopCupboardFurnatureHideable",
                      "TopDeskRugFurnature",   "TopSofaFurnature",
                      "TopTableLampFurnature", "TopDeskTVFurnature"};
    candidates.Left = {"LeftChairLampFurnature", "LeftCupboardFurnatureHideable",
                       "LeftDeskRugFurnature", "LeftSofaFurnature", "LeftTableLampFurnature"};
    candidates.Right = {"RightChairLampFurnature", "RightCupboardFurnatureHideable",
                        "RightDeskRugFurnature", "RightSofaFurnature", "RightTableLampFurnature"};
    candidates.Middle = {"MidDoubleBedFurnature1", "MidDoubleBedFurnature2",
                         "MidDoubleBedFurnature3", "MidDoubleBedFurnature4"};
}

std::optional<std::string> Bedroom::GetFurnature(furnature_location location, engine::Vec2) {
    if (!Random::Chance(ChanceOfFurnature)) return std::nullopt;
    std::vector<std::string>& list = candidates.List(location);
    std::optional<std::string> chosen;
    // The flags are never lowered, so once all three are up each later call goes to the second
    // phase.
    if (!(hasPlacedBed && hasPlacedHidingCupboard && hasPlacedTV)) {
        // First phase: the bed, the television, and only then the hiding cupboard.
        if (IsSide(location) && !list.empty()) {
            std::string entry = Pick(list);
            // A cupboard drawn before the television is refused but stays in its list. For
            // example, a left call that draws "LeftCupboardFurnatureHideable" first gives nothing;
            // the same draw after a top call has placed "TopDeskTVFurnature" is accepted and
            // raises the flag.
            if (entry == SideCupboard(location) && hasPlacedTV) {
                hasPlacedHidingCupboard = true;
                chosen = entry;
            } else if (entry == "TopDeskTVFurnature") {
                hasPlacedTV = true;
                chosen = entry;
            }
        } else if (location == loc::Middle && !list.empty()) {
            std::string entry = Pick(list);
            // All four names set by the constructor pass this test, so the first middle call that
            // gets past the chance roll places a bed.
            if (entry.find("DoubleBedFurnature") != std::string::npos) {
                hasPlacedBed = true;
                chosen = entry;
            }
        }
    } else if (!list.empty()) {
        chosen = Pick(list);
    }
    // Only an accepted piece leaves the lists; a refused draw can come up again. The removal
    // reaches beyond this location, so a cupboard placed on the left is not repeated on the right.
    if (chosen) RemoveFurnature(*chosen);
    return chosen;
}

// ---------------------------------------------------------------- starting room

StartingRoom::StartingRoom(engine::Vec2 start) : roomStart(start) {
    prefabName = "StartingRoom";
    SetSize({4, 4});
    SetSuffixTable("Bedroom");
    SetTile("BotDoor", TileLayers("BotDoorStartingBedroom"));
    SetTile("RightDoor", TileLayers("RightDoorStartingBedroom"));
    SetTile("Floor", TileLayers("FloorBedroom", std::nullopt, std::nullopt, 3, 5, false));
    candidates.Top = {"TopChairLampFurnature", "TopStartingCupboardFurnatureHideable",
                      "TopDeskRugFurnature",   "TopSofaFurnature",
                      "TopTableLampFurnature", "TopStandaloneTVFurnatureStartroom"};
    candidates.Left = {"LeftChairLampFurnature", "LeftStartingCupboardFurnatureHideable",
                       "LeftDeskRugFurnature", "LeftSofaFurnature", "LeftTableLampFurnature"};
    candidates.Right = {"RightStartingCupboardFurnatureHideable", "RightChairLampFurnature",
                        "RightDeskRugFurnature", "RightSofaFurnature", "RightTableLampFurnature"};
    candidates.Middle = {"StartingBed"};
    // The bed may be asked for at the bottom or in the middle, whichever comes first;
    // RemoveFurnature then takes it out of both lists.
    candidates.Bot = {"StartingBed"};
}

std::optional<std::string> StartingRoom::GetFurnature(furnature_location location, engine::Vec2) {
    if (!Random::Chance(ChanceOfFurnature)) return std::nullopt;
    std::vector<std::string>& list = candidates.List(location);
    // An emptied list ends the call before Pick, so it costs no entry draw.
    if (list.empty()) return std::nullopt;
    std::optional<std::string> chosen;
    if (!(hasPlacedStartingBed && hasPlacedHidingCupboard && hasPlacedTV)) {
        std::string entry = Pick(list);
        if (location == loc::Top) {
            // Only the top cupboard counts here. Should the flag be raised for one on a side wall,
            // ArrangeFurnature would not find the name it looks for.
            if (entry == "TopStartingCupboardFurnatureHideable" && hasPlacedTV) {
                hasPlacedHidingCupboard = true;
                chosen = entry;
            } else if (entry == "TopStandaloneTVFurnatureStartroom") {
                hasPlacedTV = true;
                chosen = entry;
            }
        } else if (location == loc::Bot || location == loc::Middle) {
            if (entry == "StartingBed") {
                hasPlacedStartingBed = true;
                chosen = entry;
            }
        }
        // A side wall takes nothing in this phase, though its entry is drawn to keep the draws
        // in step: the television and the hiding cupboard of the opening both go on the top
        // wall, where the opening sequence expects them.
    } else {
        // Side walls get their first pieces here, once the bed, television and cupboard are all
        // placed.
        chosen = Pick(list);
    }
    if (chosen) RemoveFurnature(*chosen);
    return chosen;
}

void StartingRoom::ArrangeFurnature(std::vector<Furnature>& pieces) {
    // Both pieces stand against the top wall, so each is entered or switched from the tile
    // below it. In the starting room that tile is either Mark's own, kept free for the doors,
    // or the bed's: a cupboard over the bed could never be reached, and the opening waits for
    // Mark to hide in it.
    auto blocked = [&](const Furnature& piece) {
        // Y grows upwards, so the tile below has the smaller y.
        const engine::Vec2 front{piece.location.x, piece.location.y - 1};
        return std::any_of(pieces.begin(), pieces.end(),
                           [&](const Furnature& other) { return other.location == front; });
    };
    auto named = [&](const char* name) {
        return std::find_if(pieces.begin(), pieces.end(),
                            [&](const Furnature& f) { return f.prefabName == name; });
    };
    auto cupboard = named("TopStartingCupboardFurnatureHideable");
    auto tv = named("TopStandaloneTVFurnatureStartroom");
    // Without both pieces there is nothing to exchange, and the iterators must not be dereferenced
    // at the end.
    if (cupboard == pieces.end() || tv == pieces.end()) return;
    // Only the locations trade places; names and order in the vector stay. With the cupboard at
    // (2, 3), the television at (1, 3) and the bed at (2, 2), the cupboard's front is taken and
    // (1, 2) is free, so the cupboard moves to (1, 3). If both fronts are taken, a swap would gain
    // nothing.
    if (blocked(*cupboard) && !blocked(*tv)) std::swap(cupboard->location, tv->location);
}

// ---------------------------------------------------------------- haunted bedroom

HauntedBedroom::HauntedBedroom() {
    SetSize({5, 5});
    SetSuffixTable("BedroomHaunted");
    SetTile("Floor", TileLayers("FloorBedroomHaunted", std::nullopt, std::nullopt, 3, 20, false));
    candidates.Top = {"TopDeskHauntedBedroom", "TopDeskHauntedBedroom2", "TopTVDeskHauntedBedroom"};
    candidates.Left = {"LeftDeskHauntedBedroom", "LeftDeskHauntedBedroom2"};
    candidates.Right = {"RightDeskHauntedBedroom", "RightDeskHauntedBedroom2",
                        "RightPhoneDeskHauntedBedroom"};
    candidates.Middle = {"MidBedHauntedFurnature"};
}

std::optional<std::string> HauntedBedroom::GetFurnature(furnature_location location, engine::Vec2) {
    if (!Random::Chance(ChanceOfFurnature)) return std::nullopt;
    std::vector<std::string>& list = candidates.List(location);
    if (list.empty()) return std::nullopt;
    std::string piece = Pick(list);
    // Containment can remove more than the piece drawn: "TopDeskHauntedBedroom" also takes out
    // "TopDeskHauntedBedroom2", while drawing the second name first leaves the shorter one
    // available.
    std::erase_if(list, [&](const std::string& n) { return n.find(piece) != std::string::npos; });
    // HasPlacedAllRequiredFurnature turns true only below zero. Starting from 100 with nine names
    // in the lists, the count goes no lower than 91.
    --NumOfFurnatureLeftToPlace;
    return piece;
}

}  // namespace game
