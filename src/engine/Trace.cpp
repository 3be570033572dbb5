#include "engine/Trace.h"

#include <cmath>

namespace engine::trace {
namespace {
Sink& Current() {
    static Sink sink;
    return sink;
}
// A sink that reports while it is being called (a log line written from inside it) must not
// recurse into itself.
bool& Reporting() {
    static bool reporting = false;
    return reporting;
}
}  // namespace

bool Enabled() {
    return static_cast<bool>(Current());
}

void Emit(std::string_view event, Json fields) {
    if (!Current() || Reporting()) return;
    Reporting() = true;
    try {
        Current()(event, fields);
    } catch (...) {
        Reporting() = false;
        throw;
    }
    Reporting() = false;
}

Sink SetSink(Sink sink) {
    Sink previous = std::move(Current());
    Current() = std::move(sink);
    return previous;
}

Json Tile(float x, float y) {
    return Json::array({static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))});
}

std::string ObjectName(std::string name) {
    constexpr std::string_view CLONE = "(Clone)";
    if (name.ends_with(CLONE)) name.erase(name.size() - CLONE.size());
    return name;
}

}  // namespace engine::trace
