/*
 * Turns a room template's settings into concrete choices: a size, tile names for each key, and
 * furniture on cells. Tile lookups copy an entry of the Tiles table and may append a variant
 * number, while the numbers already used live in a list shared with that entry. Furniture is
 * chosen once, in repeated passes that ask the derived template for a piece per cell, and is then
 * cached in RoomFurniture's stored list, which PositionsOf reads. Size, variant and Pick draws all
 * come from Random, so reordering them changes what later draws produce.
 */
#include "board/Room.h"

#include <algorithm>

#include "engine/Random.h"
#include "flow/GameManager.h"

namespace game {

using engine::Random;
using engine::Vec2;

namespace {
// The one tile whose variants are counted across the whole floor: the hallway pictures.
constexpr const char* FLOOR_WIDE_ART = "TopWallHallwayArt";
constexpr int MAX_VARIANT_REDRAWS = 10;

bool Contains(const std::vector<int>& list, int n) {
    return std::find(list.begin(), list.end(), n) != list.end();
}
}  // namespace

Vec2 Room::GetRoomSize() {
    // The casts cut off the fraction, which is why 1 is added to the maximum: with 4 and 6 a draw
    // of 6.3 gives 6, and without the addition 6 would hardly ever come up.
    int height = static_cast<int>(Random::Range(MIN_ROOM_SIZE.y, MAX_ROOM_SIZE.y + 1));
    int width = static_cast<int>(Random::Range(MIN_ROOM_SIZE.x, MAX_ROOM_SIZE.x + 1));
    return {static_cast<float>(width), static_cast<float>(height)};
}

TileLayers Room::GetTileLayersByType(const std::string& type) {
    auto it = Tiles.find(type);
    if (it == Tiles.end()) throw NotImplementedError("No " + type + " Implmented");
    TileLayers layers = it->second;
    // The variant roll is made for every tile, numbered or not, so the draw count per tile is
    // the same whatever the table says.
    int roll = Random::Range(1, 101);
    // With a chance of 30, rolls 1 to 30 go on to a numbered variant. A chance of 0 never does,
    // since the roll starts at 1.
    if (roll > layers.chanceOfSpecial || layers.numDiffTiles <= 1) return layers;

    // The raw pointer stays valid because `layers` holds a share of the list until the function
    // returns.
    std::vector<int>* used = layers.usedSpecials.get();
    if (layers.layer_0 == FLOOR_WIDE_ART && GameManager::instance)
        used = &GameManager::instance->floorUsedArt;
    int n = Random::Range(1, layers.numDiffTiles + 1);
    // Entries that allow repeats skip the search but still record their number below.
    if (!layers.repeatSpecials) {
        int redraws = 0;
        while (Contains(*used, n) && redraws < MAX_VARIANT_REDRAWS) {
            n = Random::Range(1, layers.numDiffTiles + 1);
            ++redraws;
        }
        // Ten redraws give up, even when the last one found a free number.
        if (redraws == MAX_VARIANT_REDRAWS) return layers;
    }
    const std::string number = std::to_string(n);
    // All present layers get the same number, so the parts of one variant stay together.
    layers.layer_0 += number;
    if (layers.layer_1) *layers.layer_1 += number;
    if (layers.layer_2) *layers.layer_2 += number;
    used->push_back(n);
    return layers;
}

const std::vector<Furnature>& Room::GetRoomFurnature(PossibleFurnatureLocations locations) {
    // The list is created before the first pass, so the template's hooks can already see the
    // pieces placed so far.
    if (RoomFurnature) return *RoomFurnature;
    RoomFurnature.emplace();
    static constexpr furnature_location ORDER[] = {
        furnature_location::Top, furnature_location::Left, furnature_location::Right,
        furnature_location::Bot, furnature_location::Middle};
    // The requirement is tested between passes, not between cells, so a pass that has begun visits
    // all five kinds. If it holds at the outset, nothing is placed; if it never holds, the loop
    // ends after MAX_FURNATURE_PASSES with what it has.
    for (int pass = 0; pass < MAX_FURNATURE_PASSES && !HasPlacedAllRequiredFurnature(); ++pass) {
        for (furnature_location kind : ORDER) {
            std::vector<Vec2> used;
            for (Vec2 position : locations.List(kind)) {
                if (auto piece = GetFurnature(kind, position)) {
                    RoomFurnature->push_back({*piece, position});
                    used.push_back(position);
                }
            }
            // A cell takes one piece: what was used leaves every list, after the whole list.
            for (Vec2 u : used)
                for (auto* list : {&locations.Top, &locations.Bot, &locations.Left,
                                   &locations.Right, &locations.Middle})
                    list->erase(std::remove(list->begin(), list->end(), u), list->end());
        }
    }
    ArrangeFurnature(*RoomFurnature);
    return *RoomFurnature;
}

void Room::SetSuffixTable(const std::string& suffix) {
    // Each call stores fresh entries with empty used-number lists, so entries that differ must be
    // set afterwards or they are overwritten.
    for (const char* key : {"OuterBotLeftWall", "OuterTopLeftWall", "OuterBotRightWall",
                            "OuterTopRightWall", "BotDoor", "LeftDoor", "TopDoor", "RightDoor",
                            "BotWall", "LeftWall", "TopWall", "RightWall"})
        SetTile(key, TileLayers(std::string(key) + suffix));
    SetTile("Floor", TileLayers("Floor" + suffix));
}

std::vector<engine::Vec3> Room::PositionsOf(const std::string& piece) const {
    std::vector<engine::Vec3> out;
    // Before GetRoomFurnature has run there is nothing to find, so ghost positions must be asked
    // for after it.
    if (!RoomFurnature) return out;
    for (const Furnature& f : *RoomFurnature)
        if (f.prefabName == piece) out.emplace_back(f.location.x, f.location.y, 0.0f);
    return out;
}

std::string Room::Pick(const std::vector<std::string>& list) {
    return list[static_cast<std::size_t>(Random::Range(0, static_cast<int>(list.size())))];
}

}  // namespace game
