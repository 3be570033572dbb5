// The real game as a process: killed at random moments while it writes the settings and the
// records it must never lose, and quit cleanly under the leak check of the sanitizer build.
// The game runs on SDL's dummy video driver and OpenAL's null device unless a display is named,
// so these need no window system.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/SaveLoop.h"
#include "engine/DataError.h"
#include "platform/PrefStore.h"
#include "platform/Settings.h"
#include "support/GameAssets.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The game's own binary, beside the tests in the build.
const char* GameBinary() {
    return VESPER_GAME_BINARY;
}

// A launched game: its stdout read line by line.
class GameProcess {
public:
    GameProcess(const std::vector<std::string>& args, const std::vector<std::string>& env,
                const std::string& stderrFile) {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> all = {GameBinary()};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        // The test's own environment, less what the game must not inherit, plus `env`.
        std::vector<std::string> vars;
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            bool overridden = false;
            for (const std::string& o : env)
                if (v.substr(0, v.find('=') + 1) == o.substr(0, o.find('=') + 1)) overridden = true;
            if (!overridden) vars.push_back(v);
        }
        vars.insert(vars.end(), env.begin(), env.end());
        std::vector<char*> envp;
        for (std::string& v : vars) envp.push_back(v.data());
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, GameBinary(), &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out_ = fds[0];
    }
    ~GameProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            Wait();
        }
        if (out_ >= 0) close(out_);
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool Started() const { return pid_ > 0; }

    // Reads what is there until `until`; each whole line goes to `line`. False at end of file.
    template <class F>
    bool ReadUntil(Clock::time_point until, F&& line) {
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
            pollfd p{out_, POLLIN, 0};
            const int ready = poll(&p, 1, static_cast<int>(std::max<long long>(0, left.count())));
            if (ready <= 0) return true;
            char buffer[4096];
            const ssize_t n = read(out_, buffer, sizeof buffer);
            if (n <= 0) return false;
            pending_.append(buffer, static_cast<std::size_t>(n));
            for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
                line(pending_.substr(0, end));
                pending_.erase(0, end + 1);
            }
            if (Clock::now() >= until) return true;
        }
    }

    void Signal(int signal) const { kill(pid_, signal); }
    // The exit status as waitpid gives it.
    int Wait() {
        int status = 0;
        if (pid_ > 0) waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string pending_;
};

std::vector<std::string> HeadlessGameEnv(const std::string& dataHome) {
    return {"XDG_DATA_HOME=" + dataHome, "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
            "ALSOFT_DRIVERS=null"};
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What one folder's kills found wrong, if anything.
struct KillRound {
    std::string folder;
    std::string password;
    std::uint32_t seed;
    int kills;
    std::vector<std::string> faults;
    int killsWhileWriting = 0;

    void Run() {
        std::mt19937 rng(seed);
        std::uint64_t lastSettings = 0, lastRecords = 0;  // the last writes said complete
        const std::string gameFolder = folder + "/Vesperholt/Vesperholt";
        for (int kill = 0; kill < kills && faults.size() < 5; ++kill) {
            GameProcess game({"--save-loop", "--windowed"}, HeadlessGameEnv(folder),
                             folder + "/stderr.txt");
            if (!game.Started()) {
                faults.push_back("the game did not start");
                return;
            }
            auto heard = [&](const std::string& line) {
                unsigned long long n = 0;
                if (std::sscanf(line.c_str(), "settings %llu", &n) == 1)
                    lastSettings = std::max<std::uint64_t>(lastSettings, n);
                if (std::sscanf(line.c_str(), "records %llu", &n) == 1)
                    lastRecords = std::max<std::uint64_t>(lastRecords, n);
            };
            // A quarter of the kills land anywhere in the start-up, the rest while it writes.
            const auto start = Clock::now();
            std::string when;
            if (std::uniform_int_distribution<int>(0, 3)(rng) == 0) {
                const int ms = std::uniform_int_distribution<int>(0, 1500)(rng);
                game.ReadUntil(start + std::chrono::milliseconds(ms), heard);
                when = std::to_string(ms) + " ms after the launch";
            } else {
                const std::uint64_t before = lastRecords;
                bool open = true;
                while (open && lastRecords == before &&
                       Clock::now() < start + std::chrono::seconds(60))
                    open = game.ReadUntil(Clock::now() + std::chrono::milliseconds(20), heard);
                if (lastRecords == before) {
                    faults.push_back("kill " + std::to_string(kill) +
                                     ": the game wrote no record within a minute: " +
                                     ReadText(folder + "/stderr.txt"));
                    return;
                }
                const int ms = std::uniform_int_distribution<int>(0, 400)(rng);
                game.ReadUntil(Clock::now() + std::chrono::milliseconds(ms), heard);
                when = std::to_string(ms) + " ms into its writes";
                ++killsWhileWriting;
            }
            game.Signal(SIGKILL);
            // Whatever it said before it died was said of a completed write.
            while (game.ReadUntil(Clock::now() + std::chrono::seconds(5), heard)) {
            }
            game.Wait();
            Check("kill " + std::to_string(kill) + " (" + when + ")", gameFolder, lastSettings,
                  lastRecords);
        }
    }

    void Check(const std::string& which, const std::string& gameFolder, std::uint64_t settings,
               std::uint64_t records) {
        platform::Settings saved(gameFolder);
        saved.Load();
        const platform::SettingsValues v = saved.Values();
        auto holds = [&](std::uint64_t n) {
            if (n == 0) return v == platform::SettingsValues{};
            const platform::SettingsValues want = app::SaveLoopSettings({}, n);
            return std::fabs(v.musicVolume - want.musicVolume) < 1e-4f &&
                   std::fabs(v.effectsVolume - want.effectsVolume) < 1e-4f;
        };
        if (!holds(settings) && !holds(settings + 1))
            faults.push_back(which + ": settings.json holds neither write " +
                             std::to_string(settings) +
                             " nor the next: " + ReadText(gameFolder + "/settings.json"));
        platform::PrefStore store(gameFolder);
        const std::string value = store.Get("Hiscore1", password);
        double n = 0;
        const bool read = platform::ParseNumber(value, n);
        const bool ok =
            (records == 0 && value.empty()) ||
            (read && (n == static_cast<double>(records) || n == static_cast<double>(records + 1)));
        if (!ok)
            faults.push_back(which + ": the store holds \"" + value + "\", not write " +
                             std::to_string(records) + " or the next");
        int temporaries = 0;
        std::error_code missing;  // a kill before the game made its folder
        for (const auto& entry : fs::directory_iterator(gameFolder, missing)) {
            const std::string name = entry.path().filename().string();
            if (name.find(".damaged") != std::string::npos)
                faults.push_back(which + ": a file was set aside as damaged: " + name);
            if (name.find(".tmp-") != std::string::npos) ++temporaries;
        }
        // Each start clears what the killed ones left; only the last one's may be there.
        if (temporaries > 2)
            faults.push_back(which + ": " + std::to_string(temporaries) +
                             " temporary files pile up");
    }
};

TEST(SlowKilledGame, LosesNothingItHadSavedAcrossTwoHundredKills) {
    const std::string password = app::RecordPassword(testing_support::GameAssets());
    ASSERT_FALSE(password.empty()) << "the controller's template names the store's password";
    // Four folders killed side by side: 4 x 50 kills.
    constexpr int ROUNDS = 4, KILLS_EACH = 50;
    const fs::path base = fs::temp_directory_path() /
                          ("vesperholt-kill-" + std::to_string(static_cast<long long>(getpid())));
    std::vector<KillRound> rounds;
    for (int i = 0; i < ROUNDS; ++i) {
        const fs::path folder = base / std::to_string(i);
        fs::create_directories(folder);
        rounds.push_back(KillRound{
            folder.string(), password, 1234u + static_cast<std::uint32_t>(i), KILLS_EACH, {}});
    }
    std::vector<std::thread> threads;
    for (KillRound& r : rounds) threads.emplace_back([&r] { r.Run(); });
    for (std::thread& t : threads) t.join();
    int whileWriting = 0;
    for (const KillRound& r : rounds) {
        for (const std::string& f : r.faults) ADD_FAILURE() << r.folder << ": " << f;
        whileWriting += r.killsWhileWriting;
    }
    EXPECT_GE(whileWriting, ROUNDS * KILLS_EACH / 2) << "most kills land among the writes";
    std::error_code ignored;
    fs::remove_all(base, ignored);
}

TEST(GameExit, QuitsCleanWithNothingLeftForTheLeakCheck) {
    const fs::path folder = fs::temp_directory_path() /
                            ("vesperholt-exit-" + std::to_string(static_cast<long long>(getpid())));
    fs::create_directories(folder);
    // With a display the game opens a real X window: the system libraries SDL unloads at its
    // end are the ones whose leaks used to bury any of the game's.
    std::vector<std::string> env = HeadlessGameEnv(folder.string());
    const char* display = std::getenv("DISPLAY");
    if (display && *display) env[1] = "SDL_VIDEODRIVER=x11";
    env.push_back("ASAN_OPTIONS=detect_leaks=1");
    env.push_back("LSAN_OPTIONS=");  // the game's built-in suppressions only
    const std::string errors = (folder / "stderr.txt").string();
    int status = 0;
    {
        GameProcess game({"--save-loop", "--windowed"}, env, errors);
        ASSERT_TRUE(game.Started());
        // Once it has written, it has been through its whole start.
        bool wrote = false;
        const auto until = Clock::now() + std::chrono::seconds(60);
        while (!wrote && Clock::now() < until &&
               game.ReadUntil(Clock::now() + std::chrono::milliseconds(50),
                              [&](const std::string& line) {
                                  wrote = wrote || line.rfind("records", 0) == 0;
                              })) {
        }
        ASSERT_TRUE(wrote) << ReadText(errors);
        // SDL turns a SIGTERM into the window's quit: the game leaves as by its close button.
        game.Signal(SIGTERM);
        while (game.ReadUntil(Clock::now() + std::chrono::seconds(10), [](const std::string&) {})) {
        }
        status = game.Wait();
    }
    const std::string said = ReadText(errors);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
    EXPECT_EQ(said.find("LeakSanitizer"), std::string::npos) << said;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

// A windowed play asked for its trace writes the events `vesperholt run` prints, a line each as
// they come, and its log still reaches the log file; a trace it cannot write stops it at once.
TEST(GameTrace, AWindowedPlayWritesItsTraceAndItsLogAsBefore) {
    const fs::path folder =
        fs::temp_directory_path() /
        ("vesperholt-trace-" + std::to_string(static_cast<long long>(getpid())));
    fs::create_directories(folder);
    const std::string trace = (folder / "trace.jsonl").string();
    const std::string errors = (folder / "stderr.txt").string();
    {
        GameProcess game({"--windowed", "--trace", trace}, HeadlessGameEnv(folder.string()),
                         errors);
        ASSERT_TRUE(game.Started());
        // The start screen's loading line is written while the game runs.
        const auto until = Clock::now() + std::chrono::seconds(60);
        while (Clock::now() < until && ReadText(trace).find("\"Loading") == std::string::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        game.Signal(SIGTERM);
        const int status = game.Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadText(errors);
    }
    std::ifstream in(trace);
    std::vector<engine::Json> events;
    for (std::string line; std::getline(in, line);) {
        ASSERT_NO_THROW(events.push_back(engine::Json::parse(line))) << line;
        ASSERT_TRUE(events.back().is_object()) << line;
        EXPECT_EQ(line.rfind("{\"t\":", 0), 0u) << "stamped first: " << line;
        EXPECT_TRUE(events.back().contains("frame") && events.back().contains("event")) << line;
    }
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front()["event"], "scene") << "the first scene's load comes first";
    bool loading = false, played = false;
    for (const engine::Json& e : events) {
        loading = loading || (e["event"] == "text" && e.value("object", "") == "Loading");
        played = played || (e["event"] == "log" && e.value("line", "") == "Playing start");
    }
    EXPECT_TRUE(loading);
    EXPECT_TRUE(played);
    EXPECT_NE(ReadText((folder / "Vesperholt" / "Vesperholt" / "vesperholt.log").string())
                  .find("Playing start"),
              std::string::npos)
        << "the log file keeps its lines";

    GameProcess refused({"--windowed", "--trace", (folder / "no-such-folder" / "t").string()},
                        HeadlessGameEnv(folder.string()), errors);
    ASSERT_TRUE(refused.Started());
    const int status = refused.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    EXPECT_NE(ReadText(errors).find("cannot write the trace to"), std::string::npos)
        << ReadText(errors);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

}  // namespace
