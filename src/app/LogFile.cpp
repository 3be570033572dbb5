/*
 * Copies engine log lines to stderr and a file from a successful open until destruction, keeping
 * one earlier log.
 */
#include "app/LogFile.h"

#include <cstdio>
#include <ctime>

#include "engine/Log.h"

namespace app {

bool LogFile::Open(const std::string& folder) {
    if (folder.empty()) return false;
    path_ = folder + "/vesperholt.log";
    // Comes before the open, whose "w" mode would empty the last run's log; with no earlier log
    // the rename just fails.
    std::rename(path_.c_str(), (folder + "/vesperholt.previous.log").c_str());
    file_ = std::fopen(path_.c_str(), "w");
    if (!file_) {
        engine::Log("Log: cannot write " + path_ + "; logging to stderr only");
        path_.clear();
        return false;
    }
    std::FILE* file = file_;
    engine::SetLogSink([file](std::string_view line) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        std::fprintf(file, "%.*s\n", static_cast<int>(line.size()), line.data());
        // Flushed per line, so a crash does not lose what was logged before it.
        std::fflush(file);
    });
    char when[64] = "";
    std::time_t now = std::time(nullptr);
    if (std::tm tm{}; localtime_r(&now, &tm))
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &tm);
    std::fprintf(file_, "Vesperholt started %s\n", when);
    return true;
}

LogFile::~LogFile() {
    if (!file_) return;
    // The sink holds the raw file pointer, so it is removed before the file closes.
    engine::SetLogSink(nullptr);
    std::fclose(file_);
}

}  // namespace app
