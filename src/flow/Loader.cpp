/*
 * On Awake, instantiates the controller's template unless GameManager::instance is already set; an
 * empty template is logged and nothing is made.
 */
#include "flow/Loader.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "flow/GameManager.h"

namespace game {

void Loader::Awake() {
    if (GameManager::instance) return;
    if (gameManager.Empty()) {
        engine::Log("Loader: no game controller template is set");
        return;
    }
    GetWorld().Instantiate(gameManager.name);
}

}  // namespace game
