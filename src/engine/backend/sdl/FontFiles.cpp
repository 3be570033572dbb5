/*
 * Finds a font file by trying the folders in order and then, if allowed, asking fontconfig. Find
 * builds the query with FontPattern, and AskFontconfig runs the program and reads its answer
 * through a pipe. Searched lists the same places in the same order for a message. A failure at any
 * step comes back as an empty string.
 */
#include "engine/backend/sdl/FontFiles.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

extern char** environ;

namespace engine {
namespace {

bool IsFile(const std::string& path) {
    // With an error code passed in, a path that cannot be examined gives false instead of an
    // exception.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::string FontPattern(const std::string& stem) {
    std::string family = stem, style;
    if (auto dash = stem.find('-'); dash != std::string::npos) {
        family = stem.substr(0, dash);
        style = stem.substr(dash + 1);
    }
    // "DejaVuSansMono" -> "DejaVu Sans Mono": a space before each capital after the first word.
    std::string spaced;
    for (std::size_t i = 0; i < family.size(); ++i) {
        const char c = family[i];
        // In "DejaVuSansMono" the V at index 4 is passed over, while the S at 6 and the M at 10
        // each get a space.
        const bool upper = c >= 'A' && c <= 'Z';
        // "DejaVu" keeps its inner capital.
        if (upper && i > 0 && !(i == 4 && family.rfind("DejaVu", 0) == 0)) spaced += ' ';
        spaced += c;
    }
    if (style.empty()) return spaced;
    // "BoldOblique" -> "Bold Oblique", as fontconfig names the style.
    std::string styleSpaced;
    for (std::size_t i = 0; i < style.size(); ++i) {
        if (i > 0 && style[i] >= 'A' && style[i] <= 'Z') styleSpaced += ' ';
        styleSpaced += style[i];
    }
    return spaced + ":style=" + styleSpaced;
}

FontFiles::FontFiles() : askFontconfig_(true) {
    // An empty variable counts as unset; added as a folder, it would make Find look in the root
    // directory.
    if (const char* dir = std::getenv("VESPERHOLT_FONTS"); dir && *dir) folders_.push_back(dir);
    folders_.push_back(DEJAVU_FOLDER);
}

FontFiles::FontFiles(std::vector<std::string> folders, bool askFontconfig)
    : folders_(std::move(folders)), askFontconfig_(askFontconfig) {}

std::string FontFiles::Find(const std::string& stem, bool exact) const {
    for (const auto& folder : folders_) {
        std::string path = folder + "/" + stem + ".ttf";
        if (IsFile(path)) return path;
    }
    if (!askFontconfig_) return {};
    std::string answer = AskFontconfig(FontPattern(stem));
    if (answer.empty()) return {};
    // Fontconfig answers with its nearest match, so asking for "DejaVuSans-Bold" may give
    // DejaVuSans.ttf. The stems differ, and an exact search takes that as a miss.
    if (exact && std::filesystem::path(answer).stem().string() != stem) return {};
    return answer;
}

std::string FontFiles::Searched(const std::string& stem) const {
    std::string out;
    for (const auto& folder : folders_)
        out += (out.empty() ? "" : ", ") + folder + "/" + stem + ".ttf";
    if (askFontconfig_)
        out += (out.empty() ? "" : ", ") + std::string("fc-match \"") + FontPattern(stem) + "\"";
    return out;
}

std::string AskFontconfig(const std::string& pattern) {
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The pipe must be copied onto standard output before the child closes its original ends.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The argument list needs writable characters, so these strings live here until the spawn has
    // returned.
    std::string program = "fc-match", format = "--format=%{file}";
    std::string query = pattern;
    char* argv[] = {program.data(), format.data(), query.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "fc-match", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent holds a write end open, the read loop would never see the end of the
    // output.
    close(out[1]);
    std::string answer;
    if (spawned == 0) {
        char buffer[512];
        for (;;) {
            ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n <= 0 || answer.size() > 4096) break;
            answer.append(buffer, static_cast<std::size_t>(n));
        }
    }
    // Closed before the wait, so a child still writing after the loop gave up gets a broken pipe
    // and does not block.
    close(out[0]);
    if (spawned != 0) return {};
    int status = 0;
    // Collects the child so that it does not stay behind as a zombie, and tells whether it
    // succeeded.
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
    return IsFile(answer) ? answer : std::string();
}

}  // namespace engine
