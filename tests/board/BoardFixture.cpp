#include "board/BoardFixture.h"

#include "app/FloorTool.h"
#include "app/GameRegistry.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "support/TestWorld.h"

namespace board_test {

using engine::Vec2;
using engine::Vec3;

bool SavedThing::LoadState(const game::States& states) {
    ++loads;
    startedBeforeLoad = started;
    if (auto it = states.find("value"); it != states.end()) value = std::stoi(it->second);
    return true;
}

namespace {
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
    game::BoardManager::OnChangeRoom.Unsubscribe(subscription_);
}

std::vector<std::string>& SavedThing::Journal() {
    static std::vector<std::string> journal;
    return journal;
}

const engine::Assets& BoardAssets() {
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
    if (engine::GameObject* mark = world->FindWithTag("Player")) mark->AddComponent<Teleported>();
}

FloorWorld::~FloorWorld() {
    world.reset();
    game::GameManager::instance = nullptr;
}

bool FloorWorld::Walk(char side) {
    if (!WalkThroughDoor(*gm, *board, side)) return false;
    world->Step(world->frameTime);
    return true;
}

std::string FloorWorld::Layer0(int x, int y) const {
    const game::tile* t = board->savedStaticObjects.Get(x, y);
    return t && t->layer_0 ? *t->layer_0 : std::string();
}

std::string FloorWorld::Layer1(int x, int y) const {
    const game::tile* t = board->savedStaticObjects.Get(x, y);
    return t && t->layer_1 ? *t->layer_1 : std::string();
}

Vec2 FloorWorld::PlayerPosition() const {
    engine::GameObject* p = world->FindWithTag("Player");
    return p ? p->Position().XY() : Vec2{-100, -100};
}

BareBoard::BareBoard() {
    game::GameManager::instance = nullptr;
    world = std::make_unique<engine::World>(BoardAssets());
    engine::GameObject* o = world->CreateObject("GameManager");
    gm = o->AddComponent<game::GameManager>();
    board = o->AddComponent<game::BoardManager>();
    game::GameManager::instance = gm;
    camera = world->CreateObject("Main Camera");
}

BareBoard::~BareBoard() {
    world.reset();
    game::GameManager::instance = nullptr;
}

engine::Random::State StateAfterDraws(int n, int a, int b) {
    const engine::Random::State saved = engine::Random::GetState();
    for (int i = 0; i < n; ++i) engine::Random::Range(a, b);
    const engine::Random::State after = engine::Random::GetState();
    engine::Random::SetState(saved);
    return after;
}

}  // namespace board_test
