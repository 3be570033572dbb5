// Room building: choosing the kind of a new room, laying out its walls, corners, doors and
// floor into the saved tile grid, its furniture and ghosts; cutting a door into a room that is
// already built. Nothing here creates room objects: showing the room does (streaming).
#include <algorithm>
#include <climits>
#include <cmath>
#include <queue>

#include "board/Bathrooms.h"
#include "board/Bedrooms.h"
#include "board/BoardManager.h"
#include "board/Burnedrooms.h"
#include "board/Hallways.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Trace.h"
#include "engine/World.h"

namespace game {

using engine::Random;
using engine::Vec2;
using engine::Vec3;

namespace {

States OpenDoorState() {
    return States{{"DoorOpen", "True"}};
}

// The sides of a room in the order the builder decides them, with what tells them apart.
enum class Side { Bot, Left, Top, Right };

const char* WallKey(Side s) {
    switch (s) {
        case Side::Bot:
            return "BotWall";
        case Side::Left:
            return "LeftWall";
        case Side::Top:
            return "TopWall";
        case Side::Right:
            return "RightWall";
    }
    return "";
}

const char* DoorKey(Side s) {
    switch (s) {
        case Side::Bot:
            return "BotDoor";
        case Side::Left:
            return "LeftDoor";
        case Side::Top:
            return "TopDoor";
        case Side::Right:
            return "RightDoor";
    }
    return "";
}

}  // namespace

// ---------------------------------------------------------------- a new room

void BoardManager::MakeNewRoom(Vec2 room_start, Vec2 entry_door_pos, const std::string& entry_door,
                               Room* override_room, bool door_open, bool place_furnature) {
    // The orientation draw is made for every build, even one whose template is given.
    std::unique_ptr<Room> chosen = std::make_unique<HorizontalHallway>();
    if (Random::Range(0, 4) == 1) chosen = std::make_unique<VerticalHallway>();

    if (!override_room) {
        if ((!hasBedroomGhost || multipleSpecialRooms) &&
            ((enableBedroomGhost && Random::Chance(chanceOfBedroomGhost)) || forceBedroomGhost)) {
            chosen = std::make_unique<HauntedBedroom>();
            hasBedroomGhost = true;
        } else if ((!hasBathroomGhost || multipleSpecialRooms) &&
                   ((enableBathroomGhost && Random::Chance(chanceOfBathroomGhost)) ||
                    forceBathroomGhost) &&
                   !isTop(entry_door)) {
            // A haunted bathroom has no top door, so it is never entered from above.
            chosen = std::make_unique<HauntedBathroom>();
            hasBathroomGhost = true;
        } else if (forceBathroom || Random::Chance(chanceOfBathroom)) {
            chosen = std::make_unique<Bathroom>();
        } else if (forceBedroom || Random::Chance(chanceOfBedroom)) {
            chosen = std::make_unique<Bedroom>();
        } else if ((!floorHasExit || multipleSpecialRooms) &&
                   (Random::Chance(chanceOfBurnedroom) || Random::Chance(floorExitChance) ||
                    forceBurnedroom)) {
            chosen = std::make_unique<Burnedroom>();
            floorHasExit = true;
        }
    }
    Room& room = override_room ? *override_room : *chosen;

    const RoomRequiredDoors required = room.GetRequiredDoors();
    // The starting room's first build met an empty floor, so the door filter took nothing from
    // it; its rebuild keeps that result. Asked around the player's cell instead, a starting
    // bathroom built below the hallway by a request left standing would wall up its bottom door
    // and shift every draw after it.
    const RoomValidDoors own = room.GetValidDoors();
    const RoomValidDoors valid = rebuildingStartingRoom_ ? own : UpdateValidDoors(own);
    // The filter keeps a new room from opening onto the starting rooms, but the side he walks in
    // by faces the door he has just come through: the starting hallway's top door under the
    // starting room's, or a room beside the hallway once the hallway's cell is marked. Walling
    // that side up left him arriving on a door cut into the wall instead of the room's own.
    auto filteredEntry = [&](Side s) {
        auto flag = [s](const RoomValidDoors& d) {
            return s == Side::Bot    ? d.BotDoor
                   : s == Side::Left ? d.LeftDoor
                   : s == Side::Top  ? d.TopDoor
                                     : d.RightDoor;
        };
        return Has(entry_door, DoorKey(s)) && flag(own) && !flag(valid);
    };
    struct SparedDoor {
        int x, y;
        Side side;
        States state;
    };
    std::optional<SparedDoor> spared;
    const bool other = room.GetIfOtherDoors();
    const Vec2 size = room.GetRoomSize();
    const Vec2 end = room_start + size;
    const Vec2 half{std::trunc(size.x * 0.5f), std::trunc(size.y * 0.5f)};
    const std::string& name = room.prefabName;
    const bool debug = DebugMode();

    const int sx = static_cast<int>(room_start.x), sy = static_cast<int>(room_start.y);
    const int ex = static_cast<int>(end.x), ey = static_cast<int>(end.y);
    bool placed[4] = {false, false, false, false};  // one door per side, in Side order

    for (int x = sx; x < ex; ++x) {
        for (int y = sy; y < ey; ++y) {
            std::string key;
            std::optional<States> entryState;
            bool stalkerDoor = false;

            // Decides one side's tile: the entry door, another door, or the wall.
            // `blocked`: the side has its door already, or lies on the floor's edge.
            auto side = [&](Side s, bool blocked, bool isValid, bool onEntryLine, bool noOtherHere,
                            bool needsHere) {
                const int i = static_cast<int>(s);
                key = WallKey(s);
                if (blocked) return;
                if (!isValid) {
                    // The wall is laid and drawn for as before, so the floor's draws stay as they
                    // were; the entry door replaces it once the furniture is placed.
                    if (onEntryLine && filteredEntry(s)) {
                        placed[i] = true;
                        spared = SparedDoor{
                            x, y, s, s != Side::Top || door_open ? OpenDoorState() : States{}};
                    }
                    return;
                }
                if (Has(entry_door, DoorKey(s))) {
                    if (onEntryLine) {
                        key = DoorKey(s);
                        placed[i] = true;
                        if (s != Side::Top || door_open)
                            entryState = OpenDoorState();
                        else
                            entryState = States{};
                    }
                    return;
                }
                if (!other || noOtherHere) return;
                // The draw is made even when the door is needed or forced anyway.
                const bool drawnZero = Random::Range(0, 4) == 0;
                const bool made = s == Side::Right ? (needsHere || drawnZero)
                                                   : (drawnZero || needsHere || forceAllDoors);
                if (!made) return;
                key = DoorKey(s);
                placed[i] = true;
                stalkerDoor = s == Side::Bot && name == "StartingRoom";
            };

            if (x == sx && y == sy)
                key = "OuterBotLeftWall";
            else if (x == sx && y == ey - 1)
                key = "OuterTopLeftWall";
            else if (x == ex - 1 && y == sy)
                key = "OuterBotRightWall";
            else if (x == ex - 1 && y == ey - 1)
                key = "OuterTopRightWall";
            else if (y == sy)
                side(Side::Bot, placed[0] || sy == 0, valid.BotDoor,
                     x == entry_door_pos.x || x == ex - 2, name == "StartingRoom" && x == ex - 3,
                     required.NeedsBotDoor && x == ex - 2);
            else if (x == sx)
                side(Side::Left, placed[1] || sx == 0, valid.LeftDoor,
                     y == entry_door_pos.y || y == ey - 2, name == "Bathroom" && y == ey - 2,
                     required.NeedsLeftDoor && y == ey - 2);
            else if (y == ey - 1)
                side(Side::Top,
                     placed[2] || sy + static_cast<int>(MAX_ROOM_SIZE.y) >= MAX_FLOOR_SIZE_Y,
                     valid.TopDoor, x == entry_door_pos.x || x == ex - 2,
                     name == "Bathroom" || (name == "StartingRoom" && x == ex - 3),
                     required.NeedsTopDoor && x == ex - 2);
            else if (x == ex - 1)
                side(Side::Right,
                     placed[3] || sx + static_cast<int>(MAX_ROOM_SIZE.x) >= MAX_FLOOR_SIZE_X,
                     valid.RightDoor, y == entry_door_pos.y || y == ey - 2,
                     (name == "Bathroom" && y == ey - 2) || (name == "Endroom" && y == ey - 3) ||
                         (name == "StartingRoom" && y == ey - 2),
                     required.NeedsRightDoor);
            else
                key = room.GetRoomGhosts().hasGhostDancer ? "FloorDancing1" : "Floor";

            const TileLayers layers = room.GetTileLayersByType(key);
            if (tile* t = savedStaticObjects.Get(x, y)) {
                if (debug) t->layer_2 = "Debug";
                t->layer_0 = layers.layer_0;
                t->layer_1 = layers.layer_1;
                if (entryState) t->layer_0_state = std::move(entryState);
            }
            // The starting room's bottom door is where the stalker may wait.
            if (stalkerDoor &&
                (rebuildingStartingRoom_ ? RollGhostFollowerAgain() : MakeGhostFollower())) {
                AddGlobalGhost(GHOST_FOLLOWER_PREFAB,
                               Vec3{static_cast<float>(x), static_cast<float>(y), 0});
                hasGhostFollower = true;
            }
        }
    }

    if (!floorHasExit) floorExitChance += EXIT_CHANCE_STEP;
    const Vec3 ghostRoom{room_start.x, room_start.y, 0};
    const Vec3 ghostAt{room_start.x + half.x, room_start.y + half.y, 0};
    if (room.GetRoomGhosts().hasGhostDancer) AddGhost(GHOST_DANCER_PREFAB, ghostRoom, ghostAt);
    if (room.GetRoomGhosts().hasMirrorGhost) AddGhost(MIRROR_GHOST_PREFAB, ghostRoom, ghostAt);
    if (place_furnature) PlaceFurnature(room_start, room, entry_door);
    if (spared) {
        // The room's own door for that side, plain: a numbered one would need a draw.
        auto own_door = room.Tiles.find(DoorKey(spared->side));
        if (own_door == room.Tiles.end())
            throw NotImplementedError(std::string("No ") + DoorKey(spared->side) + " Implmented");
        if (tile* t = savedStaticObjects.Get(spared->x, spared->y)) {
            t->layer_0 = own_door->second.layer_0;
            t->layer_1 = own_door->second.layer_1;
            t->layer_0_state = std::move(spared->state);
        }
        // What the furniture put on the way in goes, as when a door is cut.
        const Vec3 inside = GetDoorArrivalLocation(
            DoorKey(spared->side),
            Vec3{static_cast<float>(spared->x), static_cast<float>(spared->y), 0});
        if (tile* in = TileAt(inside.x, inside.y)) in->layer_1.reset();
    }
    // Once every door is in place: nothing may wall the hole or a door in.
    if (place_furnature) {
        KeepWayToExitOpen(room_start);
        KeepWayRoundTheHauntedPiece(room_start);
    }
    // Asked for, as the templates expect, though nothing stands there yet.
    (void)room.GetRoomGhostPositions();
    if (std::string* type =
            roomType.Get(static_cast<int>(RoomSeedElement.x), static_cast<int>(RoomSeedElement.y)))
        *type = room.prefabName;
}

// ---------------------------------------------------------------- furniture

namespace {
constexpr const char* EXIT_FURNATURE = "MidBurnedroomExitFurnature";
// The pieces a haunted room's ghost starts in, in the middle of the room.
bool isHauntedPiece(const std::optional<std::string>& piece) {
    return piece == "MidBedHauntedFurnature" || piece == "MidShowerHauntedFurnature";
}

// What taking a piece away costs when it walls a door or the hole in. The burned room's cupboard
// is its one hiding place and its television cabinet stands once; plain cabinets stand many
// times, so they go first.
int ClearingCost(const std::string& piece) {
    if (piece.find("Hideable") != std::string::npos) return 100;
    if (piece.find("TV") != std::string::npos) return 10;
    return 1;
}
}  // namespace

void BoardManager::KeepWayToExitOpen(Vec2 room_start) {
    const int sx = static_cast<int>(room_start.x), sy = static_cast<int>(room_start.y);
    const int w = static_cast<int>(MAX_ROOM_SIZE.x), h = static_cast<int>(MAX_ROOM_SIZE.y);
    auto index = [&](int x, int y) { return (x - sx) * h + (y - sy); };
    auto floorAt = [&](int x, int y) {
        const tile* t =
            x >= sx && x < sx + w && y >= sy && y < sy + h ? savedStaticObjects.Get(x, y) : nullptr;
        return t && isFloor(t->layer_0) ? t : nullptr;
    };

    // What has to hang together: the tile just inside each door, then the hole.
    std::vector<int> targets;
    int hole = -1;
    for (int x = sx; x < sx + w; ++x)
        for (int y = sy; y < sy + h; ++y) {
            const tile* t = savedStaticObjects.Get(x, y);
            if (!t) continue;
            if (t->layer_1 == EXIT_FURNATURE && isFloor(t->layer_0)) hole = index(x, y);
            if (!isDoor(t->layer_0)) continue;
            const Vec3 in = GetDoorArrivalLocation(
                *t->layer_0, Vec3{static_cast<float>(x), static_cast<float>(y), 0});
            const int ix = static_cast<int>(in.x), iy = static_cast<int>(in.y);
            if (floorAt(ix, iy) && (ix != x || iy != y)) targets.push_back(index(ix, iy));
        }
    if (hole < 0 || targets.empty()) return;
    targets.push_back(hole);

    const int cells = w * h;
    constexpr int STEPS[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    // Each round joins the nearest target left out to the part the first door reaches, along the
    // cheapest way, clearing what stands on it; Mark falls through the hole, so no way leads
    // across it.
    for (std::size_t round = 0; round < targets.size(); ++round) {
        std::vector<int> cost(static_cast<std::size_t>(cells), INT_MAX);
        std::vector<int> from(static_cast<std::size_t>(cells), -1);
        using Entry = std::pair<int, int>;  // cost, cell: the earlier cell wins a tie
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
        cost[static_cast<std::size_t>(targets[0])] = 0;
        open.push({0, targets[0]});
        while (!open.empty()) {
            const auto [c, i] = open.top();
            open.pop();
            if (c > cost[static_cast<std::size_t>(i)] || i == hole) continue;
            const int x = sx + i / h, y = sy + i % h;
            for (const auto& d : STEPS) {
                const int nx = x + d[0], ny = y + d[1];
                const tile* t = floorAt(nx, ny);
                if (!t) continue;
                const int j = index(nx, ny);
                const int step = j == hole || !t->layer_1 ? 0 : ClearingCost(*t->layer_1);
                if (c + step < cost[static_cast<std::size_t>(j)]) {
                    cost[static_cast<std::size_t>(j)] = c + step;
                    from[static_cast<std::size_t>(j)] = i;
                    open.push({c + step, j});
                }
            }
        }
        int goal = -1;
        for (int t : targets)
            if (cost[static_cast<std::size_t>(t)] > 0 &&
                (goal < 0 ||
                 cost[static_cast<std::size_t>(t)] < cost[static_cast<std::size_t>(goal)]))
                goal = t;
        if (goal < 0 || cost[static_cast<std::size_t>(goal)] == INT_MAX) return;
        for (int i = goal; i >= 0 && i != targets[0]; i = from[static_cast<std::size_t>(i)]) {
            const float x = static_cast<float>(sx + i / h), y = static_cast<float>(sy + i % h);
            const tile* t = TileAt(x, y);
            if (i == hole || !t->layer_1) continue;
            engine::Log("BoardManager: " + *t->layer_1 + " at (" + std::to_string(sx + i / h) +
                        ", " + std::to_string(sy + i % h) +
                        ") walled in a door or the exit; taken away");
            DestroyFurnature(x, y);
        }
    }
}

void BoardManager::KeepWayRoundTheHauntedPiece(Vec2 room_start) {
    const int sx = static_cast<int>(room_start.x), sy = static_cast<int>(room_start.y);
    const int w = static_cast<int>(MAX_ROOM_SIZE.x), h = static_cast<int>(MAX_ROOM_SIZE.y);
    std::optional<Vec2> haunted;
    std::string piece;
    std::vector<Vec2> arrivals;
    for (int x = sx; x < sx + w; ++x)
        for (int y = sy; y < sy + h; ++y) {
            const tile* t = savedStaticObjects.Get(x, y);
            if (!t) continue;
            const Vec2 p{static_cast<float>(x), static_cast<float>(y)};
            if (isHauntedPiece(t->layer_1) && isFloor(t->layer_0)) {
                haunted = p;
                piece = *t->layer_1;
            }
            if (isDoor(t->layer_0))
                arrivals.push_back(GetDoorArrivalLocation(*t->layer_0, Vec3{p.x, p.y, 0}).XY());
        }
    if (!haunted) return;
    for (Vec2 in : arrivals) {
        const float column = in.x != haunted->x ? in.x : haunted->x - 1;
        for (float y = haunted->y - 1; y <= haunted->y + 1; ++y) {
            const tile* t = TileAt(column, y);
            if (!t || !t->layer_1 || !isFloor(t->layer_0)) continue;
            engine::Log("BoardManager: " + *t->layer_1 + " at (" +
                        std::to_string(static_cast<int>(column)) + ", " +
                        std::to_string(static_cast<int>(y)) + ") stood on the way round " + piece +
                        "; taken away");
            DestroyFurnature(column, y);
        }
    }
}

void BoardManager::PlaceFurnature(Vec2 room_start, Room& room, const std::string& enterance) {
    for (const Furnature& piece :
         room.GetRoomFurnature(GetPossibleFurnatureLocations(room_start, enterance)))
        if (tile* t = TileAt(piece.location.x, piece.location.y)) t->layer_1 = piece.prefabName;
}

PossibleFurnatureLocations BoardManager::GetPossibleFurnatureLocations(
    Vec2 room_start, const std::string& /*enterance*/) {
    const int sx = static_cast<int>(room_start.x), sy = static_cast<int>(room_start.y);
    const int w = static_cast<int>(MAX_ROOM_SIZE.x), h = static_cast<int>(MAX_ROOM_SIZE.y);
    // The tiles just inside every door stay free, the entrance's included.
    std::vector<Vec2> keepFree;
    for (int x = sx; x < sx + w; ++x)
        for (int y = sy; y < sy + h; ++y)
            if (const tile* t = savedStaticObjects.Get(x, y); t && isDoor(t->layer_0)) {
                Vec3 a = GetDoorArrivalLocation(
                    *t->layer_0, Vec3{static_cast<float>(x), static_cast<float>(y), 0});
                keepFree.push_back(a.XY());
            }
    auto floorAt = [this](int x, int y) {
        const tile* t = savedStaticObjects.Get(x, y);
        return t && isFloor(t->layer_0);
    };
    PossibleFurnatureLocations out;
    for (int x = sx; x < sx + w; ++x) {
        for (int y = sy; y < sy + h; ++y) {
            const Vec2 p{static_cast<float>(x), static_cast<float>(y)};
            if (!floorAt(x, y) || std::find(keepFree.begin(), keepFree.end(), p) != keepFree.end())
                continue;
            bool wall = false;
            if (x == sx + 1) out.Left.push_back(p), wall = true;
            if (!floorAt(x + 1, y)) out.Right.push_back(p), wall = true;
            if (y == sy + 1) out.Bot.push_back(p), wall = true;
            if (!floorAt(x, y + 1)) out.Top.push_back(p), wall = true;
            if (!wall) out.Middle.push_back(p);
        }
    }
    return out;
}

// ---------------------------------------------------------------- doors

Vec3 BoardManager::GetDoorArrivalLocation(const std::string& door_type, Vec3 p) {
    if (Has(door_type, "TopDoor")) return {p.x, p.y - 1, p.z};
    if (Has(door_type, "RightDoor")) return {p.x - 1, p.y, p.z};
    if (Has(door_type, "LeftDoor")) return {p.x + 1, p.y, p.z};
    if (Has(door_type, "BotDoor")) return {p.x, p.y + 1, p.z};
    return {0, 0, 0};
}

Vec2 BoardManager::GetDoorPosition(Vec2 room_start, const std::string& door_type) const {
    const int sx = static_cast<int>(room_start.x), sy = static_cast<int>(room_start.y);
    Vec2 found{-1, -1};
    for (int x = sx; x < sx + static_cast<int>(MAX_ROOM_SIZE.x); ++x)
        for (int y = sy; y < sy + static_cast<int>(MAX_ROOM_SIZE.y); ++y)
            if (const tile* t = savedStaticObjects.Get(x, y);
                t && t->layer_0 && Has(*t->layer_0, door_type.c_str()))
                found = {static_cast<float>(x), static_cast<float>(y)};
    return found;
}

bool BoardManager::MakeNewDoor(Vec2 screen_start, Vec2 entry_door_pos,
                               const std::string& entry_door) {
    // The scan runs to the shown room's corner tile, so the fall-back place (e - 2) lies one
    // tile further from the far corner than a new room's.
    const Vec2 e = current_screen_end;
    if (e.x < screen_start.x) return false;
    struct Case {
        Side side;
        bool alongX;  // the position condition looks at x (else at y)
        Vec2 inside;  // the tile just inside the door, where the player steps in
    };
    static const Case CASES[] = {{Side::Bot, true, {0, 1}},
                                 {Side::Left, false, {1, 0}},
                                 {Side::Top, true, {0, -1}},
                                 {Side::Right, false, {-1, 0}}};
    const int sx = static_cast<int>(screen_start.x), sy = static_cast<int>(screen_start.y);
    // Never past the cell: a scan that ran on into the shown room could cut a door there.
    const int lastX = std::min(static_cast<int>(e.x), sx + static_cast<int>(MAX_ROOM_SIZE.x) - 1);
    const int lastY = std::min(static_cast<int>(e.y), sy + static_cast<int>(MAX_ROOM_SIZE.y) - 1);

    // A door goes only where the room's floor lies just inside it. A corner tile's name holds
    // the side wall's key ("OuterBotRightWall"), and in a room three tiles tall or wide the
    // fall-back place is a corner; a door there would face a wall.
    auto cuttable = [&](const tile& t, int x, int y, const Case& c) {
        if (!t.layer_0 || !Has(*t.layer_0, WallKey(c.side)) || !Has(entry_door, DoorKey(c.side)))
            return false;
        const tile* in =
            TileAt(static_cast<float>(x) + c.inside.x, static_cast<float>(y) + c.inside.y);
        const int ix = x + static_cast<int>(c.inside.x), iy = y + static_cast<int>(c.inside.y);
        return in && ix >= sx && ix <= lastX && iy >= sy && iy <= lastY && isFloor(in->layer_0);
    };

    struct Cut {
        int x = 0, y = 0;
        const Case* c = nullptr;
    };
    std::optional<Cut> cut;
    for (int x = sx; x <= lastX && !cut; ++x) {
        for (int y = sy; y <= lastY && !cut; ++y) {
            tile* t = savedStaticObjects.Get(x, y);
            if (!t || !t->layer_0) continue;
            std::string& base = *t->layer_0;
            // A hallway picture wall reads as a plain top wall from here on.
            if (Has(base, "Art")) base = base.substr(0, 7);
            for (const Case& c : CASES) {
                const bool onLine = c.alongX ? (x == entry_door_pos.x || x == e.x - 2)
                                             : (y == entry_door_pos.y || y == e.y - 2);
                if (onLine && cuttable(*t, x, y, c)) {
                    cut = Cut{x, y, &c};
                    break;
                }
            }
        }
    }
    const bool onUsualPlace = cut.has_value();
    if (!cut) {
        // Neither the entering line nor the fall-back place lies on the side (a room three tiles
        // wide entered from above, away from its middle): the door goes into the side's wall
        // tile nearest the entering line from which the floor can be entered, the first in scan
        // order on a tie. Rooms where the usual places work come out as they always did.
        float best = 0;
        for (int x = sx; x <= lastX; ++x) {
            for (int y = sy; y <= lastY; ++y) {
                const tile* t = savedStaticObjects.Get(x, y);
                if (!t) continue;
                for (const Case& c : CASES) {
                    if (!cuttable(*t, x, y, c)) continue;
                    const float away = c.alongX
                                           ? std::abs(static_cast<float>(x) - entry_door_pos.x)
                                           : std::abs(static_cast<float>(y) - entry_door_pos.y);
                    if (!cut || away < best) {
                        cut = Cut{x, y, &c};
                        best = away;
                    }
                }
            }
        }
    }
    if (!cut) return false;

    const int x = cut->x, y = cut->y;
    const Case& c = *cut->c;
    tile* t = savedStaticObjects.Get(x, y);
    std::string& base = *t->layer_0;
    DestroyFurnature(static_cast<float>(x) + c.inside.x, static_cast<float>(y) + c.inside.y);
    base.replace(base.find(WallKey(c.side)), std::string(WallKey(c.side)).size(), DoorKey(c.side));
    base += "Hidden";
    t->layer_0_state = OpenDoorState();
    engine::trace::Emit("door_cut", engine::Json{{"tile", engine::trace::Tile(x, y)},
                                                 {"door", base},
                                                 {"nearest", !onUsualPlace}});
    // The new door may open into a corner the furniture walls in, in a room on show or not.
    KeepWayToExitOpen(screen_start);
    KeepWayRoundTheHauntedPiece(screen_start);
    engine::Ref<engine::GameObject>* live = LoadedAt(0, x, y);
    // A room built ahead beside the one on show (the starting hallway's neighbours) has nothing
    // standing yet: its new door waits in the saved tile until the room is shown. Made now, it
    // would stand alone in the dark beside the room on show, and outlive the door that showing
    // the room makes in its place.
    const bool standing = live && *live;
    if (standing) GetWorld().Destroy(live->Get());
    if (live) *live = nullptr;
    if (!standing) return true;
    // A door that fails to appear leaves the saved tile right; the room still works.
    try {
        engine::GameObject* door =
            GetWorld().Instantiate(std::string(PREFABS_PATH) + base,
                                   Vec3{static_cast<float>(x), static_cast<float>(y), 0});
        if (door && live) {
            *live = door;
            LoadStates(*door, *t->layer_0_state);
        }
    } catch (const std::exception& ex) {
        engine::Log(std::string("MakeNewDoor: ") + ex.what());
    }
    return true;
}

// ---------------------------------------------------------------- ghosts

void BoardManager::AddGhost(const std::string& prefabName, Vec3 roomStart, Vec3 prefabPosition) {
    SaveObject ghost;
    ghost.objectName = prefabName;
    ghost.objectState = States{{"position", StatePosition(prefabPosition)}};
    AddSaveObjectToSavedDynamicObjects(ghost, roomStart.XY());
}

void BoardManager::AddGlobalGhost(const std::string& prefabName, Vec3 prefabPosition) {
    ghostFollower = GetWorld().Instantiate(std::string(PREFABS_PATH) + prefabName, prefabPosition);
}

}  // namespace game
