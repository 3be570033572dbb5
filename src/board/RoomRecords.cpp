/*
 * Gives the records their lookups by kind of cell and handles furniture names as plain text. Both
 * List methods go through one helper, so candidate cells and furniture names follow the same
 * mapping from kind to list.
 */
#include "board/RoomRecords.h"

#include <algorithm>

namespace game {

const char* LocationName(furnature_location location) {
    switch (location) {
        case furnature_location::Top:
            return "Top";
        case furnature_location::Bot:
            return "Bot";
        case furnature_location::Left:
            return "Left";
        case furnature_location::Right:
            return "Right";
        case furnature_location::Middle:
            return "Middle";
    }
    // Reached only by a value outside the enumeration.
    return "";
}

namespace {
// The list of a kind of cell in either record of five lists.
template <class Lists>
auto& ListOf(Lists& lists, furnature_location location) {
    switch (location) {
        case furnature_location::Top:
            return lists.Top;
        case furnature_location::Bot:
            return lists.Bot;
        case furnature_location::Left:
            return lists.Left;
        case furnature_location::Right:
            return lists.Right;
        case furnature_location::Middle:
            // Middle leaves the switch and shares the final return with values outside the
            // enumeration, so a reference always comes back.
            break;
    }
    return lists.Middle;
}
}  // namespace

std::vector<engine::Vec2>& PossibleFurnatureLocations::List(furnature_location location) {
    return ListOf(*this, location);
}

std::vector<std::string>& FurnatureNames::List(furnature_location location) {
    return ListOf(*this, location);
}

// The match is a case-sensitive substring: "Sofa" removes "LeftSofaFurnature" as well as
// "SofaFurnature".
void FurnatureNames::RemoveContaining(const std::string& part) {
    for (auto* list : {&Top, &Bot, &Left, &Right, &Middle})
        list->erase(
            std::remove_if(list->begin(), list->end(),
                           [&](const std::string& n) { return n.find(part) != std::string::npos; }),
            list->end());
}

std::string FurnatureKind(std::string name) {
    for (const char* token : {"Top", "Bot", "Left", "Right", "Mid", "1", "2", "3", "4"}) {
        const std::string t = token;
        // The search resumes at the cut, because the following text has moved up to that place.
        // "Mid1Sofa2" becomes "1Sofa2", then "Sofa2", then "Sofa".
        for (std::size_t p = name.find(t); p != std::string::npos; p = name.find(t, p))
            name.erase(p, t.size());
    }
    return name;
}

}  // namespace game
