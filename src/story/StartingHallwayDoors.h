// The four doors of the starting hallway, below the starting room. The top one leads back up
// and, in the free run, is where the stalker is first seen; the left and bottom ones hold until
// the story's first escape; the right one is the way on, and in the free run it starts Mark's
// scripted dash. The side doors ask the floor generator to build the rooms behind them.
#pragma once

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "story/StoryDoor.h"

namespace game {

class TopDoorStartingHallway : public StoryDoor {
public:
    engine::AudioClipRef theSoundsOfDrowning;  // the free run's background while it waits
    // What the drowning sound is played at, under everything else.
    static constexpr float CINEMATIC_BACKGROUND_VOLUME = 0.05f;

    std::string PrefabName() const override { return "TopDoorStartingHallway"; }
    void CloseDoor();
    void OpenDoor() override;
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    engine::Routine StartFreeCinematic();
};

class LeftDoorStartingHallway : public StoryDoor {
public:
    std::string PrefabName() const override { return "LeftDoorStartingHallway"; }
    void Start() override;
};

class RightDoorStartingHallway : public StoryDoor {
public:
    std::string PrefabName() const override { return "RightDoorStartingHallway"; }
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

class BotDoorStartingHallway : public StoryDoor {
public:
    std::string PrefabName() const override { return "BotDoorStartingHallway"; }
    void Start() override;
};

}  // namespace game
