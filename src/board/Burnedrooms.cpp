/*
 * Picks furniture for the burned room and the ending room one cell at a time, each call answering
 * with a template name or nothing. The burned room goes through three stages held in its flags:
 * first the exit, then one cupboard, then pieces drawn from the candidate lists, which shrink as
 * kinds are used up. The ending room keeps no lists and chooses by location after its roll.
 */
#include "board/Burnedrooms.h"

#include "engine/Random.h"

namespace game {

using engine::Random;
using loc = furnature_location;

Burnedroom::Burnedroom() {
    prefabName = "Burnedroom";
    SetSize({5, 5});
    SetSuffixTable("Burnedroom");
    SetTile("Floor", TileLayers("FloorBurnedroom", std::nullopt, std::nullopt, 3, 100, true));
    candidates.Top = {"TopCabinetTVBurnedroomFurnature", "TopCabinetBurnedroomFurnature",
                      "TopCupboardFurnatureHideableBurnedroom"};
    candidates.Left = {"LeftCabinetBurnedroomFurnature", "LeftCupboardFurnatureHideableBurnedroom"};
    candidates.Right = {"RightCabinetBurnedroomFurnature",
                        "RightCupboardFurnatureHideableBurnedroom"};
    candidates.Middle = {"MidBedBurnedroomFurnature"};
}

std::optional<std::string> Burnedroom::GetFurnature(furnature_location location, engine::Vec2) {
    // The exit comes before anything else, on a free-standing cell.
    if (!HasExit) {
        // The location is tested first, so other cells use up no random draw; swapping the two
        // tests would shift the sequence a seed gives.
        if (location == loc::Middle && Random::Chance(ChanceOfExit)) {
            HasExit = true;
            return "MidBurnedroomExitFurnature";
        }
        return std::nullopt;
    }
    std::optional<std::string> piece;
    if (!hasCuppboard) {
        // The roll comes before the location test, so a middle cell can win it and still stay
        // empty.
        if (!Random::Chance(ChanceOfFurnature)) return std::nullopt;
        if (location == loc::Right)
            piece = "RightCupboardFurnatureHideableBurnedroom";
        else if (location == loc::Left)
            piece = "LeftCupboardFurnatureHideableBurnedroom";
        else if (location == loc::Top)
            piece = "TopCupboardFurnatureHideableBurnedroom";
        else
            return std::nullopt;
        hasCuppboard = true;
    } else if (location == loc::Top && !candidates.Top.empty()) {
        // Once the cupboard stands, a top cell skips the roll and gets a piece whenever its list
        // has one.
        piece = Pick(candidates.Top);
    } else {
        if (!Random::Chance(ChanceOfFurnature)) return std::nullopt;
        std::vector<std::string>& list = candidates.List(location);
        if (list.empty()) return std::nullopt;
        piece = Pick(list);
    }
    RemoveFurnature(*piece);
    --NumOfFurnatureLeftToPlace;
    return piece;
}

void Burnedroom::RemoveFurnature(const std::string& name) {
    std::string kind = FurnatureKind(name);
    // "TopCabinetTVBurnedroomFurnature" has "TV" inside the matched text, so it is not a plain
    // cabinet and its kind leaves the lists.
    if (kind.find("CabinetBurnedroomFurnature") != std::string::npos) return;
    candidates.RemoveContaining(kind);
}

EndingRoom::EndingRoom(engine::Vec2 start) : roomStart(start) {
    prefabName = "Endroom";
    SetSize({4, 4});
    SetSuffixTable("Endroom");
    SetTile("BotDoor", TileLayers("BotDoorDoorBurnedroom"));
    SetTile("LeftDoor", TileLayers("LeftDoorBurnedroom"));
    SetTile("TopDoor", TileLayers("TopDoorBurnedroomHaunted"));  // the way out
    SetTile("RightDoor", TileLayers("RightDoorEndroomHaunted"));
    SetTile("Floor", TileLayers("FloorEndroom", std::nullopt, std::nullopt, 2, 100, false));
}

std::optional<std::string> EndingRoom::GetFurnature(furnature_location location, engine::Vec2) {
    if (!Random::Chance(ChanceOfFurnature)) return std::nullopt;
    --NumOfFurnatureLeftToPlace;
    switch (location) {
        case loc::Top:
            return "TopStandaloneTVFurnatureEndroom";
        case loc::Right:
            return "RightCupboardEndroomFurnature";
        // Left and middle cells both end up here.
        default:
            return "FurnatureBedGameWon";
    }
}

}  // namespace game
