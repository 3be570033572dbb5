/*
 * Puts up and takes down the worlds the floor tests run in, and reads back what the generator
 * wrote there. Both fixtures share one set of assets and hand their controller around through the
 * global GameManager::instance, so each clears that pointer before building and after its world is
 * gone, and two of them must not live at once. FloorWorld loads the whole floor scene, while
 * BareBoard puts the components on an object by hand. The probes read the saved tiles, not the
 * live objects, except for the cast that looks for obstacles. SavedThing writes to a journal that
 * outlives the worlds, so a test comparing it has to empty it first.
 */
#include "board/BoardFixture.h"

#include "actors/Player.h"
#include "app/FloorTool.h"
#include "app/GameRegistry.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/physics/Physics2D.h"
#include "support/TestWorld.h"

namespace board_test {

using engine::Vec2;
using engine::Vec3;

// Notes whether Start had already run, so a test can tell a load before the first frame from a
// late one. Without a "value" entry the current value stays; text that is no number makes
// std::stoi throw.
bool SavedThing::LoadState(const game::States& states) {
    ++loads;
    startedBeforeLoad = started;
    if (auto it = states.find("value"); it != states.end()) value = std::stoi(it->second);
    return true;
}

namespace {
// Drops the fraction and z: (13.5, 17.5, -10) reads "13,17".
std::string Tile(engine::Vec3 p) {
    return std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
}
}  // namespace

game::States SavedThing::SaveState() {
    Journal().push_back("save@" + Tile(gameObject().Position()));
    return {{"value", std::to_string(value)}};
}

void SavedThing::OnEnable() {
    Journal().push_back("enable@" + Tile(gameObject().Position()));
    subscription_ = game::BoardManager::OnChangeRoom.Subscribe([this](Vec2 p) {
        heard.push_back(p);
        Journal().push_back("heard@" + Tile(gameObject().Position()) + " " + Tile(p));
    });
}

void SavedThing::OnDestroy() {
    // The handler holds a bare `this`, so it must be gone before the component is, or the next
    // room change would call into a dead object.
    game::BoardManager::OnChangeRoom.Unsubscribe(subscription_);
}

std::vector<std::string>& SavedThing::Journal() {
    static std::vector<std::string> journal;
    return journal;
}

const engine::Assets& BoardAssets() {
    // Built on the first call and kept until the process ends, so registration and loading run
    // once however many worlds the tests make.
    static engine::Assets* assets = [] {
        game::RegisterGameComponents();
        engine::ComponentRegistry::Get()
            .Register<SavedThing>("SavedThing")
            .Field("prefab", &SavedThing::prefab)
            .Field("value", &SavedThing::value);
        auto* a = new engine::Assets();
        a->Load(engine::Assets::DefaultRoot());
        engine::LoadContext ctx;
        ctx.assets = a;
        a->templates.LoadDirectory(testing_support::TestDataPath("board/templates"), ctx);
        return a;
    }();
    return *assets;
}

FloorWorld::FloorWorld(const std::vector<std::string>& overrides) {
    // Cleared first, so that the check after the load can only find a controller this scene made.
    game::GameManager::instance = nullptr;
    world = std::make_unique<engine::World>(BoardAssets());
    for (const std::string& o : overrides) {
        std::string error;
        if (!world->AddFieldOverride(o, &error)) throw std::runtime_error(error);
    }
    world->LoadSceneNow("floor");
    gm = game::GameManager::instance;
    if (!gm) throw std::runtime_error("the floor scene made no controller");
    board = gm->gameObject().GetComponent<game::BoardManager>();
    if (engine::GameObject* mark = world->FindWithTag("Player")) {
        // The stand-in takes the player's place: his own teleport waits for his step to end,
        // and these tests walk through several doors a frame apart.
        if (auto* player = mark->GetComponent<game::Player>()) {
            // Both masks are read before the component holding them is destroyed; WhyNoStepIn
            // casts against their union.
            markBlocking = player->blockingLayer.value | player->furnatureLayer.value;
            world->Destroy(player);
        }
        mark->AddComponent<Teleported>();
    }
}

FloorWorld::~FloorWorld() {
    world.reset();
    game::GameManager::instance = nullptr;
}

bool FloorWorld::Walk(char side) {
    if (!WalkThroughDoor(*gm, *board, side)) return false;
    // One frame passes only after a door was taken; a refused walk leaves the world as it was.
    world->Step(world->frameTime);
    return true;
}

std::string FloorWorld::Layer0(int x, int y) const {
    // A tile off the grid and a tile without this layer both give an empty string.
    const game::tile* t = board->savedStaticObjects.Get(x, y);
    return t && t->layer_0 ? *t->layer_0 : std::string();
}

std::string FloorWorld::Layer1(int x, int y) const {
    const game::tile* t = board->savedStaticObjects.Get(x, y);
    return t && t->layer_1 ? *t->layer_1 : std::string();
}

Vec2 FloorWorld::PlayerPosition() const {
    engine::GameObject* p = world->FindWithTag("Player");
    // No player gives a spot off the floor, which WhyNoStepIn reports through its check for
    // negative coordinates.
    return p ? p->Position().XY() : Vec2{-100, -100};
}

Vec2 FindDoor(const game::BoardManager& b, const char* name) {
    return b.GetDoorPosition(b.current_screen_start, name);
}

std::string WhyNoStepIn(const FloorWorld& f, char side) {
    const game::BoardManager& b = *f.board;
    // Leaving by one side means arriving by the opposite one: 'T' expects a "BotDoor". Any letter
    // but T, B and L counts as 'R'.
    const char* arrival = side == 'T'   ? "BotDoor"
                          : side == 'B' ? "TopDoor"
                          : side == 'L' ? "RightDoor"
                                        : "LeftDoor";
    const Vec2 p = f.PlayerPosition();
    auto at = [](Vec2 v) {
        // Built up in steps: GCC 12's -Wrestrict misreads "(" + std::string&& at -O3.
        std::string text = "(";
        text += std::to_string(int(v.x));
        text += ", ";
        text += std::to_string(int(v.y));
        return text + ")";
    };
    const game::tile* door = b.savedStaticObjects.Get(int(p.x), int(p.y));
    if (p.x < 0 || p.y < 0 || !door)
        return "the player stands off the floor at " + std::to_string(p.x) + ", " +
               std::to_string(p.y);
    const std::string name = door->layer_0.value_or("");
    // A substring is enough, as door names carry their room: "BotDoorStartingBedroom" is a
    // "BotDoor".
    if (name.find(arrival) == std::string::npos)
        return "the player stands on \"" + name + "\" at " + at(p) + ", not on a " + arrival;
    const Vec2 in = game::BoardManager::GetDoorArrivalLocation(name, {p.x, p.y, 0}).XY();
    const Vec2 s = b.current_screen_start, e = b.current_screen_end;
    const game::tile* inside = b.savedStaticObjects.Get(int(in.x), int(in.y));
    // The end corner belongs to the room: with a room from (12, 16) to (15, 19), x = 15 is still
    // inside and 16 is not.
    if (in.x < s.x || in.y < s.y || in.x > e.x || in.y > e.y || !inside ||
        !game::BoardManager::isFloor(inside->layer_0))
        return "inside the door \"" + name + "\" at " + at(p) + " is \"" +
               (inside ? inside->layer_0.value_or("nothing") : "nothing") + "\", not the floor";
    if (inside->layer_1) return "furniture \"" + *inside->layer_1 + "\" stands inside the door";
    // The step the player would take, stopped by what stops his own.
    const engine::RaycastHit2D hit =
        engine::Physics2D::Of(*f.world).Linecast(p, in, f.markBlocking);
    // The line starts on the player's own tile, so a hit on him does not count.
    if (engine::GameObject* o = hit.gameObject(); o && o->tag != "Player")
        return "\"" + o->name + "\" stops the step from " + at(p) + " to " + at(in);
    return {};
}

BareBoard::BareBoard() {
    game::GameManager::instance = nullptr;
    world = std::make_unique<engine::World>(BoardAssets());
    engine::GameObject* o = world->CreateObject("GameManager");
    gm = o->AddComponent<game::GameManager>();
    board = o->AddComponent<game::BoardManager>();
    // Set by hand, so the pointer is right whatever the components did when they were added.
    game::GameManager::instance = gm;
    camera = world->CreateObject("Main Camera");
}

BareBoard::~BareBoard() {
    world.reset();
    game::GameManager::instance = nullptr;
}

engine::Random::State StateAfterDraws(int n, int a, int b) {
    // The draws advance the shared generator itself, so its state is put back before returning.
    // With n = 0 the result is the current state.
    const engine::Random::State saved = engine::Random::GetState();
    for (int i = 0; i < n; ++i) engine::Random::Range(a, b);
    const engine::Random::State after = engine::Random::GetState();
    engine::Random::SetState(saved);
    return after;
}

}  // namespace board_test
