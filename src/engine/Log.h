// The engine's log: plain text lines, no levels. Tests capture them; nothing secret is ever logged.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

void Log(std::string_view line);
// Logs a line saying that something could not be done at all: an exception stopped a step or a
// routine, or a template or scene that was asked for does not exist. The run trace also reports
// it as an "error".
void LogFailure(std::string_view line);

// While alive, every logged line is also appended to `lines`. Captures nest; the newest sees all.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
};

// Where lines go besides captures; stderr by default. The app may send them to a file.
void SetLogSink(std::function<void(std::string_view)> sink);
// Replaces the sink with what `wrap` makes of the one in place, in one step under the log's lock,
// so that a listener can pass every line on to the sink it wraps, whatever thread logs meanwhile.
void WrapLogSink(const std::function<std::function<void(std::string_view)>(
                     std::function<void(std::string_view)>)>& wrap);
// Silences the default stderr sink (tests run quiet unless they fail).
void SetLogEcho(bool echo);

}  // namespace engine
