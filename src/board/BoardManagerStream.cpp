// Room streaming: showing a room from the saved grid (objects made, saved states handed back,
// camera centred), taking it down again (states saved, objects destroyed), and the four room
// changes that tie those together when the player walks through a door.
#include <cmath>

#include "board/Bathrooms.h"
#include "board/BoardManager.h"
#include "board/Hallways.h"
#include "board/RoomTrace.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/GameManager.h"

namespace game {

using engine::GameObject;
using engine::Ref;
using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float FURNATURE_WALL_OFFSET = 0.6f;  // pieces lean into the wall they stand against
}  // namespace

Ref<GameObject>* BoardManager::LoadedAt(int layer, int x, int y) {
    switch (layer) {
        case 0:
            return loadedObjects_0.Get(x, y);
        case 1:
            return loadedObjects_1.Get(x, y);
        case 2:
            return loadedObjects_2.Get(x, y);
        default:
            return loadedObjects_3.Get(x, y);
    }
}

void BoardManager::LoadStates(GameObject& object, const States& states) {
    for (StateLoadable* s : object.GetComponents<StateLoadable>()) s->LoadState(states);
}

void BoardManager::ApplyGlitchLook(GameObject& object) const {
    for (auto* sprite : object.GetComponentsInChildren<engine::SpriteRenderer>(true))
        sprite->material = glitchMaterial;
}

// ---------------------------------------------------------------- showing a room

bool BoardManager::InstantiateScreen(Vec2 screen_start) {
    InstantiateDynamicObjects(screen_start);
    engine::World& world = GetWorld();
    const bool glitching = Glitching();
    Vec2 end{0, 0};
    bool created = false;
    const int sx = static_cast<int>(screen_start.x), sy = static_cast<int>(screen_start.y);
    for (int x = sx; x < sx + static_cast<int>(MAX_ROOM_SIZE.x); ++x) {
        for (int y = sy; y < sy + static_cast<int>(MAX_ROOM_SIZE.y); ++y) {
            tile* t = savedStaticObjects.Get(x, y);
            if (!t) continue;
            for (int layer = 0; layer < 4; ++layer) {
                const std::optional<std::string>& name = t->Layer(layer);
                if (!name) continue;
                // Furniture that fails to appear leaves the rest of the room standing.
                try {
                    GameObject* o =
                        world.Instantiate(std::string(PREFABS_PATH) + *name,
                                          Vec3{static_cast<float>(x), static_cast<float>(y), 0});
                    if (o && glitching && !isBurnedroom(name) && !isEndroom(name))
                        ApplyGlitchLook(*o);
                    if (Ref<GameObject>* live = LoadedAt(layer, x, y)) *live = o;
                    if (o && t->LayerState(layer)) LoadStates(*o, *t->LayerState(layer));
                    if (layer == 0 && (x > end.x || (x == end.x && y > end.y)))
                        end = {static_cast<float>(x), static_cast<float>(y)};
                    if (o && layer == 1) {
                        if (o->tag == "Top")
                            o->SetPosition(o->Position() + Vec3{0, FURNATURE_WALL_OFFSET, 0});
                        else if (o->tag == "Bot")
                            o->SetPosition(o->Position() + Vec3{0, -FURNATURE_WALL_OFFSET, 0});
                    }
                } catch (const std::exception& e) {
                    if (layer != 1) throw;
                    engine::Log(std::string("InstantiateScreen: furniture ") + *name + ": " +
                                e.what());
                }
                created = true;
            }
        }
    }
    PositionCamera(screen_start, end);
    current_screen_end = end;
    return created;
}

bool BoardManager::InstantiateDynamicObjects(Vec2 screen_start) {
    const int sx = static_cast<int>(screen_start.x), sy = static_cast<int>(screen_start.y);
    bool created = false;
    for (int slot = 0; slot < MAX_ROOM_OBJECTS; ++slot) {
        const SaveObject* saved = savedDynamicObjects.Get(sx, sy, slot);
        if (!saved || !saved->objectName) continue;
        GameObject* o = GetWorld().Instantiate(std::string(PREFABS_PATH) + *saved->objectName,
                                               Vec3{screen_start.x, screen_start.y, 0});
        if (!o) continue;
        created = true;
        for (int free = 0; free < MAX_ROOM_OBJECTS; ++free) {
            Ref<GameObject>* live = loadedObjects_4.Get(sx, sy, free);
            if (live && !*live) {
                *live = o;
                break;
            }
        }
        // A ghost moves itself to its saved "position" here.
        if (saved->objectState) LoadStates(*o, *saved->objectState);
    }
    return created;
}

void BoardManager::PositionCamera(Vec2 room_start, Vec2 room_end) {
    GameObject* camera = GetWorld().Find("Main Camera");
    if (!camera) {
        engine::Log("BoardManager: no \"Main Camera\" in the scene; the room is not framed");
        return;
    }
    camera->SetPosition(Vec3{room_start.x + (room_end.x - room_start.x) * 0.5f,
                             room_start.y + (room_end.y - room_start.y) * 0.5f, -10});
    // The torch and the cone light this room's tiles (its last ones included), never the dark
    // beyond its walls.
    if (auto* view = camera->GetComponent<engine::Camera>())
        view->lightBounds =
            engine::Rect{room_start - Vec2{0.5f, 0.5f}, room_end + Vec2{0.5f, 0.5f}};
}

// ---------------------------------------------------------------- taking a room down

void BoardManager::DestroyScreen(Vec2 room_start) {
    if (DontDestroyRooms) return;
    DestroyDynamicObjects(room_start);
    const int sx = static_cast<int>(room_start.x), sy = static_cast<int>(room_start.y);
    for (int x = sx; x < sx + static_cast<int>(MAX_ROOM_SIZE.x); ++x) {
        for (int y = sy; y < sy + static_cast<int>(MAX_ROOM_SIZE.y); ++y) {
            tile* t = savedStaticObjects.Get(x, y);
            if (!t) continue;
            for (int layer = 3; layer >= 0; --layer) {
                Ref<GameObject>* live = LoadedAt(layer, x, y);
                if (!live || !*live) continue;
                // With several such components the last one's state stays.
                for (StateLoadable* s : (*live)->GetComponents<StateLoadable>())
                    t->LayerState(layer) = s->SaveState();
                GetWorld().Destroy(live->Get());
                *live = nullptr;
            }
        }
    }
}

void BoardManager::DestroyDynamicObjects(Vec2 room_start) {
    const int sx = static_cast<int>(room_start.x), sy = static_cast<int>(room_start.y);
    for (int slot = 0; slot < MAX_ROOM_OBJECTS; ++slot) {
        Ref<GameObject>* live = loadedObjects_4.Get(sx, sy, slot);
        if (!live || !*live) continue;
        SaveObject* saved = savedDynamicObjects.Get(sx, sy, slot);
        for (StateLoadable* s : (*live)->GetComponents<StateLoadable>())
            if (saved) *saved = SaveObject{s->PrefabName(), s->SaveState()};
        GetWorld().Destroy(live->Get());
        *live = nullptr;
    }
    // The stalker's blood spots vanish with the room.
    if (ghostFollower)
        for (const auto& c : ghostFollower->Components())
            if (c->Type() && c->Type()->name == "Hideable") c->CallOperation("Hide");
}

void BoardManager::AddSaveObjectToSavedDynamicObjects(const SaveObject& saveObject,
                                                      Vec2 room_start) {
    const int sx = static_cast<int>(room_start.x), sy = static_cast<int>(room_start.y);
    for (int slot = 0; slot < MAX_ROOM_OBJECTS; ++slot) {
        SaveObject* s = savedDynamicObjects.Get(sx, sy, slot);
        if (s && !s->objectName) {
            *s = saveObject;
            return;
        }
    }
}

void BoardManager::DestroyFurnature(float x, float y) {
    if (tile* t = TileAt(x, y)) t->layer_1.reset();
    Ref<GameObject>* live = loadedObjects_1.Get(static_cast<int>(x), static_cast<int>(y));
    if (live && *live) {
        GetWorld().Destroy(live->Get());
        *live = nullptr;
    }
}

// ---------------------------------------------------------------- doors and the player

void BoardManager::OpenTheDoor(Vec2 room_start, const std::string& door_type) {
    // Only the plain door templates match: named and numbered doors keep their saved state.
    const int sx = static_cast<int>(room_start.x), sy = static_cast<int>(room_start.y);
    for (int x = sx; x < sx + static_cast<int>(MAX_ROOM_SIZE.x); ++x) {
        for (int y = sy; y < sy + static_cast<int>(MAX_ROOM_SIZE.y); ++y) {
            tile* t = savedStaticObjects.Get(x, y);
            if (!t || t->layer_0 != door_type) continue;
            t->layer_0_state = States{{"DoorOpen", "True"}};
            if (Ref<GameObject>* live = LoadedAt(0, x, y); live && *live)
                LoadStates(**live, *t->layer_0_state);
        }
    }
}

void BoardManager::ForceMove(Vec2 new_position) {
    GameObject* player = GetWorld().FindWithTag("Player");
    if (!player) return;
    for (TeleportTarget* target : player->GetComponents<TeleportTarget>())
        target->TeleportMark(new_position);
}

// ---------------------------------------------------------------- room changes

void BoardManager::ChangeRoom(RoomChange change) {
    const std::string key = change.arrivalKey;
    const Vec2 cur = current_screen_start;
    const Vec2 ns = change.nextStart;
    UpdateRoomSeedElement(key);
    engine::Random::InitState(GetRoomSeed());
    if (!InstantiateScreen(ns)) {
        // A requested template is made only for a new room, after the reseeding: its
        // constructor's draws belong to this room.
        std::unique_ptr<Room> room = change.makeTemplate ? change.makeTemplate() : nullptr;
        MakeNewRoom(ns, change.entryPosition, key, room.get(), true, true);
        InstantiateScreen(ns);
    } else if (GameManager* gm = GameManager::instance) {
        // The request was for this room change only. Left standing when the room he asked
        // for is already built (the bathroom stands beside the starting room whenever that is
        // shown), it would turn the next new room entered that way, anywhere on the floor,
        // into a second starting bathroom or hallway: a dead end.
        gm->buildStartingBathroom = false;
        gm->buildStartingHallway = false;
    }
    Vec2 p = GetDoorPosition(ns, key);
    if (p == Vec2{-1, -1}) {
        MakeNewDoor(ns, change.entryPosition, key);
        p = GetDoorPosition(ns, key);
    } else {
        OpenTheDoor(ns, key);
    }
    ForceMove(p);
    // The new room already stands; the old one goes now and is removed at the end of the frame,
    // so its components still hear the event below.
    DestroyScreen(cur);
    current_screen_start = ns;
    // `key` is the door he arrives by; the trace names the side of the old room he left by.
    const tile* arrival = TileAt(p.x, p.y);
    TraceRoom(*this,
              key == "BotDoor"    ? 'T'
              : key == "TopDoor"  ? 'B'
              : key == "LeftDoor" ? 'R'
                                  : 'L',
              arrival && arrival->layer_0 ? *arrival->layer_0 : std::string());
    if (OnChangeRoom.HasListeners()) OnChangeRoom.Invoke(p);
}

namespace {
// A request of the controller's is consumed when a new room is built for it (and dropped when
// the room change finds the room already standing).
template <class MakeRoom>
std::function<std::unique_ptr<Room>()> OnRequest(bool GameManager::*request, MakeRoom make) {
    return [request, make]() -> std::unique_ptr<Room> {
        GameManager* gm = GameManager::instance;
        if (!gm || !(gm->*request)) return nullptr;
        gm->*request = false;
        return make();
    };
}
}  // namespace

void BoardManager::ChangeRoomTopDoor(Vec2 d) {
    const Vec2 cur = current_screen_start;
    ChangeRoom({"BotDoor", {d.x - std::fmod(d.x, 6.0f), cur.y + 8}, {d.x, d.y + 1}, nullptr});
}

void BoardManager::ChangeRoomBotDoor(Vec2 d) {
    const Vec2 cur = current_screen_start;
    const Vec2 ns{d.x - std::fmod(d.x, 6.0f), cur.y - 8};
    ChangeRoom(
        {"TopDoor", ns, {d.x, cur.y - 1}, OnRequest(&GameManager::buildStartingHallway, [ns] {
             return std::make_unique<StartingHorizontalHallway>(ns);
         })});
}

void BoardManager::ChangeRoomRightDoor(Vec2 d) {
    const Vec2 cur = current_screen_start;
    ChangeRoom({"LeftDoor",
                {cur.x + 6, d.y - std::fmod(d.y, 8.0f)},
                {d.x + 1, d.y},
                OnRequest(&GameManager::buildStartingBathroom,
                          [] { return std::make_unique<StartingBathroom>(); })});
}

void BoardManager::ChangeRoomLeftDoor(Vec2 d) {
    const Vec2 cur = current_screen_start;
    ChangeRoom({"RightDoor", {cur.x - 6, d.y - std::fmod(d.y, 8.0f)}, {d.x - 1, d.y}, nullptr});
}

}  // namespace game
