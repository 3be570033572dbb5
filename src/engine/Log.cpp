#include "engine/Log.h"

#include <algorithm>
#include <cstdio>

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
}  // namespace

void Log(std::string_view line) {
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
    Captures().push_back(&lines_);
}
LogCapture::~LogCapture() {
    auto& c = Captures();
    c.erase(std::remove(c.begin(), c.end(), &lines_), c.end());
}

bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

void SetLogSink(std::function<void(std::string_view)> sink) {
    Sink() = std::move(sink);
}
void SetLogEcho(bool echo) {
    Echo() = echo;
}

}  // namespace engine
