// `vesperholt --save-loop`, a testing switch: the real game, on its start screen, writes the
// player's settings and the longest run in the record store at every frame, each through its
// ordinary atomic path, and says on stdout when each write has completed ("settings N", "records
// N"). The test that kills the game at random moments reads both files after each kill and expects
// the last completed write (or the one after it, done but not yet said) and never a damaged file.
//
// The counter N goes on from the longest run the store holds, so each launch continues where
// the last one's completed writes left off. The settings carry N in their two volumes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Settings.h"

namespace engine {
class Assets;
class World;
}  // namespace engine

namespace app {

// The volumes that stand for the counter `n`.
platform::SettingsValues SaveLoopSettings(platform::SettingsValues base, std::uint64_t n);

// The record store's password as the game controller's template gives it ("" without one).
std::string RecordPassword(const engine::Assets& assets);

class SaveLoop {
public:
    // The records go to the world's store (the app's, in the user's data folder).
    SaveLoop(platform::Settings& settings, engine::World& world, std::string password)
        : settings_(settings), world_(world), password_(std::move(password)) {}

    // Once a frame, after the world's step.
    void Frame();

private:
    platform::Settings& settings_;
    engine::World& world_;
    std::string password_;
    std::uint64_t next_ = 0;
    bool started_ = false;
};

}  // namespace app
