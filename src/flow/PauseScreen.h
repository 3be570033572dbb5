// The desktop's pause screen: Escape while playing brings it up over the game, with the game's
// clock and every sound held, the game seed shown, and "Resume" and "Quit". A second Escape
// quits, Return or Space resumes. A phone's back key still leaves at once (the controller's
// rule); the screen is for a keyboard player, who has no other way to stop the house for a
// moment. Made from the template "PauseScreen"; one at a time.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/FieldCodec.h"

namespace engine {
class World;
}

namespace game {

class PauseScreen : public engine::Component {
public:
    // --- template ---
    std::string seedPrefix = "Seed: ";

    // Brings the screen up (or returns the one that is up); null when the template is missing.
    static PauseScreen* Open(engine::World& world);
    // A screen is up, or one went down this frame: the key or click that closed it was its own.
    static bool HoldsInput(engine::World& world);

    void Resume();
    void Quit();

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Release();

    float savedTimeScale_ = 1;
    bool holding_ = false;
    std::uint64_t openedOnFrame_ = 0;
};

enum class PauseAction { Resume, Quit };

// A button of the pause screen: a click on it does `action` ("Resume" or "Quit") on the screen
// it belongs to.
class PauseScreenButton : public engine::Component {
public:
    PauseAction action = PauseAction::Resume;
    void OnPointerClick() override;
};

}  // namespace game

namespace engine {
template <>
struct FieldCodec<game::PauseAction> {
    static const char* Name() { return "pause action"; }
    static game::PauseAction Parse(const Json& v, const LoadContext& ctx) {
        if (v == "Resume") return game::PauseAction::Resume;
        if (v == "Quit") return game::PauseAction::Quit;
        ctx.Fail(v, "expected \"Resume\" or \"Quit\"");
    }
    static Json Write(game::PauseAction a) {
        return a == game::PauseAction::Quit ? "Quit" : "Resume";
    }
};
}  // namespace engine
