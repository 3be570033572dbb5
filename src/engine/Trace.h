// The run trace: structured events the game reports about itself ("room", "step", "flag", …),
// for the scripted-run tool and the tests to read from outside. Nothing listens unless a sink is
// installed, and then every event is stamped by the sink (game time, frame) and written in the
// order it was reported. Game code reports through Emit and never asks whether anyone listens,
// except to skip building fields that cost something (Enabled).
//
// Field order is kept as written (ordered JSON), so the same run always prints the same bytes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/DataError.h"

namespace engine::trace {

using Sink = std::function<void(std::string_view event, const Json& fields)>;

// True while a sink is installed.
bool Enabled();

// Reports one event; `fields` is a JSON object (or null for none). A no-op without a sink.
void Emit(std::string_view event, Json fields = Json::object());

// Installs the sink (an empty function removes it). Returns the previous one so callers can
// restore it, as a test's scope does.
Sink SetSink(Sink sink);

// A whole-number tile position as the trace writes it: [x, y].
Json Tile(float x, float y);

// An object's name as the trace writes it: a template's copy without the clone mark the world
// gives it ("Adam Searching(Clone)" is "Adam Searching").
std::string ObjectName(std::string name);

// Installs a sink for the life of the scope and restores the previous one after.
class ScopedSink {
public:
    explicit ScopedSink(Sink sink) : previous_(SetSink(std::move(sink))) {}
    ~ScopedSink() { SetSink(std::move(previous_)); }
    ScopedSink(const ScopedSink&) = delete;
    ScopedSink& operator=(const ScopedSink&) = delete;

private:
    Sink previous_;
};

}  // namespace engine::trace
