// Files the player must never lose: written whole or not at all. A write goes to a temporary
// file beside the target, is flushed to the disk, renamed over the target, and the folder is
// flushed too, so a crash or power cut leaves either the old file or the new one.
#pragma once

#include <optional>
#include <string>

namespace platform {

// Writes `bytes` to `path` atomically. On failure returns false and says why in `error`; the
// old file, if any, is untouched.
bool WriteFileAtomically(const std::string& path, const std::string& bytes,
                         std::string* error = nullptr);

// The whole file, or nothing when it does not exist or cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// What reading a file the player keeps found: there is none yet, here it is, or it is there but
// could not be read (permissions, an I/O error) — then `error` says why, and the file must be
// left alone: writing over it would lose what it holds.
enum class ReadOutcome { Missing, Read, Unreadable };
ReadOutcome ReadExistingFile(const std::string& path, std::string& bytes, std::string* error);

// A write past the process's file-size limit (ulimit -f) would end the game with SIGXFSZ
// instead of failing; after this it fails like any other write and the old file stays.
void IgnoreFileSizeLimitSignal();

// Removes the temporary files a write to `path` left behind when its process was killed before
// the rename ("<path>.tmp-<pid>" of a process that no longer runs). Returns how many went.
int RemoveStaleTemporaries(const std::string& path);

// Moves a damaged file out of the way (to "<path>.damaged-<n>"), so the game can start afresh
// while the old bytes stay on the disk for whoever wants to look. Returns the new name, or empty
// when it could not be moved.
std::string KeepAside(const std::string& path);

// As KeepAside, under a name that says when: "<path>.damaged-YYYYMMDD-HHMMSS" in local time
// (with "-<n>" added when two are set aside in one second).
std::string KeepAsideDated(const std::string& path);

}  // namespace platform
