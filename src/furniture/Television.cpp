/*
 * Finds the set's own sound source on creation and plays clips on it, once or looped, for the
 * different kinds of television. A press of the switch turns Mark to face up.
 */
#include "furniture/Television.h"

#include "actors/Player.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "furniture/FurnitureSound.h"

namespace game {

void Television::Awake() {
    efxSource = gameObject().GetComponent<engine::AudioSource>();
    TwoStateObjectInteraction::Awake();
}

void Television::StartToggling() {
    if (Player* player = MarksPlayer()) player->ForceDirection(Player::Direction::Up);
}

void Television::PlayOnce(const engine::AudioClipRef& clip) {
    PlayOnSource(efxSource, clip, false);
}

void Television::PlayLooped(const engine::AudioClipRef& clip) {
    PlayOnSource(efxSource, clip, true);
}

bool Television::SourceHolds(const engine::AudioClipRef& clip) const {
    // Tells which clip is loaded, by name, and not whether it is playing.
    return efxSource && !clip.Empty() && efxSource->clip.name == clip.name;
}

}  // namespace game
