// The controller's reach into the UI: texts, images and canvas groups of the scene objects it
// looked up. Each helper does nothing when the object or its UI element is missing.
#include "engine/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"

namespace game {

using engine::GameObject;

namespace {
engine::Text* TextOf(GameObject* o) {
    return o ? o->GetComponent<engine::Text>() : nullptr;
}
engine::Image* ImageOf(GameObject* o) {
    return o ? o->GetComponent<engine::Image>() : nullptr;
}
}  // namespace

void GameManager::SetText(GameObject* o, const std::string& text) {
    if (auto* t = TextOf(o)) t->SetText(text);
}

void GameManager::FadeText(GameObject* o, float alpha, float duration) {
    if (auto* t = TextOf(o)) t->CrossFadeAlpha(alpha, duration, false);
}

float GameManager::TextAlpha(GameObject* o) {
    auto* t = TextOf(o);
    // A missing text reads as 0, the same as a fully faded one, so the result alone cannot tell
    // the two apart.
    return t ? t->DisplayAlpha() : 0.0f;
}

void GameManager::SetImageAlpha(GameObject* o, float alpha) {
    if (auto* i = ImageOf(o)) i->SetDisplayAlpha(alpha);
}

void GameManager::FadeImage(GameObject* o, float alpha, float duration) {
    if (auto* i = ImageOf(o)) i->CrossFadeAlpha(alpha, duration, false);
}

// A missing image also reads as 0, so a wait for the alpha to reach 1 has to test the object
// separately, as ShowGameOver and ShowThoughtsBeforeGameWonText do.
float GameManager::ImageAlpha(GameObject* o) {
    auto* i = ImageOf(o);
    return i ? i->DisplayAlpha() : 0.0f;
}

engine::Routine GameManager::FadeCanvas(engine::Ref<engine::CanvasGroup> group, float startAlpha,
                                        float endAlpha, float duration) {
    if (!group) co_return;
    engine::World& world = group->GetWorld();
    const double start = world.time.time;
    const double end = start + duration;
    group->alpha = startAlpha;
    // The group is tested again after each wait because it can be destroyed while the routine is
    // suspended.
    while (group && world.time.time <= end) {
        // Fading from 1 to 0 over 2 seconds, f is 0.25 after half a second and the alpha 0.75. A
        // duration of 0 still makes one pass, with f set to 1 instead of dividing by zero.
        float f = duration > 0 ? static_cast<float>((world.time.time - start) / duration) : 1.0f;
        group->alpha = startAlpha > endAlpha ? startAlpha - f : startAlpha + f;
        co_await engine::WaitForEndOfFrame();
    }
    if (group) group->alpha = endAlpha;
}

}  // namespace game
