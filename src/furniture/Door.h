// The door of an ordinary room. The player or a ghost walking into it opens it, with one of two
// sounds; it stays open for good and remembers that over a room change. Its children "DoorOpen"
// and "DoorClosed" are the two pictures. The floor generator opens the door a room is entered by
// without a sound, by handing it ("DoorOpen", "True").
#pragma once

#include "board/StateLoadable.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"

namespace engine {
class Animator;
}

namespace game {

class Door : public engine::Component, public StateLoadable {
public:
    engine::AudioClipRef openSound1, openSound2;

    std::string PrefabName() const override { return "Door"; }
    bool LoadState(const States& states) override;
    States SaveState() override;

    void OpenDoor();
    bool IsOpen() const;

    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    void UpdatePictures();
    engine::Animator* animator() const;

    engine::Ref<engine::Animator> animator_;
};

}  // namespace game
