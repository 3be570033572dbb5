/*
 * Small stateless helpers that look things up on Mark or on a touched object and act on what they
 * find. The lookups return null when the object, child or component is missing, and the helpers
 * built on them then do nothing, so callers need no checks of their own.
 */
#include "ghosts/RoomGhostKit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "actors/Torch.h"
#include "effects/Throb.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Trace.h"
#include "ghosts/Adam_Searching.h"
#include "ghosts/Enemy.h"

namespace game::room_ghosts {

Torch* TorchOf(engine::GameObject* mark) {
    if (!mark) return nullptr;
    engine::GameObject* torch = mark->FindChild("Torch");
    return torch ? torch->GetComponent<Torch>() : nullptr;
}

Throb* ThrobOf(engine::GameObject* mark) {
    if (!mark) return nullptr;
    engine::GameObject* throb = mark->FindChild("Throb");
    return throb ? throb->GetComponent<Throb>() : nullptr;
}

void BeatOnce(engine::GameObject* mark) {
    if (Throb* throb = ThrobOf(mark)) throb->CallOperation("BeatOnce");
}

void KeepBeating(engine::GameObject* mark, float seconds) {
    Throb* throb = ThrobOf(mark);
    if (!throb) return;
    // Only ever quickens the pulse: with 2 seconds between beats a request for 1 shortens it,
    // while a request for 3 leaves it at 2.
    if (throb->secondsBetweenThrobs > seconds)
        throb->secondsBetweenThrobs =
            std::clamp(seconds, throb->minSecondsBetweenThrobs, throb->maxSecondsBetweenThrobs);
    throb->isGoing = true;
}

Adam_Searching* StalkerOn(engine::GameObject& object) {
    return object.GetComponent<Adam_Searching>();
}

void HandStalkerTheTouch(Enemy& ghost, engine::GameObject& other) {
    Adam_Searching* stalker = StalkerOn(other);
    if (!stalker || stalker->isJumpScaring || ghost.isJumpScaring) return;
    stalker->ForceOnCantMove(&ghost.gameObject());
}

engine::AudioClipRef PickClip(const std::vector<engine::AudioClipRef>& clips) {
    if (clips.empty()) return {};
    return clips[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(clips.size())))];
}

engine::Vec2 StraightToward(engine::Vec2 ghost, engine::Vec2 mark) {
    // The limit is the smallest positive float, so only exactly equal x values count as one
    // column. From (2, 5) to (2, 3) the step is (0, -1); to (2.1, 3) it is (1, 0).
    if (std::fabs(mark.x - ghost.x) < std::numeric_limits<float>::denorm_min())
        return mark.y > ghost.y ? engine::Vec2{0, 1} : engine::Vec2{0, -1};
    return mark.x > ghost.x ? engine::Vec2{1, 0} : engine::Vec2{-1, 0};
}

void TraceDeath(const std::string& kind, bool controllerKnew) {
    if (controllerKnew) return;
    engine::trace::Emit("flag", engine::Json{{"name", kind + ".isDead"}, {"value", true}});
}

}  // namespace game::room_ghosts
