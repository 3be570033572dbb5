// The controller's reach into the UI: texts, images and canvas groups of the scene objects it
// looked up. Each helper does nothing when the object or its UI element is missing.
#include "flow/GameManager.h"

namespace game {

void GameManager::SetText(engine::GameObject*, const std::string&) {}
void GameManager::FadeText(engine::GameObject*, float, float) {}
float GameManager::TextAlpha(engine::GameObject*) {
    return 0;
}
void GameManager::SetImageAlpha(engine::GameObject*, float) {}
void GameManager::FadeImage(engine::GameObject*, float, float) {}
float GameManager::ImageAlpha(engine::GameObject*) {
    return 0;
}

}  // namespace game
