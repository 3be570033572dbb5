/*
 * Delivers each text line to the live captures first and then to one destination: the installed
 * sink if there is one, otherwise stderr while echo is on. The capture list, the sink and the echo
 * flag are shared state, and one mutex guards delivery as well as changes to them.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "engine/Trace.h"

namespace engine {
namespace {
std::vector<std::vector<std::string>*>& Captures() {
    static std::vector<std::vector<std::string>*> captures;
    return captures;
}
std::function<void(std::string_view)>& Sink() {
    static std::function<void(std::string_view)> sink;
    return sink;
}
bool& Echo() {
    static bool echo = true;
    return echo;
}
// The game's data loads on a helper thread while the window opens, so a line may come from
// either; each is written whole.
std::recursive_mutex& Writing() {
    // Recursive because the sink runs with the lock held: a sink that logs a line itself re-enters
    // on the same thread, which a plain mutex does not allow.
    static std::recursive_mutex writing;
    return writing;
}
}  // namespace

void Log(std::string_view line) {
    std::lock_guard<std::recursive_mutex> lock(Writing());
    for (auto* c : Captures()) c->emplace_back(line);
    if (Sink()) {
        Sink()(line);
    } else if (Echo()) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
}

void LogFailure(std::string_view line) {
    Log(line);
    if (trace::Enabled()) trace::Emit("error", Json{{"message", std::string(line)}});
}

LogCapture::LogCapture() {
    std::lock_guard<std::recursive_mutex> lock(Writing());
    Captures().push_back(&lines_);
}
LogCapture::~LogCapture() {
    std::lock_guard<std::recursive_mutex> lock(Writing());
    auto& c = Captures();
    // Matches by address, so captures may end in a different order from the one they began in.
    c.erase(std::remove(c.begin(), c.end(), &lines_), c.end());
}

bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

void SetLogSink(std::function<void(std::string_view)> sink) {
    std::lock_guard<std::recursive_mutex> lock(Writing());
    Sink() = std::move(sink);
}
void WrapLogSink(const std::function<std::function<void(std::string_view)>(
                     std::function<void(std::string_view)>)>& wrap) {
    std::lock_guard<std::recursive_mutex> lock(Writing());
    // With no sink installed, wrap receives an empty function and must test it before calling it.
    Sink() = wrap(std::move(Sink()));
}
void SetLogEcho(bool echo) {
    std::lock_guard<std::recursive_mutex> lock(Writing());
    Echo() = echo;
}

}  // namespace engine
