// The game's log goes to stderr and to vesperholt.log in the user's data folder, a fresh file each
// launch (the one before is kept as vesperholt.previous.log), so a player can send what happened.
// Only what engine::Log is told is written, and nothing secret is ever logged.
#pragma once

#include <cstdio>
#include <string>

namespace app {

class LogFile {
public:
    LogFile() = default;
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Starts writing to `folder`/vesperholt.log; false (and the log stays on stderr) when it
    // cannot be opened.
    bool Open(const std::string& folder);
    const std::string& Path() const { return path_; }

private:
    std::FILE* file_ = nullptr;
    std::string path_;
};

}  // namespace app
