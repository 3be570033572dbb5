/*
 * Freezes the game while a pause screen is up and restores it afterwards. Open makes the screen or
 * returns the one already there; OnEnable stops time and holds the audio, and Release undoes both.
 * Keys and buttons end in Resume or Quit, which also record the frame, so that HoldsInput can keep
 * the closing key press from the game.
 */
#include "flow/PauseScreen.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"

namespace game {

namespace {
// The frame a screen last went down on, in the world it was in.
const engine::World* closedIn = nullptr;
// Means something only together with closedIn, since frame numbers are compared within one world.
std::uint64_t closedOnFrame = 0;
}  // namespace

PauseScreen* PauseScreen::Open(engine::World& world) {
    if (auto* open = world.FindObjectOfType<PauseScreen>()) return open;
    engine::GameObject* object = world.Instantiate("PauseScreen");
    auto* screen = object ? object->GetComponent<PauseScreen>() : nullptr;
    if (!screen) {
        engine::Log("PauseScreen: the template \"PauseScreen\" has no PauseScreen");
        if (object) world.Destroy(object);
        return nullptr;
    }
    return screen;
}

// The closing frame still counts as held: a screen closed on frame 500 holds input for the rest of
// that frame, whatever order the objects update in.
bool PauseScreen::HoldsInput(engine::World& world) {
    if (closedIn == &world && closedOnFrame == world.time.frameCount) return true;
    return world.FindObjectOfType<PauseScreen>() != nullptr;
}

void PauseScreen::OnEnable() {
    // A second pass would save the frozen scale of 0 as the one to restore, and the game would
    // stay stopped after resuming.
    if (holding_) return;
    engine::World& world = GetWorld();
    savedTimeScale_ = world.time.timeScale;
    world.time.timeScale = 0;
    if (auto* audio = world.GetSystem<engine::AudioSystem>()) audio->Hold(this, true);
    // The key held to walk when Escape came is not taken up again when the game resumes.
    engine::Input::Of(world).TakeHeldKeys();
    holding_ = true;
    openedOnFrame_ = world.time.frameCount;
    engine::trace::Emit("paused");
}

void PauseScreen::Start() {
    const GameManager* gm = GameManager::instance;
    if (auto* seed = gameObject().FindChild("Seed"))
        if (auto* text = seed->GetComponent<engine::Text>())
            text->SetText(gm ? seedPrefix + gm->GetGameSeed() : std::string());
}

void PauseScreen::Update() {
    engine::Input& in = engine::Input::Of(GetWorld());
    // The Escape that opened the screen is not also the one that closes the game.
    if (GetWorld().time.frameCount == openedOnFrame_) return;
    if (in.GetKeyDown(engine::KeyCode::Escape)) {
        Quit();
    } else if (in.GetKeyDown(engine::KeyCode::Return) || in.GetKeyDown(engine::KeyCode::Space)) {
        in.TakeHeldKeys();
        Resume();
    }
}

void PauseScreen::Release() {
    if (!holding_) return;
    engine::World& world = GetWorld();
    world.time.timeScale = savedTimeScale_;
    if (auto* audio = world.GetSystem<engine::AudioSystem>()) audio->Hold(this, false);
    holding_ = false;
}

void PauseScreen::Resume() {
    // Release clears holding_, so a second call before the object is gone neither emits another
    // event nor destroys it again.
    if (!holding_) return;
    Release();
    closedIn = &GetWorld();
    closedOnFrame = GetWorld().time.frameCount;
    engine::trace::Emit("resumed");
    GetWorld().Destroy(&gameObject());
}

// Time and audio stay held here; only Release, through OnDestroy, lets them go.
void PauseScreen::Quit() {
    closedIn = &GetWorld();
    closedOnFrame = GetWorld().time.frameCount;
    GetWorld().app.Quit();
}

// Covers a screen destroyed without Resume; after Resume it does nothing.
void PauseScreen::OnDestroy() {
    Release();
}

void PauseScreenButton::OnPointerClick() {
    // The nearest ancestor with a PauseScreen takes the tap, so the button may sit at any depth
    // below it.
    for (engine::GameObject* o = gameObject().Parent(); o; o = o->Parent()) {
        auto* screen = o->GetComponent<PauseScreen>();
        if (!screen) continue;
        if (action == PauseAction::Quit) {
            screen->Quit();
        } else {
            screen->Resume();
        }
        return;
    }
}

}  // namespace game
