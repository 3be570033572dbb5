// What the room ghosts share beyond Enemy: Mark's torch and heartbeat, the stalker on an object
// that touched them, a random clip of a list, and the straight step toward Mark.
#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/audio/AudioClip.h"

namespace engine {
class GameObject;
}

namespace game {

class Adam_Searching;
class Enemy;
class Throb;
class Torch;

namespace room_ghosts {

// Mark's torch (his child "Torch") and heartbeat (his child "Throb"); null when missing.
Torch* TorchOf(engine::GameObject* mark);
Throb* ThrobOf(engine::GameObject* mark);
// One heartbeat on Mark's "Throb", through its named operation; nothing when it is missing.
void BeatOnce(engine::GameObject* mark);
// The heartbeat running with at most `seconds` between beats (held within its own bounds).
void KeepBeating(engine::GameObject* mark, float seconds);

// The stalker on `object`, when it carries one.
Adam_Searching* StalkerOn(engine::GameObject& object);
// A room ghost's body met `other`: when that is the stalker and neither of them is in the
// middle of a jump scare, the stalker is handed the touch (it kills the ghost).
void HandStalkerTheTouch(Enemy& ghost, engine::GameObject& other);

// A clip picked uniformly at random; an empty list gives an empty clip.
engine::AudioClipRef PickClip(const std::vector<engine::AudioClipRef>& clips);

// The one-tile step straight at Mark: along y when he stands in the ghost's column, else along x.
engine::Vec2 StraightToward(engine::Vec2 ghost, engine::Vec2 mark);

// The run trace's report that a haunted room's ghost died: flag {name: "<kind>.isDead", value:
// true}, unless the controller already knew it dead (a ghost its fixture restores dead on a
// later visit is no new death).
void TraceDeath(const std::string& kind, bool controllerKnew);

}  // namespace room_ghosts
}  // namespace game
