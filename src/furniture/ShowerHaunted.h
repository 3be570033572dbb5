// The haunted shower of the haunted bathroom: it carries the shower ghost, gives it back the
// water pools it had spread when the room was last shown (the saved "WaterPrefabs", points
// written x:y:z and separated by commas) and plays the room's loop on its own source.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "furniture/HauntedFixture.h"
#include "ghosts/FixtureGhosts.h"

namespace engine {
class AudioSource;
}

namespace game {

class ShowerHaunted : public HauntedFixture<ShowerGhostHooks> {
public:
    std::vector<engine::Vec3> waterPools;      // read before the ghost was there to take them
    engine::AudioSource* efxSource = nullptr;  // the first AudioSource on the shower
    engine::AudioClipRef backgroundSound;

    std::string PrefabName() const override { return "ShowerHauntedFurnature"; }
    bool LoadState(const States& states) override;

    void Awake() override;
    void Start() override;

    // One point of "WaterPrefabs": three whole numbers that fit 16 bits, "x:y:z".
    static std::optional<engine::Vec3> ParseWaterPoint(const std::string& text);
    // Every point that reads; each one that does not is logged with the text and skipped.
    static std::vector<engine::Vec3> ParseWaterPrefabs(const std::string& text);
};

}  // namespace game
