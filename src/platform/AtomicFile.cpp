/*
 * Replaces, reads and tidies up files on POSIX so that a target holds one complete set of bytes.
 * WriteFileAtomically fills a temporary whose name ends in the process id, flushes it and renames
 * it over the target. RemoveStaleTemporaries relies on that same name pattern to find leftovers of
 * processes that have ended. The two KeepAside functions rename a file within its folder, and the
 * readers differ in whether they tell a missing file from an unreadable one. Nothing is shared
 * between calls except errno, which Fail reads.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

// Must run straight after the failed call, because it turns the current errno into text. Its
// constant false lets a caller fail and return in one step.
bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

// write may take fewer bytes than asked, so the loop goes on from `done`; EINTR means a signal
// came before anything was written and the same piece is tried again.
bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error) {
    namespace fs = std::filesystem;
    fs::path target(path);
    fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // The temporary stands in the target's own folder because rename cannot cross file systems.
    std::string tmp = path + ".tmp-" + std::to_string(::getpid());

    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return Fail(error, "cannot create " + tmp);
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        // The message is made before close and unlink, which could both overwrite errno.
        bool r = Fail(error, "cannot write " + tmp);
        ::close(fd);
        ::unlink(tmp.c_str());
        return r;
    }
    if (::close(fd) != 0) {
        bool r = Fail(error, "cannot close " + tmp);
        ::unlink(tmp.c_str());
        return r;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        bool r = Fail(error, "cannot replace " + path);
        ::unlink(tmp.c_str());
        return r;
    }
    // The rename is only durable once the folder's entry is on the disk.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

ReadOutcome ReadExistingFile(const std::string& path, std::string& bytes, std::string* error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only ENOENT counts as missing; a refused permission, for example, is Unreadable, so the
        // caller knows there is something to protect.
        if (errno == ENOENT) return ReadOutcome::Missing;
        Fail(error, "cannot open " + path);
        return ReadOutcome::Unreadable;
    }
    bytes.clear();
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(error, "cannot read " + path);
            ::close(fd);
            return ReadOutcome::Unreadable;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // An empty file also ends here, as Read with empty `bytes`.
    return ReadOutcome::Read;
}

void IgnoreFileSizeLimitSignal() {
    ::signal(SIGXFSZ, SIG_IGN);
}

int RemoveStaleTemporaries(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path target(path);
    fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = target.filename().string() + ".tmp-";
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        // Nine digits at most, so 999999999 is the largest id and fits a 32-bit pid_t; a name such
        // as "settings.json.tmp-12a" is not ours and stays.
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos ||
            digits.size() > 9)
            continue;
        // Signal 0 sends nothing and only asks whether the process exists. EPERM means that it
        // does but belongs to another user, so its file stays as well.
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        // A second copy of the game may be writing this very moment; its file stays.
        if (pid == ::getpid() || (::kill(pid, 0) == 0 || errno == EPERM)) continue;
        std::error_code rm;
        if (fs::remove(entry.path(), rm)) ++removed;
    }
    return removed;
}

std::string KeepAside(const std::string& path) {
    namespace fs = std::filesystem;
    for (int n = 1; n < 1000; ++n) {
        std::string aside = path + ".damaged-" + std::to_string(n);
        std::error_code ec;
        // A taken number is passed over, so an earlier damaged file is not replaced.
        if (fs::exists(aside, ec)) continue;
        fs::rename(path, aside, ec);
        return ec ? std::string() : aside;
    }
    return {};
}

std::string KeepAsideDated(const std::string& path) {
    namespace fs = std::filesystem;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".damaged-" + stamp;
    for (int n = 1; n < 1000; ++n) {
        // The first file of a second gets the bare stamp, the next one "-2", then "-3".
        std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
        std::error_code ec;
        if (fs::exists(aside, ec)) continue;
        fs::rename(path, aside, ec);
        return ec ? std::string() : aside;
    }
    return {};
}

}  // namespace platform
