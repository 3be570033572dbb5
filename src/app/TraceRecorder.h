// The run trace of a world's play, written as JSON Lines: one line an event, stamped with the
// game time and frame since recording began. `vesperholt run` prints it for its scripts, and the
// windowed game writes it to a file when asked (`--trace FILE`), so that a play in a real window
// can be read back event by event as a scripted one is.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "engine/DataError.h"

namespace engine {
class World;
}

namespace app {

// Rounds to the 3 decimals the trace writes.
double Round3(double v);

class TraceRecorder {
public:
    // Installs the trace's sinks (the game's events and its log lines) and hears every scene
    // load; both are given back when this goes. Nothing is written to `out` before the first
    // event.
    TraceRecorder(engine::World& world, std::ostream& out);
    ~TraceRecorder();
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    // After each frame: reports the game controller's flags that changed in it. The first call,
    // and the first after a new controller came, only takes note of where they stand.
    void Frame();

    // Looks out for an event with the pattern's fields from now on (null: stops looking).
    void Watch(const engine::Json* pattern);
    bool Matched() const;
    // An `error` event was written; its message.
    bool Failed() const;
    const std::string& FirstError() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace app
