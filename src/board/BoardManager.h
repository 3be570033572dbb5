// The floor generator. It lives on the game controller's object for the whole program and lays
// out one floor per level: a 5 x 5 grid of room cells, each room built into the saved tile grid
// the first time the player reaches its cell, and only the room he stands in standing as live
// objects. Room changes save the old room's objects into the grid and show the next one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/FloorRecords.h"
#include "board/Grid.h"
#include "board/Room.h"
#include "board/RoomRecords.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "flow/FloorBuilder.h"

namespace game {

class GameManager;

// Listeners of a room change hear the position of the door the player has just arrived by.
using ChangeRoomAction = std::function<void(engine::Vec2 doorPosition)>;

// A static event: listeners are called in the order they subscribed. One that unsubscribes
// while the event runs is not called after that.
class ChangeRoomEvent {
public:
    int Subscribe(ChangeRoomAction action);
    void Unsubscribe(int id);
    bool HasListeners() const { return !listeners_.empty(); }
    void Invoke(engine::Vec2 doorPosition);

private:
    std::vector<std::pair<int, ChangeRoomAction>> listeners_;
    int nextId_ = 1;
};

// What the floor generator asks of the player when a room change puts him on the arrival door.
// The player's component implements it.
class TeleportTarget {
public:
    virtual ~TeleportTarget() = default;
    virtual void TeleportMark(engine::Vec2 position) = 0;
};

class BoardManager : public engine::Component, public FloorBuilder {
public:
    // --- constants ---
    static constexpr int MAX_ROOMS = 25;
    static constexpr engine::Vec2 MAX_ROOM_SIZE{6, 8};
    static constexpr int ROOMS_PER_SIDE = 5;  // the truncated square root of MAX_ROOMS
    static constexpr int MAX_FLOOR_SIZE_X = ROOMS_PER_SIDE * static_cast<int>(MAX_ROOM_SIZE.x);
    static constexpr int MAX_FLOOR_SIZE_Y = ROOMS_PER_SIDE * static_cast<int>(MAX_ROOM_SIZE.y);
    static constexpr int MAX_ROOM_OBJECTS =
        static_cast<int>((MAX_ROOM_SIZE.x - 1) * (MAX_ROOM_SIZE.y - 1));
    static constexpr int ROOM_SEED_GRID = MAX_ROOMS / 2;  // 12 x 12 elements
    static constexpr std::string_view PREFABS_PATH = "Prefabs\\";
    static constexpr const char* GHOST_FOLLOWER_PREFAB = "Adam Searching";
    static constexpr const char* SHOWER_GHOST_PREFAB = "ShowerGhost";
    static constexpr const char* MIRROR_GHOST_PREFAB = "MirrorGhost";
    static constexpr const char* GHOST_DANCER_PREFAB = "GhostDancer";
    static constexpr int EXIT_CHANCE_STEP = 100 / MAX_ROOMS;  // percent per room built

    using RoomGhosts = game::RoomGhosts;

    // A node of the ghosts' bounded path search.
    struct PathCheckpoint {
        engine::Vec2 Position;
        engine::Vec2 Parent;
        std::int32_t G = 0;
        std::int32_t H = 0;
        PathCheckpoint(engine::Vec2 position, engine::Vec2 parent, std::int32_t g, std::int32_t h)
            : Position(position), Parent(parent), G(g), H(h) {}
    };

    // --- configuration (template) ---
    bool isDebugMode = false;  // this floor alone; the controller's switch counts as well
    std::string glitchMaterial;
    bool multipleSpecialRooms = false;
    bool enableBedroomGhost = false;
    int chanceOfBedroomGhost = 0;  // percent
    bool forceBedroomGhost = false;
    bool enableBathroomGhost = false;
    int chanceOfBathroomGhost = 0;  // percent
    bool forceBathroomGhost = false;
    int chanceOfBathroom = 0;  // percent
    bool forceBathroom = false;
    int chanceOfBedroom = 0;  // percent
    bool forceBedroom = false;
    int chanceOfBurnedroom = 0;  // percent
    bool forceBurnedroom = false;
    bool forceAllDoors = false;
    bool enableGhostFollower = false;
    int chanceOfGhostFollower = 0;  // one in N
    bool forceGhostFollower = false;
    bool DontDestroyRooms = false;

    // --- floor state ---
    engine::Vec2 RoomSeedElement{0, 0};  // whole numbers; element (6, 6) is the first room
    int StartingRoomSeed = 0;
    engine::Vec2 current_screen_start{0, 0};
    engine::Vec2 current_screen_end{0, 0};  // the shown room's top-right corner tile
    bool hasBedroomGhost = false;
    bool hasBathroomGhost = false;
    bool hasGhostFollower = false;
    engine::Ref<engine::GameObject> ghostFollower;
    bool floorHasExit = false;
    int floorExitChance = EXIT_CHANCE_STEP;  // percent
    bool hasForceRoomLeftDoorStartingHallway = false;
    bool hasForceRoomRightDoorStartingHallway = false;

    // --- grids ---
    Grid<int> roomSeeds{ROOM_SEED_GRID, ROOM_SEED_GRID};
    Grid<std::string> roomType{ROOM_SEED_GRID, ROOM_SEED_GRID};  // empty: nothing built
    Grid<tile> savedStaticObjects{MAX_FLOOR_SIZE_X + 1, MAX_FLOOR_SIZE_Y + 1};
    // Emptied with the other grids at each floor start: a room's saved ghosts live as long as
    // its floor.
    Grid<SaveObject> savedDynamicObjects{MAX_FLOOR_SIZE_X + 1, MAX_FLOOR_SIZE_Y + 1,
                                         MAX_ROOM_OBJECTS};
    Grid<engine::Ref<engine::GameObject>> loadedObjects_0{MAX_FLOOR_SIZE_X + 1,
                                                          MAX_FLOOR_SIZE_Y + 1};
    Grid<engine::Ref<engine::GameObject>> loadedObjects_1{MAX_FLOOR_SIZE_X + 1,
                                                          MAX_FLOOR_SIZE_Y + 1};
    Grid<engine::Ref<engine::GameObject>> loadedObjects_2{MAX_FLOOR_SIZE_X + 1,
                                                          MAX_FLOOR_SIZE_Y + 1};
    Grid<engine::Ref<engine::GameObject>> loadedObjects_3{MAX_FLOOR_SIZE_X + 1,
                                                          MAX_FLOOR_SIZE_Y + 1};
    Grid<engine::Ref<engine::GameObject>> loadedObjects_4{MAX_FLOOR_SIZE_X + 1,
                                                          MAX_FLOOR_SIZE_Y + 1, MAX_ROOM_OBJECTS};

    static ChangeRoomEvent OnChangeRoom;

    // --- steps ---
    void Start() override;

    // --- floor grid and seeds ---
    void SetupScene(int level) override;
    void InitialiseList();
    void SetRoomSeeds();
    int GetRoomSeed() const;
    void UpdateRoomSeedElement(const std::string& exitdoor);
    std::string GetNextdoorRoomType(const std::string& exitdoor) const;
    RoomValidDoors UpdateValidDoors(RoomValidDoors doors) const;
    bool MakeGhostFollower();
    const Grid<tile>& GetSavedStaticObjects() const { return savedStaticObjects; }
    const Grid<engine::Ref<engine::GameObject>>& GetLoadedObjects_0() const {
        return loadedObjects_0;
    }
    tile* TileAt(float x, float y);

    // --- room building ---
    void MakeNewRoom(engine::Vec2 room_start, engine::Vec2 entry_door_pos,
                     const std::string& entry_door, Room* override_room, bool door_open,
                     bool place_furnature);
    void PlaceFurnature(engine::Vec2 room_start, Room& room, const std::string& enterance);
    PossibleFurnatureLocations GetPossibleFurnatureLocations(engine::Vec2 room_start,
                                                             const std::string& enterance);
    static engine::Vec3 GetDoorArrivalLocation(const std::string& door_type,
                                               engine::Vec3 door_position);
    engine::Vec2 GetDoorPosition(engine::Vec2 room_start, const std::string& door_type) const;
    bool MakeNewDoor(engine::Vec2 screen_start, engine::Vec2 entry_door_pos,
                     const std::string& entry_door);
    // The burned room's hole is the floor's only way down, and its furniture is drawn with no
    // eye on the doors: a door in a corner can open onto a pocket walled in by two cabinets.
    // Clears the fewest pieces (plain cabinets before the television cabinet and the hiding
    // cupboard) so that every door of the room at `room_start` reaches the others and the hole
    // by plain steps. Makes no draw; a room without the hole is left as it is.
    void KeepWayToExitOpen(engine::Vec2 room_start);
    // A haunted room's ghost dies only where the stalker meets it, and both come for Mark: the
    // ghost from the piece in the middle of the room (the bed's walks out sideways first, the
    // shower's rises from the water it spreads), the stalker along his trail. The pieces round it
    // left him the door and a tile or two beside it, so the stalker always reached him first.
    // Clears the column beside the haunted piece on the door's side (the left one for a door in
    // line with it), so that he can pass it to the far corner and the stalker, following, walks
    // past the ghost's way out. Makes no draw; a room without a haunted piece is left alone.
    void KeepWayRoundTheHauntedPiece(engine::Vec2 room_start);
    void AddGhost(const std::string& prefabName, engine::Vec3 roomStart,
                  engine::Vec3 prefabPosition);
    void AddGlobalGhost(const std::string& prefabName, engine::Vec3 prefabPosition);

    // Name tests: a match anywhere in the name, ignoring case; an absent name never matches.
    static bool isDoor(const std::optional<std::string>& name);
    static bool isFloor(const std::optional<std::string>& name);
    static bool isBurnedroom(const std::optional<std::string>& name);
    static bool isEndroom(const std::optional<std::string>& name);
    static bool isTop(const std::optional<std::string>& name);

    // --- room streaming ---
    void ChangeRoomTopDoor(engine::Vec2 door_pos) override;
    void ChangeRoomBotDoor(engine::Vec2 door_pos) override;
    void ChangeRoomLeftDoor(engine::Vec2 door_pos) override;
    void ChangeRoomRightDoor(engine::Vec2 door_pos) override;
    bool InstantiateScreen(engine::Vec2 screen_start);
    bool InstantiateDynamicObjects(engine::Vec2 screen_start);
    void DestroyScreen(engine::Vec2 room_start);
    void DestroyDynamicObjects(engine::Vec2 room_start);
    void DestroyFurnature(float x, float y);
    void AddSaveObjectToSavedDynamicObjects(const SaveObject& saveObject, engine::Vec2 room_start);
    void OpenTheDoor(engine::Vec2 room_start, const std::string& door_type);
    void ForceMove(engine::Vec2 new_position);
    void PositionCamera(engine::Vec2 room_start, engine::Vec2 room_end);

    // --- special rooms ---
    void ForceStartingRoom();
    void ForceRoomRightDoor(engine::Vec2 door_pos);
    void ForceRoomLeftDoorStartingHallway(engine::Vec3 door_pos);
    void ForceRoomRightDoorStartingHallway(engine::Vec3 door_pos);
    void SetupEndingRoomScene() override;

private:
    // The parameters that tell the four room changes apart.
    struct RoomChange {
        const char* arrivalKey;
        engine::Vec2 nextStart;
        engine::Vec2 entryPosition;                           // also where a missing door is cut
        std::function<std::unique_ptr<Room>()> makeTemplate;  // null: the kind rules choose
    };
    void ChangeRoom(RoomChange change);
    engine::Ref<engine::GameObject>* LoadedAt(int layer, int x, int y);
    // The controller's debug switch or this component's own.
    bool DebugMode() const;
    bool Glitching() const;
    void ApplyGlitchLook(engine::GameObject& object) const;
    static void LoadStates(engine::GameObject& object, const States& states);
    // Plain containment, as door names are matched by the room moves and the door scans.
    static bool Has(const std::string& text, const char* word) {
        return text.find(word) != std::string::npos;
    }
    // The stalker roll as the starting room's first build drew it, before any stalker stood:
    // the rebuild draws it too, so that the draws after it (the furniture) come out as they did.
    // A stalker that is already standing is never made a second time.
    bool RollGhostFollowerAgain();
    // Set while ForceStartingRoom builds: the build repeats the floor start's, draw for draw.
    bool rebuildingStartingRoom_ = false;
    // The first room's start, (12, 16): the middle of the floor less half a cell.
    static engine::Vec2 FirstRoomStart();
    // Where the free game's stalker waits for its entrance: behind the starting hallway's top
    // door, two tiles left of the middle when the door was drawn there (one floor in four),
    // else in the same row behind the door wherever it was drawn. Anywhere else in that row is
    // inside the wall, where every step it tries (its entrance's too) meets the wall it stands in.
    engine::Vec3 FreeGameStalkerPosition(engine::Vec2 start, engine::Vec2 entry) const;
};

}  // namespace game
