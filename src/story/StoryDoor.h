// What every scripted door of the story shares: the open and closed pictures (children
// "DoorOpen" and "DoorClosed"), the animator bools of the same names that hold the state, two
// opening sounds and two locked-door sounds, and the open state kept over a room change. The
// player walking into one opens it; a ghost does not. Kinds decide what happens at their start.
#pragma once

#include <string>

#include "board/StateLoadable.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"

namespace engine {
class Animator;
class Collider2D;
}  // namespace engine

namespace game {

class StoryDoor : public engine::Component, public StateLoadable {
public:
    engine::AudioClipRef openSound1, openSound2;
    engine::AudioClipRef lockedSound1, lockedSound2;

    // Opens with one of the two sounds; nothing when it is open already.
    virtual void OpenDoor();
    void SyncChildSprites();
    void SyncDoorOpen(bool open);
    // One of the locked sounds: the player has walked into the door while it holds.
    void MakeSound();
    bool IsOpen() const;

    bool LoadState(const States& states) override;
    States SaveState() override;

    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    // The layer of a door the player may walk through (the stuck ones start on a blocking one).
    static int PassableLayer();

protected:
    engine::Animator* DoorAnimator();
    // Puts the object on the passable layer.
    void MakePassable();
    // Passable once the story's first escape is behind Mark (the controller's isDoorStuck clear).
    void MakePassableOnceEscaped();

private:
    engine::Ref<engine::Animator> animator_;
};

}  // namespace game
