// The whole launch as a player waits for it: from starting the game's process to the first frame
// of the start screen on screen (window, renderer, fonts, every asset loaded and checked, the
// first scene, one frame presented). The game says when that frame is out
// (VESPERHOLT_REPORT_FIRST_FRAME=1); it is then stopped. It plays with a data folder of its own
// each time, so no settings or saved runs of the machine's user are read or changed. Skipped
// where there is no display or no game next to this benchmark.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path GameBinary() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path() / "vesperholt";
}

// Milliseconds from fork to the game's report, or a negative number when it never came.
double LaunchOnce(const fs::path& game, const fs::path& dataHome) {
    int out[2];
    if (pipe(out) != 0) return -1;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        close(out[0]);
        close(out[1]);
        return -1;
    }
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        setenv("VESPERHOLT_REPORT_FIRST_FRAME", "1", 1);
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(game.c_str(), game.c_str(), "--windowed", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string seen;
    char buffer[256];
    double ms = -1;
    for (;;) {
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        seen.append(buffer, static_cast<std::size_t>(n));
        if (seen.find("first frame\n") != std::string::npos) {
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
            break;
        }
    }
    close(out[0]);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return ms;
}

void BM_ProcessStartToFirstFrame(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!(display && *display)) {
        state.SkipWithError("no display");
        return;
    }
    const fs::path game = GameBinary();
    std::error_code ec;
    if (game.empty() || !fs::exists(game, ec)) {
        state.SkipWithError("no vesperholt beside this benchmark");
        return;
    }
    const fs::path dataHome =
        fs::temp_directory_path() / ("vesperholt-startup-" + std::to_string(getpid()));
    std::vector<double> times;
    for (auto _ : state) {
        fs::remove_all(dataHome, ec);
        fs::create_directories(dataHome, ec);
        const double ms = LaunchOnce(game, dataHome);
        if (ms < 0) {
            state.SkipWithError("the game ended before its first frame");
            break;
        }
        times.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    fs::remove_all(dataHome, ec);
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    state.counters["first_frame_ms"] = times[times.size() / 2];
    state.SetLabel("median of the launches; a fresh data folder each");
}
BENCHMARK(BM_ProcessStartToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(7);

}  // namespace
