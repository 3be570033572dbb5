// Builds rooms the way a room change does, in every cell of many floors and through every side
// Mark can come in by, and walks them one tile at a time as he would: the burned room's hole,
// the floor's only way down, must be reachable from each of its doors, also after a later
// arrival has cut a new door into it. A haunted bedroom must let him past its bed from each of
// its doors. The doors of every kind of room are counted too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <sstream>

#include "board/BoardFixture.h"
#include "engine/Random.h"
#include "engine/physics/Physics2D.h"

using namespace game;
using board_test::FloorWorld;
using engine::Vec2;

namespace {

constexpr const char* HOLE = "MidBurnedroomExitFurnature";

struct Cell {
    int x, y;  // 0..4 across the floor
    Vec2 Start() const { return {float(x * 6), float(y * 8)}; }
    Vec2 Element() const { return {float(x + 4), float(y + 4)}; }
};

// The cell Mark walks out of to come in through `side` of the room he leaves by: 'T' leaves
// the room below by its top door, and so on.
Cell From(Cell c, char side) {
    switch (side) {
        case 'T':
            return {c.x, c.y - 1};
        case 'B':
            return {c.x, c.y + 1};
        case 'L':
            return {c.x + 1, c.y};
        default:
            return {c.x - 1, c.y};
    }
}

bool OnFloor(Cell c) {
    return c.x >= 0 && c.x < 5 && c.y >= 0 && c.y < 5;
}

// The door of the room he enters by when he leaves the other room by `side`.
const char* ArrivalDoor(char side) {
    return side == 'T'   ? "BotDoor"
           : side == 'B' ? "TopDoor"
           : side == 'L' ? "RightDoor"
                         : "LeftDoor";
}

// A tile by tile walk of the room on show.
class RoomWalk {
public:
    explicit RoomWalk(FloorWorld& f) : f_(f), b_(*f.board) {}

    // The door tiles of the cell at `start`.
    std::vector<Vec2> Doors(Vec2 start) const {
        std::vector<Vec2> out;
        ForCell(start, [&](int x, int y, const tile& t) {
            if (BoardManager::isDoor(t.layer_0)) out.push_back({float(x), float(y)});
        });
        return out;
    }
    std::optional<Vec2> Hole(Vec2 start) const {
        std::optional<Vec2> out;
        ForCell(start, [&](int x, int y, const tile& t) {
            if (t.layer_1 == HOLE) out = Vec2{float(x), float(y)};
        });
        return out;
    }
    // The tiles Mark reaches from the door at `door` by one-tile steps over the room's floor,
    // each step stopped by what stops his own.
    std::set<std::pair<int, int>> From(Vec2 door) const {
        std::set<std::pair<int, int>> seen{{int(door.x), int(door.y)}};
        std::deque<Vec2> open{door};
        const engine::Physics2D& physics = engine::Physics2D::Of(*f_.world);
        while (!open.empty()) {
            const Vec2 p = open.front();
            open.pop_front();
            for (Vec2 d : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1}}) {
                const Vec2 q = p + d;
                if (seen.count({int(q.x), int(q.y)})) continue;
                const tile* t = b_.savedStaticObjects.Get(int(q.x), int(q.y));
                if (!InCell(q) || !t || !BoardManager::isFloor(t->layer_0)) continue;
                const engine::RaycastHit2D hit = physics.Linecast(p, q, f_.markBlocking);
                if (engine::GameObject* o = hit.gameObject();
                    o && o->tag != "Player" && o->tag != "Enemy")
                    continue;
                seen.insert({int(q.x), int(q.y)});
                // He falls through the hole: no way leads on across it.
                if (t->layer_1 != HOLE) open.push_back(q);
            }
        }
        return seen;
    }

private:
    bool InCell(Vec2 q) const {
        const Vec2 s = b_.current_screen_start;
        return q.x >= s.x && q.y >= s.y && q.x < s.x + 6 && q.y < s.y + 8;
    }
    template <class F>
    void ForCell(Vec2 start, F f) const {
        for (int x = int(start.x); x < int(start.x) + 6; ++x)
            for (int y = int(start.y); y < int(start.y) + 8; ++y)
                if (const tile* t = b_.savedStaticObjects.Get(x, y)) f(x, y, *t);
    }
    FloorWorld& f_;
    const BoardManager& b_;
};

// A floor for the sweep: the story's first rooms stand as the game built them, then are taken
// down for good (they are never shown again, so their doors' set pieces stay quiet), and the
// stalker is gone so that nothing walks about the rooms being measured.
std::unique_ptr<FloorWorld> SweepFloor(const std::string& seed,
                                       std::vector<std::string> overrides = {}) {
    overrides.push_back("GameManager.GameSeed=\"" + seed + "\"");
    auto f = std::make_unique<FloorWorld>(overrides);
    f->gm->isDoorStuck = false;
    f->world->StepFrames(1);
    BoardManager& b = *f->board;
    b.DestroyScreen(b.current_screen_start);
    if (b.ghostFollower) f->world->Destroy(b.ghostFollower.Get());
    f->world->StepFrames(1);
    return f;
}

bool HasStartingHallwayDoor(const BoardManager& b, Cell c) {
    for (int x = int(c.Start().x); x < int(c.Start().x) + 6; ++x)
        for (int y = int(c.Start().y); y < int(c.Start().y) + 8; ++y)
            if (const tile* t = b.savedStaticObjects.Get(x, y);
                t && t->layer_0.value_or("").find("StartingHallway") != std::string::npos)
                return true;
    return false;
}

bool IsStoryCell(const BoardManager& b, Cell c) {
    const std::string* type = b.roomType.Get(int(c.Element().x), int(c.Element().y));
    return type &&
           (*type == "StartingRoom" || *type == "StartingBathroom" || HasStartingHallwayDoor(b, c));
}

// Takes down the room on show, as leaving it would.
void TakeDown(FloorWorld& f) {
    f.board->DestroyScreen(f.board->current_screen_start);
    f.world->StepFrames(1);
}

// Forgets everything built in the cell, as if it had never been reached.
void Unbuild(BoardManager& b, Cell c) {
    for (int x = int(c.Start().x); x < int(c.Start().x) + 6; ++x)
        for (int y = int(c.Start().y); y < int(c.Start().y) + 8; ++y) {
            *b.savedStaticObjects.Get(x, y) = tile{};
            for (int slot = 0; slot < BoardManager::MAX_ROOM_OBJECTS; ++slot)
                if (SaveObject* s = b.savedDynamicObjects.Get(x, y, slot)) *s = SaveObject{};
        }
    *b.roomType.Get(int(c.Element().x), int(c.Element().y)) = std::string();
}

std::vector<tile> Saved(const BoardManager& b, Cell c) {
    std::vector<tile> out;
    for (int x = int(c.Start().x); x < int(c.Start().x) + 6; ++x)
        for (int y = int(c.Start().y); y < int(c.Start().y) + 8; ++y)
            out.push_back(*b.savedStaticObjects.Get(x, y));
    return out;
}

void Restore(BoardManager& b, Cell c, const std::vector<tile>& saved) {
    std::size_t i = 0;
    for (int x = int(c.Start().x); x < int(c.Start().x) + 6; ++x)
        for (int y = int(c.Start().y); y < int(c.Start().y) + 8; ++y)
            *b.savedStaticObjects.Get(x, y) = saved[i++];
}

// Mark walks into cell `c` through `side` of the room next to it, whose door on that side
// stands `along` tiles from its start: the room change of the game, building the room if it is
// new and cutting a door into it if it has none there.
void Arrive(FloorWorld& f, Cell c, char side, int along) {
    BoardManager& b = *f.board;
    const Cell n = From(c, side);
    b.RoomSeedElement = n.Element();
    b.current_screen_start = n.Start();
    const Vec2 s = n.Start();
    switch (side) {
        case 'T':
            b.ChangeRoomTopDoor({s.x + float(along), s.y + 4});
            break;
        case 'B':
            b.ChangeRoomBotDoor({s.x + float(along), s.y});
            break;
        case 'L':
            b.ChangeRoomLeftDoor({s.x, s.y + float(along)});
            break;
        default:
            b.ChangeRoomRightDoor({s.x + 5, s.y + float(along)});
    }
}

std::string Picture(const BoardManager& b, Cell c) {
    std::ostringstream out;
    for (int y = int(c.Start().y) + 7; y >= int(c.Start().y); --y) {
        for (int x = int(c.Start().x); x < int(c.Start().x) + 6; ++x) {
            const tile* t = b.savedStaticObjects.Get(x, y);
            if (!t) continue;
            const std::string l0 = t->layer_0.value_or("");
            char ch = ' ';
            if (BoardManager::isDoor(t->layer_0) && l0.find("Outer") == std::string::npos)
                ch = 'D';
            else if (BoardManager::isFloor(t->layer_0))
                ch = t->layer_1 == HOLE ? 'O' : t->layer_1 ? 'f' : '.';
            else if (!l0.empty())
                ch = '#';
            out << ch;
        }
        out << "\n";
    }
    return out.str();
}

// What walls in a way the room on show should give: a door from which the hole (when the room
// has one) or another door's way in is out of reach; empty when every way is open.
std::string WalledIn(FloorWorld& f, Cell c, bool needsHole) {
    const BoardManager& b = *f.board;
    RoomWalk walk(f);
    const std::optional<Vec2> hole = walk.Hole(c.Start());
    if (needsHole && !hole) return "no hole";
    const std::vector<Vec2> doors = walk.Doors(c.Start());
    auto at = [](Vec2 p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); };
    std::vector<std::set<std::pair<int, int>>> reached;
    for (Vec2 from : doors) reached.push_back(walk.From(from));
    for (std::size_t i = 0; i < doors.size(); ++i)
        if (hole && !reached[i].count({int(hole->x), int(hole->y)}))
            return "the hole is out of reach from the door at " + at(doors[i]);
    for (std::size_t i = 0; i < doors.size(); ++i) {
        const Vec2 from = doors[i];
        for (Vec2 to : doors) {
            const Vec2 in =
                BoardManager::GetDoorArrivalLocation(
                    b.savedStaticObjects.Get(int(to.x), int(to.y))->layer_0.value_or(""),
                    {to.x, to.y, 0})
                    .XY();
            if (!reached[i].count({int(in.x), int(in.y)}))
                return "the door at " + at(to) + " is out of reach from the door at " + at(from);
        }
    }
    return {};
}

bool Has(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

struct Tally {
    int rooms = 0, arrivals = 0, cutArrivals = 0;
    std::vector<std::string> failures;
};

// Every first way into every cell away from the story's rooms: each side it can be entered
// from and each place along that side up to `alongs`, with the cell taken down and unbuilt
// before each arrival is left to `arrive(cell, side, along)`.
template <class Arrival>
void ForEachFirstArrival(FloorWorld& f, int alongs, Arrival arrive) {
    BoardManager& b = *f.board;
    for (int cx = 0; cx < 5; ++cx)
        for (int cy = 0; cy < 5; ++cy) {
            const Cell c{cx, cy};
            if (IsStoryCell(b, c)) continue;
            for (char side : {'T', 'B', 'L', 'R'}) {
                const Cell n = From(c, side);
                if (!OnFloor(n) || IsStoryCell(b, n)) continue;
                for (int along = 1; along <= alongs; ++along) {
                    TakeDown(f);
                    Unbuild(b, c);
                    arrive(c, side, along);
                }
            }
        }
}

void CheckBurnedRoom(FloorWorld& f, Cell c, const std::string& how, Tally& tally) {
    if (std::string why = WalledIn(f, c, true); !why.empty())
        tally.failures.push_back(how + ": " + why + "\n" + Picture(*f.board, c));
}

TEST(SlowRoomReachSweep, EveryDoorOfABurnedRoomLeadsToItsHoleAndItsOtherDoors) {
    // Only the burned room's own draws decide: the kinds before it are drawn and fail, as when
    // the game picks a burned room, and the exit may stand in every cell.
    Tally tally;
    for (const std::string seed : {"s3", "hole1", "hole2"}) {
        auto f = SweepFloor(
            seed, {"BoardManager.forceBurnedroom=true", "BoardManager.chanceOfBathroom=0",
                   "BoardManager.chanceOfBedroom=0", "BoardManager.enableBedroomGhost=false",
                   "BoardManager.enableBathroomGhost=false"});
        BoardManager& b = *f->board;
        ForEachFirstArrival(*f, 3, [&](Cell c, char side, int along) {
            b.floorHasExit = false;
            Arrive(*f, c, side, along);
            const std::string how = seed + " cell " + std::to_string(c.x) + "," +
                                    std::to_string(c.y) + " built from " + side +
                                    std::to_string(along);
            ++tally.rooms;
            const std::string* type = b.roomType.Get(int(c.Element().x), int(c.Element().y));
            ASSERT_TRUE(type && *type == "Burnedroom") << how;
            ++tally.arrivals;
            CheckBurnedRoom(*f, c, how, tally);
            // Later arrivals through sides with no door yet cut one, each into
            // the room as first built.
            const std::vector<tile> built = Saved(b, c);
            for (char later : {'T', 'B', 'L', 'R'}) {
                const Cell m = From(c, later);
                if (!OnFloor(m) || IsStoryCell(b, m)) continue;
                if (b.GetDoorPosition(c.Start(), ArrivalDoor(later)) != Vec2{-1, -1}) continue;
                // The cut door stands on the entering line or two before the far
                // corner, whichever comes first: these give every place.
                for (int at = 1; at <= 2; ++at) {
                    TakeDown(*f);
                    Restore(b, c, built);
                    Arrive(*f, c, later, at);
                    ++tally.arrivals;
                    ++tally.cutArrivals;
                    CheckBurnedRoom(*f, c, how + ", then in from " + later + std::to_string(at),
                                    tally);
                }
            }
        });
    }
    std::string shown;
    for (std::size_t i = 0; i < tally.failures.size() && i < 6; ++i)
        shown += tally.failures[i] + "\n";
    const auto holes = std::count_if(tally.failures.begin(), tally.failures.end(),
                                     [](const std::string& s) { return Has(s, ": the hole"); });
    EXPECT_TRUE(tally.failures.empty())
        << tally.failures.size() << " of " << tally.arrivals << " arrivals (" << tally.cutArrivals
        << " through a cut door) into " << tally.rooms << " burned rooms, " << holes
        << " of them with the hole out of reach:\n"
        << shown;
}

// From every door of a haunted room Mark can walk past its haunted piece (the bed, the shower),
// up the column beside it on the door's side, to both corners of that column: the one way the
// stalker following him meets the room's ghost.
std::optional<Vec2> HauntedPieceIn(const BoardManager& b, Cell c, const std::string& piece) {
    for (int x = int(c.Start().x); x < int(c.Start().x) + 6; ++x)
        for (int y = int(c.Start().y); y < int(c.Start().y) + 8; ++y)
            if (const tile* t = b.savedStaticObjects.Get(x, y); t && t->layer_1 == piece)
                return Vec2{float(x), float(y)};
    return std::nullopt;
}

std::string NoWayPastTheHauntedPiece(FloorWorld& f, Cell c, const std::string& piece) {
    const BoardManager& b = *f.board;
    RoomWalk walk(f);
    const std::optional<Vec2> haunted = HauntedPieceIn(b, c, piece);
    if (!haunted) return "no " + piece;
    for (Vec2 door : walk.Doors(c.Start())) {
        const Vec2 in =
            BoardManager::GetDoorArrivalLocation(
                b.savedStaticObjects.Get(int(door.x), int(door.y))->layer_0.value_or(""),
                {door.x, door.y, 0})
                .XY();
        const int column = int(in.x) != int(haunted->x) ? int(in.x) : int(haunted->x) - 1;
        const auto reached = walk.From(door);
        for (int y = int(haunted->y) - 1; y <= int(haunted->y) + 1; ++y)
            if (!reached.count({column, y}))
                return "from the door at " + std::to_string(int(door.x)) + "," +
                       std::to_string(int(door.y)) + " the tile " + std::to_string(column) + "," +
                       std::to_string(y) + " beside the " + piece + " is out of reach";
    }
    return {};
}

TEST(SlowRoomReachSweep, EveryHauntedRoomLetsMarkPastItsHauntedPieceOnTheDoorsSide) {
    struct Kind {
        const char* room;
        const char* force;
        bool BoardManager::*placed;
        const char* piece;
    };
    const Kind kinds[] = {
        {"haunted bedrooms", "BoardManager.forceBedroomGhost=true", &BoardManager::hasBedroomGhost,
         "MidBedHauntedFurnature"},
        {"haunted bathrooms", "BoardManager.forceBathroomGhost=true",
         &BoardManager::hasBathroomGhost, "MidShowerHauntedFurnature"},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.room);
        Tally tally;
        for (const std::string seed : {"s3", "bed1"}) {
            auto f = SweepFloor(seed, {kind.force});
            BoardManager& b = *f->board;
            auto check = [&](Cell c, const std::string& how) {
                ++tally.arrivals;
                if (std::string why = NoWayPastTheHauntedPiece(*f, c, kind.piece); !why.empty())
                    tally.failures.push_back(how + ": " + why + "\n" + Picture(b, c));
            };
            ForEachFirstArrival(*f, 3, [&](Cell c, char side, int along) {
                b.*kind.placed = false;
                Arrive(*f, c, side, along);
                // A cell or a side the haunted room's template does not take gets another kind.
                if (!HauntedPieceIn(b, c, kind.piece)) return;
                const std::string how = seed + " cell " + std::to_string(c.x) + "," +
                                        std::to_string(c.y) + " built from " + side +
                                        std::to_string(along);
                ++tally.rooms;
                check(c, how);
                // A later arrival by another side cuts its own door, with its own way past.
                const std::vector<tile> built = Saved(b, c);
                for (char later : {'T', 'B', 'L', 'R'}) {
                    const Cell m = From(c, later);
                    if (!OnFloor(m) || IsStoryCell(b, m)) continue;
                    if (b.GetDoorPosition(c.Start(), ArrivalDoor(later)) != Vec2{-1, -1}) continue;
                    TakeDown(*f);
                    Restore(b, c, built);
                    Arrive(*f, c, later, 1);
                    ++tally.cutArrivals;
                    check(c, how + ", then in from " + later);
                }
            });
        }
        std::string shown;
        for (std::size_t i = 0; i < tally.failures.size() && i < 6; ++i)
            shown += tally.failures[i] + "\n";
        EXPECT_GT(tally.rooms, 100);
        EXPECT_TRUE(tally.failures.empty())
            << tally.failures.size() << " of " << tally.arrivals << " arrivals ("
            << tally.cutArrivals << " through a cut door) into " << tally.rooms << " " << kind.room
            << ":\n"
            << shown;
    }
}

}  // namespace

namespace {

// Rooms of every kind as the kind draws choose them. The burned room's doors are mended with its
// hole; a bedroom's or a bathroom's furniture may still wall one of its doors in (another way
// round the floor is left), and those are counted here, not failed.
TEST(SlowRoomReachSweep, TheDoorsOfEveryKindOfRoom) {
    std::map<std::string, std::pair<int, int>> byKind;  // rooms, rooms with a door walled in
    std::vector<std::string> failures;
    for (const char* seed : {"s3", "doors1", "doors2"}) {
        auto f = SweepFloor(seed);
        BoardManager& b = *f->board;
        ForEachFirstArrival(*f, 4, [&](Cell c, char side, int along) {
            // Every kind may come up in every cell, the exit and the haunted rooms
            // at their chances of a floor's first rooms.
            b.floorHasExit = b.hasBedroomGhost = b.hasBathroomGhost = false;
            b.floorExitChance = BoardManager::EXIT_CHANCE_STEP;
            Arrive(*f, c, side, along);
            const std::string kind =
                *b.roomType.Get(int(c.Element().x), int(c.Element().y)) +
                (b.TileAt(c.Start().x + 1, c.Start().y)->layer_0.value_or("").find("Haunted") !=
                         std::string::npos
                     ? " (haunted)"
                     : "");
            const std::string why = WalledIn(*f, c, kind == "Burnedroom");
            auto& k = byKind[kind];
            ++k.first;
            if (why.empty()) return;
            ++k.second;
            if (kind == "Bedroom" || kind == "Bathroom") return;
            failures.push_back(std::string(seed) + " " + kind + " cell " + std::to_string(c.x) +
                               "," + std::to_string(c.y) + " from " + side + std::to_string(along) +
                               ": " + why + "\n" + Picture(b, c));
        });
    }
    for (const auto& [kind, n] : byKind) {
        std::printf("%-20s %4d rooms, %4d with a door walled in\n", kind.c_str(), n.first,
                    n.second);
    }
    EXPECT_GE(byKind.size(), 5u) << "the sweep met most kinds of room";
    std::string shown;
    for (std::size_t i = 0; i < failures.size() && i < 6; ++i) shown += failures[i] + "\n";
    EXPECT_TRUE(failures.empty()) << failures.size() << " rooms:\n" << shown;
}

}  // namespace

namespace {

constexpr const char* HAUNTED_BED = "MidBedHauntedFurnature";
constexpr const char* HAUNTED_SHOWER = "MidShowerHauntedFurnature";

// A room drawn row by row from the top, at (6, 8): '#' wall, 'T', 'B', 'L', 'R' the door of that
// side, '.' floor, 'O' the hole, 'c' a plain cabinet, 'h' the hiding cupboard, 'M' the haunted
// bed, 'm' an ordinary double bed, 'S' the haunted shower, 's' an ordinary one. The passes read
// only what is floor, door or which piece, so one room's tile names serve every kind.
void Draw(BoardManager& b, const std::vector<std::string>& rows) {
    const int top = 8 + int(rows.size()) - 1;
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t i = 0; i < rows[r].size(); ++i) {
            tile& t = *b.savedStaticObjects.Get(6 + int(i), top - int(r));
            t = tile{};
            switch (rows[r][i]) {
                case '#':
                    t.layer_0 = "TopWallBurnedroom";
                    break;
                case 'T':
                case 'B':
                case 'L':
                case 'R':
                    t.layer_0 = std::string(rows[r][i] == 'T'   ? "TopDoor"
                                            : rows[r][i] == 'B' ? "BotDoor"
                                            : rows[r][i] == 'L' ? "LeftDoor"
                                                                : "RightDoor") +
                                "Burnedroom";
                    break;
                default:
                    t.layer_0 = "FloorBurnedroom2";
                    if (rows[r][i] == 'O') t.layer_1 = HOLE;
                    if (rows[r][i] == 'M') t.layer_1 = HAUNTED_BED;
                    if (rows[r][i] == 'm') t.layer_1 = "MidDoubleBedFurnature1";
                    if (rows[r][i] == 'S') t.layer_1 = HAUNTED_SHOWER;
                    if (rows[r][i] == 's') t.layer_1 = "ShowerFurnature";
                    if (rows[r][i] == 'c') t.layer_1 = "LeftCabinetBurnedroomFurnature";
                    if (rows[r][i] == 'h') t.layer_1 = "TopCupboardFurnatureHideableBurnedroom";
            }
        }
}

std::vector<std::string> Drawn(const BoardManager& b, int height) {
    std::vector<std::string> rows;
    for (int y = 8 + height - 1; y >= 8; --y) {
        std::string row;
        for (int x = 6; x < 11; ++x) {
            const tile& t = *b.savedStaticObjects.Get(x, y);
            const std::string l1 = t.layer_1.value_or("");
            row += !BoardManager::isFloor(t.layer_0) ? (BoardManager::isDoor(t.layer_0) ? 'D' : '#')
                   : l1 == HOLE                      ? 'O'
                   : l1 == HAUNTED_BED               ? 'M'
                   : Has(l1, "DoubleBed")            ? 'm'
                   : l1 == HAUNTED_SHOWER            ? 'S'
                   : Has(l1, "Shower")               ? 's'
                   : Has(l1, "Hideable")             ? 'h'
                   : !l1.empty()                     ? 'c'
                                                     : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

struct MendCase {
    const char* name;
    std::vector<std::string> room, mended;
};

// Each room drawn, mended by `pass` at (6, 8), must come out as drawn in `mended`, with the floor's
// draws untouched.
template <std::size_t N, class Pass>
void CheckMends(const MendCase (&cases)[N], Pass pass) {
    for (const MendCase& c : cases) {
        SCOPED_TRACE(c.name);
        board_test::BareBoard bare;
        Draw(*bare.board, c.room);
        engine::Random::InitState(17);
        const engine::Random::State before = engine::Random::GetState();
        pass(*bare.board);
        EXPECT_EQ(Drawn(*bare.board, 5), c.mended);
        EXPECT_TRUE(engine::Random::GetState() == before) << "the floor's draws go on as before";
    }
}

TEST(ExitReach, APiecesWallingInADoorOrTheHoleGoesTheCupboardLast) {
    const MendCase cases[] = {
        {"a top door in the corner: the cabinets go on the way to the hole and on round it to "
         "the bottom door, the cupboard stays",
         {"#T###", "#.hc#", "#cOc#", "#c.c#", "##B##"},
         {"#D###", "#.hc#", "#.Oc#", "#..c#", "##D##"}},
        {"doors above and below the hole: a way round it",
         {"##T##", "#c.c#", "#cOc#", "#c.c#", "##B##"},
         {"##D##", "#..c#", "#.Oc#", "#..c#", "##D##"}},
        {"two corner doors: the way between them goes round the hole, not through the cupboard",
         {"#T###", "#.h.R", "#cOc#", "#c.c#", "#####"},
         {"#D###", "#.h.D", "#.O.#", "#...#", "#####"}},
        {"nothing walled in: nothing moves",
         {"##T##", "#..c#", "L.Oc#", "#ccc#", "#####"},
         {"##D##", "#..c#", "D.Oc#", "#ccc#", "#####"}},
        {"no hole: not a way out, nothing moves",
         {"#T###", "#.hc#", "#ccc#", "#c.c#", "##B##"},
         {"#D###", "#.hc#", "#ccc#", "#c.c#", "##D##"}},
    };
    CheckMends(cases, [](BoardManager& b) { b.KeepWayToExitOpen({6, 8}); });
}

// The haunted rooms' pieces leave a way past the bed or the shower on the side Mark comes in by:
// only there can the stalker following him meet the ghost.
TEST(HauntedPieceWay, TheColumnBesideTheHauntedPieceOnTheDoorsSideIsKeptFree) {
    const MendCase cases[] = {
        {"a left door in the bottom corner: its own column",
         {"#####", "#ccc#", "#cMc#", "L..c#", "#####"},
         {"#####", "#.cc#", "#.Mc#", "D..c#", "#####"}},
        {"a bottom door in the left corner: the column above it",
         {"#####", "#ccc#", "#cMc#", "#..c#", "#B###"},
         {"#####", "#.cc#", "#.Mc#", "#..c#", "#D###"}},
        {"a bottom door in line with the bed: the left column, reached along the bottom row",
         {"#####", "#ccc#", "#cMc#", "#c.c#", "##B##"},
         {"#####", "#.cc#", "#.Mc#", "#..c#", "##D##"}},
        {"a right door beside the bed: its own column",
         {"#####", "#ccc#", "#cMcR", "#c.c#", "#####"},
         {"#####", "#cc.#", "#cM.D", "#c..#", "#####"}},
        {"a top door in the right corner: the column below it",
         {"###T#", "#ccc#", "#cMc#", "#c.c#", "#####"},
         {"###D#", "#cc.#", "#cM.#", "#c..#", "#####"}},
        {"an ordinary bedroom: nothing moves",
         {"#####", "#ccc#", "#cmc#", "L..c#", "#####"},
         {"#####", "#ccc#", "#cmc#", "D..c#", "#####"}},
        {"a haunted bathroom with a bottom door in the right corner: the column above it",
         {"#####", "#ccc#", "#cSc#", "#c..#", "###B#"},
         {"#####", "#cc.#", "#cS.#", "#c..#", "###D#"}},
        {"a haunted bathroom with a left door beside the shower: its own column",
         {"#####", "#ccc#", "L.Sc#", "#ccc#", "#####"},
         {"#####", "#.cc#", "D.Sc#", "#.cc#", "#####"}},
        {"an ordinary bathroom: nothing moves",
         {"#####", "#ccc#", "#csc#", "#c..#", "###B#"},
         {"#####", "#ccc#", "#csc#", "#c..#", "###D#"}},
    };
    CheckMends(cases, [](BoardManager& b) { b.KeepWayRoundTheHauntedPiece({6, 8}); });
}

}  // namespace
