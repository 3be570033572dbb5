/*
 * Builds a floor without a window, changes it by forced builds and walks through doors, and prints
 * the resulting board as one line of JSON. ParseArguments checks the arguments, Run drives the
 * headless game, and Describe reads the final state from the game controller and the board. The
 * world is stepped one frame after the load and after each forced build or door, followed by a
 * check for data faults. Failures travel as ToolError to RunFloorTool, which turns them into a
 * message and an exit code; the JSON is written last, so a failed run prints none.
 */
#include "app/FloorTool.h"

#include <cmath>
#include <iostream>
#include <optional>

#include "app/HeadlessGame.h"
#include "board/BoardManager.h"
#include "engine/Utf8.h"
#include "engine/World.h"
#include "flow/GameManager.h"

using engine::Json;
using engine::Vec2;
using game::BoardManager;
using game::GameManager;

namespace {

using app::ToolError;

struct Options {
    app::HeadlessOptions headless;    // --seed, --level, --free, --set
    std::string walk;                 // T, B, L, R
    bool ending = false;              // the load after a win: the ending room
    std::vector<std::string> forces;  // forced builds, in order, before the walk
};

// The forced builds and the door whose position the game calls each with (none for the
// starting room's rebuild, which its right door asks for as it goes).
const char* ForcedBuildDoor(const std::string& op) {
    if (op == "ForceStartingRoom") return "";
    if (op == "ForceRoomRightDoor") return "RightDoor";
    if (op == "ForceRoomLeftDoorStartingHallway") return "LeftDoorStartingHallway";
    if (op == "ForceRoomRightDoorStartingHallway") return "RightDoorStartingHallway";
    return nullptr;
}

Options ParseArguments(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& { return app::OptionValue(args, i); };
        // The options shared with other headless tools get the first look; the names below are
        // tried only when this call declines the argument.
        if (app::ReadHeadlessOption(args, i, o.headless)) {
            continue;
        } else if (a == "--walk") {
            for (char c : value()) {
                // Commas are optional and a repeated option appends: "--walk T,L --walk R" and
                // "--walk TLR" both give "TLR".
                if (c == ',') continue;
                if (c != 'T' && c != 'B' && c != 'L' && c != 'R')
                    throw ToolError{2, std::string("--walk: expected T, B, L or R, got ") + c};
                o.walk += c;
            }
        } else if (a == "--ending") {
            o.ending = true;
        } else if (a == "--force") {
            const std::string& op = value();
            if (!ForcedBuildDoor(op))
                throw ToolError{2,
                                "--force: expected ForceStartingRoom, ForceRoomRightDoor, "
                                "ForceRoomLeftDoorStartingHallway or "
                                "ForceRoomRightDoorStartingHallway, got " +
                                    op};
            o.forces.push_back(op);
        } else {
            throw ToolError{2, "unknown argument " + a};
        }
    }
    return o;
}

Json Point(Vec2 p) {
    auto number = [](float v) -> Json {
        // Whole coordinates are written as integers, so 12.0 prints as 12 while 2.5 stays 2.5. The
        // cast requires a value within the range of int.
        if (v == std::trunc(v)) return static_cast<int>(v);
        return v;
    };
    return Json::array({number(p.x), number(p.y)});
}

Json StateJson(const std::optional<game::States>& s) {
    if (!s) return nullptr;
    // Starting from an object keeps two cases apart in the output: a state without entries prints
    // as {}, a missing state as null.
    Json j = Json::object();
    for (const auto& [k, v] : *s) j[k] = v;
    return j;
}

Json Text(const std::optional<std::string>& s) {
    return s ? Json(*s) : Json(nullptr);
}

Json Describe(const GameManager& gm, const BoardManager& board, int level,
              const engine::World& world) {
    Json j = Json::object();
    j["gameSeed"] = gm.GameSeed;
    j["gameSeedValue"] = GameManager::SeedFromText(gm.GameSeed);
    j["level"] = level;
    // Level seeds are read from level 2 on, and a lower level prints null. The list is indexed by
    // the level number itself, so level 3 needs at least four entries.
    j["levelSeed"] = level >= 2 ? Json(gm.LevelSeeds[static_cast<std::size_t>(level)]) : Json();
    j["roomSeedElement"] = Point(board.RoomSeedElement);
    j["currentScreenStart"] = Point(board.current_screen_start);
    j["currentScreenEnd"] = Point(board.current_screen_end);
    engine::GameObject* player = world.FindWithTag("Player");
    j["player"] = player ? Point(player->Position().XY()) : Json();
    Json types = Json::array();
    for (int x = 0; x < board.roomType.Width(); ++x)
        for (int y = 0; y < board.roomType.Height(); ++y)
            if (const std::string* t = board.roomType.Get(x, y); t && !t->empty())
                types.push_back({{"element", {x, y}}, {"type", *t}});
    j["roomTypes"] = types;
    Json tiles = Json::array();
    const auto& grid = board.savedStaticObjects;
    for (int x = 0; x < grid.Width(); ++x) {
        for (int y = 0; y < grid.Height(); ++y) {
            const game::tile* t = grid.Get(x, y);
            // A cell without layer_0 counts as empty and is left out whatever its other layers
            // hold. In the cells that are printed layer_0 is therefore a string, while layer_1 and
            // layer_2 may be null.
            if (!t->layer_0) continue;
            tiles.push_back({{"x", x},
                             {"y", y},
                             {"layer_0", *t->layer_0},
                             {"layer_1", Text(t->layer_1)},
                             {"layer_2", Text(t->layer_2)},
                             {"layer_0_state", StateJson(t->layer_0_state)},
                             {"layer_1_state", StateJson(t->layer_1_state)}});
        }
    }
    j["tiles"] = tiles;
    Json saved = Json::array();
    // One room start can hold several objects, told apart by their slot. Slots without an
    // objectName are skipped, so the slot numbers printed for a room may have gaps.
    const auto& objects = board.savedDynamicObjects;
    for (int x = 0; x < objects.Width(); ++x)
        for (int y = 0; y < objects.Height(); ++y)
            for (int slot = 0; slot < objects.Slots(); ++slot)
                if (const game::SaveObject* s = objects.Get(x, y, slot); s->objectName)
                    saved.push_back({{"roomStart", {x, y}},
                                     {"slot", slot},
                                     {"objectName", *s->objectName},
                                     {"objectState", StateJson(s->objectState)}});
    j["savedObjects"] = saved;
    j["flags"] = {{"floorHasExit", board.floorHasExit},
                  {"floorExitChance", board.floorExitChance},
                  {"hasBedroomGhost", board.hasBedroomGhost},
                  {"hasBathroomGhost", board.hasBathroomGhost},
                  {"hasGhostFollower", board.hasGhostFollower}};
    return j;
}

int Run(const std::vector<std::string>& args, std::ostream& out) {
    const Options options = ParseArguments(args);
    app::HeadlessGame headless(options.headless);
    engine::World& world = headless.World();
    // The level and the ending choice have to be set before LoadFloor. The step and fault check
    // that follow come before any forced build, so a fault found in the first frame ends the run
    // here.
    headless.PrepareLevel(options.headless.level, options.ending);
    headless.LoadFloor();
    world.Step(world.frameTime);
    headless.ThrowOnDataFault();
    GameManager* gm = &headless.Controller();
    BoardManager* board = &headless.Board();

    for (const std::string& op : options.forces) {
        // ParseArguments accepts only names for which ForcedBuildDoor returns a pointer that is
        // not null, and this line relies on it: a std::string must not be made from a null
        // pointer.
        const std::string door = ForcedBuildDoor(op);
        Vec2 at{};
        if (!door.empty()) {
            at = board->GetDoorPosition(board->current_screen_start, door);
            // (-1, -1) is the answer for a door the room does not have. It ends the run with code
            // 2, before the position could reach a build as if it were real.
            if (at == Vec2{-1, -1})
                throw ToolError{2, "--force " + op + ": the room at (" +
                                       std::to_string(int(board->current_screen_start.x)) + ", " +
                                       std::to_string(int(board->current_screen_start.y)) +
                                       ") has no " + door};
        }
        // ParseArguments let through just these four names, so one of the tests matches. An
        // exception from the build becomes code 1, which keeps it apart from the code 2 of a
        // request that does not fit.
        try {
            if (op == "ForceStartingRoom") gm->ForceStartingRoom();
            if (op == "ForceRoomRightDoor") gm->ForceRoomRightDoor({at.x, at.y, 0});
            if (op == "ForceRoomLeftDoorStartingHallway")
                gm->ForceRoomLeftDoorStartingHallway({at.x, at.y, 0});
            if (op == "ForceRoomRightDoorStartingHallway")
                gm->ForceRoomRightDoorStartingHallway({at.x, at.y, 0});
        } catch (const std::exception& e) {
            throw ToolError{1, "--force " + op + ": " + e.what()};
        }
        world.Step(world.frameTime);
        headless.ThrowOnDataFault();
    }

    // Each letter is looked up in the room that is current by then, so "TL" leaves by the top door
    // and then by the left door of the room reached.
    for (char side : options.walk) {
        const Vec2 at = board->current_screen_start;
        bool walked = false;
        try {
            walked = WalkThroughDoor(*gm, *board, side);
        } catch (const std::exception& e) {
            throw ToolError{1, std::string("--walk: ") + e.what()};
        }
        if (!walked)
            throw ToolError{2, std::string("--walk: the room at (") + std::to_string(int(at.x)) +
                                   ", " + std::to_string(int(at.y)) + ") has no " + SideDoor(side)};
        world.Step(world.frameTime);
        headless.ThrowOnDataFault();
    }
    out << Describe(*gm, *board, gm->level, world).dump() << "\n";
    return 0;
}

}  // namespace

// Letters other than T, B and L all mean the right door, as in the last case of WalkThroughDoor,
// so a caller has to check its letters first, as ParseArguments does.
const char* SideDoor(char side) {
    switch (side) {
        case 'T':
            return "TopDoor";
        case 'B':
            return "BotDoor";
        case 'L':
            return "LeftDoor";
        default:
            return "RightDoor";
    }
}

bool WalkThroughDoor(GameManager& gm, BoardManager& board, char side) {
    const char* door = SideDoor(side);
    const Vec2 p = board.GetDoorPosition(board.current_screen_start, door);
    // Returns before anything is changed, and before TileAt is asked for a tile at a position that
    // does not exist.
    if (p == Vec2{-1, -1}) return false;
    // The player asks for the starting hallway and bathroom as he walks out of the starting
    // room's doors.
    const std::string name = board.TileAt(p.x, p.y)->layer_0.value_or("");
    // The side and the tile name must both match; the name may have more text around the door's
    // name. A tile without layer_0 matches neither test. The flags are raised ahead of the room
    // change below, so they are set while it runs.
    if (side == 'B' && name.find("BotDoorStartingBedroom") != std::string::npos)
        gm.buildStartingHallway = true;
    if (side == 'R' && name.find("RightDoorStartingBedroom") != std::string::npos)
        gm.buildStartingBathroom = true;
    switch (side) {
        case 'T':
            gm.ChangeRoomTopDoor(p);
            break;
        case 'B':
            gm.ChangeRoomBotDoor(p);
            break;
        case 'L':
            gm.ChangeRoomLeftDoor(p);
            break;
        default:
            gm.ChangeRoomRightDoor(p);
            break;
    }
    return true;
}

// Only ToolError is turned into a message and a code; other exceptions pass on to the caller.
// OneLine keeps the message to a single line even when it quotes an argument.
int RunFloorTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        return Run(args, out);
    } catch (const ToolError& e) {
        err << "vesperholt floor: " << engine::OneLine(e.message) << "\n";
        return e.code;
    }
}

// The JSON goes to stdout and errors to stderr, so the output can be piped on without messages
// mixed in.
int RunFloorTool(const std::vector<std::string>& args) {
    return RunFloorTool(args, std::cout, std::cerr);
}
