// The invariants the soak checks after every frame, and what it counts of each seed's play.
// Each broken invariant is one line naming the seed, the frame and what broke:
//
//   - Mark never stands inside a wall or a piece of furniture: the tile he stands on is no wall
//     in the saved grid, and no solid collider of the layers his steps are stopped by holds it;
//   - the saved grid and the shown room agree: every tile of the shown room has, on layers 0
//     and 1, the object its saved `layer_0` / `layer_1` names, and nothing where it names none;
//   - the controller's ghost registry holds only live ghosts, each once;
//   - there is exactly one controller and one sound manager in the game scene (at most one
//     before it);
//   - no template, sprite or sound fails to load;
//   - no routine is left to run on a component that is gone;
//   - the run timer never runs backwards (it may start again from 0: a new run), nor does
//     game time;
//   - no error is logged: no failure (an exception that stopped a step or a routine, a scene
//     or template that is not there) and none of the engine's lines about misuse.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DataError.h"

namespace engine {
class World;
}

namespace app {

// What the engine's log line is a sign of, when it is one of the soak's faults; empty when the
// line is only talk.
std::string LoggedFault(std::string_view line);

class SoakChecks {
public:
    // Faults past this many in one seed are counted, not printed.
    static constexpr int MOST_PRINTED = 20;

    SoakChecks(engine::World& world, std::string seed);

    // What the game logs and reports, as it happens.
    void OnLog(std::string_view line);
    void OnEvent(std::string_view event, const engine::Json& fields);
    // After every frame; `frame` counts the seed's frames from 1.
    void AfterFrame(std::uint64_t frame);
    // A fault found outside the checks (an exception, the game quitting by itself).
    void Fault(const std::string& what);

    const std::vector<std::string>& Printed() const { return printed_; }
    int FaultCount() const { return faults_; }

private:
    void CheckMark();
    void CheckShownRoom();
    void CheckGhosts();
    void CheckSingletons();
    void CheckRoutines();
    void CheckClocks();

    engine::World& world_;
    std::string seed_;
    std::uint64_t frame_ = 0;
    int faults_ = 0;
    std::vector<std::string> printed_;
    std::map<std::string, int> repeats_;  // a fault that holds frame after frame is said once
    double lastGameTime_ = -1;
    const void* timerOf_ = nullptr;
    int timerLevel_ = -1;
    float lastTimeAlive_ = 0;
    int emptyGhostFrames_ = 0;
};

}  // namespace app
