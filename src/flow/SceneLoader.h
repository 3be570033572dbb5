// The start screen: fades its warning in, loads the game scene in the background with the
// progress on screen, and on a tap fades out and lets the loaded scene take over.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/World.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace game {

class SceneLoader : public engine::Component {
public:
    static constexpr const char* GAME_SCENE = "floor";

    bool hasLoaded = false;
    std::shared_ptr<engine::AsyncLoad> operation;
    engine::Ref<engine::Text> Loading;
    bool isFading = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    void LoadScene();
    // The canvas fade the game controller uses, shared.
    static engine::Routine FadeCanvas(engine::Ref<engine::CanvasGroup> group, float startAlpha,
                                      float endAlpha, float duration);

private:
    engine::CanvasGroup* WarningGroup() const;
    engine::Routine BeginLoad();
    engine::Routine FadeOut();
};

// Taps and keys on the start screen ask the loader to go on.
class StartScene : public engine::Component {
public:
    engine::Ref<SceneLoader> sceneloader;
    void Start() override;
    void Update() override;
    void OnPointerClick() override;
    void OnPointerUp() override;

private:
    void Proceed();
};

// The game scene's splash: a tap on it goes to the controller.
class StartGame : public engine::Component {
public:
    void Update() override;
    void OnPointerClick() override;
};

// Appends the game seed to its text when it starts.
class SetSeedAsText : public engine::Component {
public:
    void Start() override;
};

}  // namespace game
