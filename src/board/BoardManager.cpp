// The floor grid: seeds of the room cells, moves between cells, the door filter that keeps
// rooms from opening into the story's fixed rooms, the stalker roll and the floor start.
#include "board/BoardManager.h"

#include <climits>
#include <regex>

#include "board/Bedrooms.h"
#include "board/Hallways.h"
#include "board/RoomTrace.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/GameManager.h"

namespace game {

using engine::Random;
using engine::Vec2;
using engine::Vec3;

ChangeRoomEvent BoardManager::OnChangeRoom;

// ---------------------------------------------------------------- room-change event

int ChangeRoomEvent::Subscribe(ChangeRoomAction action) {
    int id = nextId_++;
    listeners_.emplace_back(id, std::move(action));
    return id;
}

void ChangeRoomEvent::Unsubscribe(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void ChangeRoomEvent::Invoke(Vec2 doorPosition) {
    // A listener may subscribe or unsubscribe others while it runs: walk a copy, and skip any
    // that has left in the meantime.
    auto snapshot = listeners_;
    for (auto& [id, action] : snapshot) {
        bool still = std::any_of(listeners_.begin(), listeners_.end(),
                                 [id = id](const auto& l) { return l.first == id; });
        if (still && action) action(doorPosition);
    }
}

// ---------------------------------------------------------------- steps

void BoardManager::Start() {
    // Later floors of the free game have no haunted rooms.
    if (GameManager::instance && GameManager::instance->isFreeGame) {
        enableBathroomGhost = false;
        enableBedroomGhost = false;
    }
}

bool BoardManager::DebugMode() const {
    return isDebugMode || (GameManager::instance && GameManager::instance->isDebugMode);
}

bool BoardManager::Glitching() const {
    return GameManager::instance && GameManager::instance->isWorldGlitching();
}

Vec2 BoardManager::FirstRoomStart() {
    return {static_cast<float>(MAX_FLOOR_SIZE_X / 2) - MAX_ROOM_SIZE.x * 0.5f,
            static_cast<float>(MAX_FLOOR_SIZE_Y / 2) - MAX_ROOM_SIZE.y * 0.5f};
}

Vec3 BoardManager::FreeGameStalkerPosition(Vec2 start, Vec2 entry) const {
    const Vec3 place{entry.x - 2, entry.y + 1, 0};
    const Vec2 door = GetDoorPosition(start, "TopDoor");
    if (door.x < 0 || door.y != place.y) return place;
    return {door.x, place.y, 0};
}

// ---------------------------------------------------------------- grids and seeds

void BoardManager::InitialiseList() {
    roomSeeds.Fill(0);
    roomType.Fill(std::string());
    savedStaticObjects.Fill(tile{});
    // The saved ghosts of the last floor's rooms go with it: left behind they would walk out of
    // the same cells of the new floor, twice over in a room being built.
    savedDynamicObjects.Fill(SaveObject{});
    for (auto* grid :
         {&loadedObjects_0, &loadedObjects_1, &loadedObjects_2, &loadedObjects_3, &loadedObjects_4})
        grid->Fill(engine::Ref<engine::GameObject>());
    floorHasExit = false;
    floorExitChance = EXIT_CHANCE_STEP;
}

void BoardManager::SetRoomSeeds() {
    // All 144 seeds are drawn up front, so any room can later be built from its own seed alone.
    for (int i = 0; i < ROOM_SEED_GRID; ++i)
        for (int j = 0; j < ROOM_SEED_GRID; ++j)
            *roomSeeds.Get(i, j) = Random::Range(INT_MAX, INT_MIN);
    RoomSeedElement = {static_cast<float>(MAX_ROOMS / 4), static_cast<float>(MAX_ROOMS / 4)};
}

int BoardManager::GetRoomSeed() const {
    const int* seed =
        roomSeeds.Get(static_cast<int>(RoomSeedElement.x), static_cast<int>(RoomSeedElement.y));
    if (!seed) {
        engine::Log("BoardManager: the room element is off the seed grid; using seed 0");
        return 0;
    }
    return *seed;
}

void BoardManager::UpdateRoomSeedElement(const std::string& exitdoor) {
    // The argument is the door the next room is entered by: entering by a bottom door means
    // the room above.
    if (Has(exitdoor, "TopDoor"))
        RoomSeedElement += Vec2{0, -1};
    else if (Has(exitdoor, "RightDoor"))
        RoomSeedElement += Vec2{-1, 0};
    else if (Has(exitdoor, "LeftDoor"))
        RoomSeedElement += Vec2{1, 0};
    else if (Has(exitdoor, "BotDoor"))
        RoomSeedElement += Vec2{0, 1};
}

std::string BoardManager::GetNextdoorRoomType(const std::string& exitdoor) const {
    int x = static_cast<int>(RoomSeedElement.x), y = static_cast<int>(RoomSeedElement.y);
    if (Has(exitdoor, "TopDoor"))
        ++y;
    else if (Has(exitdoor, "RightDoor"))
        ++x;
    else if (Has(exitdoor, "LeftDoor"))
        --x;
    else if (Has(exitdoor, "BotDoor"))
        --y;
    else
        return {};
    const std::string* type = roomType.Get(x, y);
    return type ? *type : std::string();
}

RoomValidDoors BoardManager::UpdateValidDoors(RoomValidDoors doors) const {
    auto intoStart = [this](const char* side) {
        std::string t = GetNextdoorRoomType(side);
        return t == "StartingRoom" || t == "StartingBathroom";
    };
    if (intoStart("TopDoor")) doors.TopDoor = false;
    if (intoStart("RightDoor")) doors.RightDoor = false;
    if (intoStart("LeftDoor")) doors.LeftDoor = false;
    if (intoStart("BotDoor")) doors.BotDoor = false;
    return doors;
}

bool BoardManager::MakeGhostFollower() {
    if (hasGhostFollower) return false;
    if (forceGhostFollower) return true;
    if (enableGhostFollower) return Random::Range(0, chanceOfGhostFollower) == 0;
    return false;
}

bool BoardManager::RollGhostFollowerAgain() {
    const bool standing = hasGhostFollower;
    hasGhostFollower = false;
    const bool roll = MakeGhostFollower();
    hasGhostFollower = standing;
    return roll && !standing;
}

tile* BoardManager::TileAt(float x, float y) {
    return savedStaticObjects.Get(static_cast<int>(x), static_cast<int>(y));
}

// ---------------------------------------------------------------- name tests

namespace {
bool Matches(const std::optional<std::string>& name, const std::regex& pattern) {
    return name && std::regex_search(*name, pattern);
}
const auto ICASE = std::regex::ECMAScript | std::regex::icase;
}  // namespace

bool BoardManager::isDoor(const std::optional<std::string>& name) {
    static const std::regex pattern("TopDoor(.*)?|RightDoor(.*)?|LeftDoor(.*)?|BotDoor(.*)?",
                                    ICASE);
    return Matches(name, pattern);
}
bool BoardManager::isFloor(const std::optional<std::string>& name) {
    static const std::regex pattern("Floor", ICASE);
    return Matches(name, pattern);
}
bool BoardManager::isBurnedroom(const std::optional<std::string>& name) {
    static const std::regex pattern("Burnedroom", ICASE);
    return Matches(name, pattern);
}
bool BoardManager::isEndroom(const std::optional<std::string>& name) {
    static const std::regex endroom("Endroom", ICASE);
    static const std::regex gameWon("GameWon", ICASE);
    return Matches(name, endroom) || Matches(name, gameWon);
}
bool BoardManager::isTop(const std::optional<std::string>& name) {
    static const std::regex pattern("Top", ICASE);
    return Matches(name, pattern);
}

// ---------------------------------------------------------------- floor start

void BoardManager::SetupScene(int /*level*/) {
    if (DebugMode()) GetWorld().time.timeScale = 0.2f;
    InitialiseList();
    SetRoomSeeds();
    int seed = GetRoomSeed();
    Random::InitState(seed);
    StartingRoomSeed = seed;
    hasForceRoomLeftDoorStartingHallway = hasForceRoomRightDoorStartingHallway = false;
    hasGhostFollower = false;

    const Vec2 start = FirstRoomStart();
    const bool freeGame = GameManager::instance && GameManager::instance->isFreeGame;
    std::unique_ptr<Room> room = std::make_unique<StartingRoom>(start);
    if (freeGame) room = std::make_unique<StartingHorizontalHallway>(start);
    const Vec2 half = room->GetMaxRoomSize() * 0.5f;
    const Vec2 entry = start + Vec2{std::trunc(half.x), std::trunc(half.y)};

    MakeNewRoom(start, entry, "", room.get(), false, false);

    engine::World& world = GetWorld();
    if (freeGame) {
        world.Instantiate(std::string(PREFABS_PATH) + "Mark", Vec3{entry.x - 2, entry.y, 0});
        AddGlobalGhost(GHOST_FOLLOWER_PREFAB, FreeGameStalkerPosition(start, entry));
        hasGhostFollower = true;
        // The free game's opening cinematic shows the stalker when it is ready.
        if (ghostFollower)
            for (auto* sprite : ghostFollower->GetComponents<engine::SpriteRenderer>())
                sprite->SetEnabled(false);
    } else {
        world.Instantiate(std::string(PREFABS_PATH) + "Mark", Vec3{entry.x, entry.y - 1, 0});
    }
    PlaceFurnature(start, *room, "");
    InstantiateScreen(start);
    if (GameManager* gm = GameManager::instance) {
        hasBathroomGhost = gm->isBathroomGhostDead;
        hasBedroomGhost = gm->isBedroomGhostDead;
    }
    current_screen_start = start;
    if (freeGame) {
        // The two cells above the starting hallway stay unbuilt, and no room opens into them.
        *roomType.Get(6, 7) = "StartingRoom";
        *roomType.Get(7, 7) = "StartingBathroom";
    }
    TraceRoom(*this, 0);
}

}  // namespace game
