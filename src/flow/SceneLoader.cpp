/*
 * Carries the player from the start screen into the game scene and past that scene's splash.
 * SceneLoader fades the warning in, starts a load that is held back from activating, and in Update
 * turns its progress into text until hasLoaded is set. StartScene passes taps and keys to
 * LoadScene, which ignores them until then; FadeOut finally lets the held load activate. StartGame
 * and SetSeedAsText work through GameManager::instance and do nothing while it is null.
 */
#include "flow/SceneLoader.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"

namespace game {

using engine::GameObject;
using engine::Input;
using engine::TouchPhase;

engine::CanvasGroup* SceneLoader::WarningGroup() const {
    GameObject* w = GetWorld().Find("WarningSplash");
    return w ? w->GetComponent<engine::CanvasGroup>() : nullptr;
}

engine::Routine SceneLoader::FadeCanvas(engine::Ref<engine::CanvasGroup> group, float startAlpha,
                                        float endAlpha, float duration) {
    return GameManager::FadeCanvas(std::move(group), startAlpha, endAlpha, duration);
}

void SceneLoader::Awake() {
    if (engine::CanvasGroup* g = WarningGroup()) StartCoroutine(FadeCanvas(g, 0, 1, 0.5f));
}

void SceneLoader::Start() {
    if (GameObject* l = GetWorld().Find("Loading")) Loading = l->GetComponent<engine::Text>();
    StartCoroutine(BeginLoad());
}

engine::Routine SceneLoader::BeginLoad() {
    co_await engine::WaitForEndOfFrame();
    // The load starts only once the warning's alpha is exactly 1, so it is fully shown first. The
    // group is looked up again at each check, and a scene without one does not wait.
    co_await engine::WaitUntil([this] {
        engine::CanvasGroup* g = WarningGroup();
        return !g || g->alpha == 1.0f;
    });
    operation = GetWorld().LoadSceneAsync(GAME_SCENE);
    // Keeps the loaded scene from taking over by itself; FadeOut sets this back to true.
    operation->allowSceneActivation = false;
}

void SceneLoader::Update() {
    if (!operation || operation->isDone) return;
    // Once the load is held the invitation stands alone: written over the progress each frame,
    // the text would change twice a frame for nothing.
    if (operation->progress == 0.9f) {
        if (Loading) Loading->SetText("Tap or press any key");
        // hasLoaded is set just below, so this is logged once although the branch runs each frame.
        if (!hasLoaded) engine::Log("SceneLoader: the house is loaded and waits for a tap");
        hasLoaded = true;
    } else if (Loading) {
        // A held load stops at 0.9, so that counts as the whole: a progress of 0.45 shows as 50%.
        float p = std::clamp(operation->progress / 0.9f, 0.0f, 1.0f);
        Loading->SetText("Loading... " + std::to_string(static_cast<int>(p * 100)) + "%");
    }
}

void SceneLoader::LoadScene() {
    // isFading is not cleared again, so taps during or after the fade start no second one.
    if (hasLoaded && !isFading) StartCoroutine(FadeOut());
}

engine::Routine SceneLoader::FadeOut() {
    isFading = true;
    engine::Ref<engine::CanvasGroup> group = WarningGroup();
    co_await FadeCanvas(group, 1, 0, 0.25f);
    if (GameObject* overlay = GetWorld().Find("StaticOverlay"))
        if (auto* image = overlay->GetComponent<engine::Image>()) image->SetEnabled(false);
    co_await engine::NextFrame();
    if (operation) operation->allowSceneActivation = true;
}

void StartScene::Start() {
    if (GameObject* o = GetWorld().Find("SceneLoader"))
        sceneloader = o->GetComponent<SceneLoader>();
}

void StartScene::Proceed() {
    if (sceneloader) sceneloader->LoadScene();
}

void StartScene::Update() {
    Input& in = Input::Of(GetWorld());
    // One tap may come in here and through the pointer handlers as well; LoadScene sorts out the
    // repeats.
    for (const auto& t : in.Touches())
        if (t.phase == TouchPhase::Ended) Proceed();
    if (in.AnyKey()) Proceed();
}

void StartScene::OnPointerClick() {
    Proceed();
}
void StartScene::OnPointerUp() {
    Proceed();
}

void StartGame::Update() {
    if (!GameManager::instance) return;
    Input& in = Input::Of(GetWorld());
    // Keys and gamepad buttons pass it as a tap does; the key is taken, so the arrow that
    // passed the splash does not also turn him as his eyes open.
    if (in.AnyKeyboardKeyDown()) {
        in.TakeHeldKeys();
        GameManager::instance->HideSplashScreen();
        return;
    }
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (!camera) return;
    for (const auto& t : in.Touches()) {
        if (t.phase != TouchPhase::Ended) continue;
        // The lifted finger's screen position becomes a world point, and the tap counts if a
        // collider on any layer lies there.
        engine::Ray ray = camera->ScreenPointToRay(t.position);
        if (engine::Physics2D::Of(GetWorld())
                .OverlapPoint(ray.origin.XY(), engine::Physics2D::ALL_LAYERS))
            GameManager::instance->HideSplashScreen();
    }
}

void StartGame::OnPointerClick() {
    if (GameManager::instance) GameManager::instance->HideSplashScreen();
}

void SetSeedAsText::Start() {
    auto* text = gameObject().GetComponent<engine::Text>();
    // The text already there stays as the prefix. Running this twice would append the seed twice.
    if (text && GameManager::instance) text->SetText(text->text + GameManager::instance->GameSeed);
}

}  // namespace game
