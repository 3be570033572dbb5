/*
 * Tests how settings are loaded from and saved to settings.json, and the atomic file writer, on
 * real files in a folder made anew for each test. A test puts bytes in place, loads them through a
 * new Settings and compares the values, the captured log and what is left in the folder. Together
 * they hold that a bad file or value falls back to defaults with a message, and that a failed
 * write leaves the old content in place.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "platform/AtomicFile.h"
#include "platform/Settings.h"

namespace fs = std::filesystem;

namespace {

class SettingsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("vesper-settings-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(SettingsFiles, SavedValuesComeBackAndNoTemporaryIsLeft) {
    platform::Settings s(dir.string());
    s.Load();
    // A missing file is an ordinary first start and gives the defaults.
    EXPECT_EQ(s.Values(), platform::SettingsValues{});
    platform::SettingsValues v;
    v.windowWidth = 1600;
    v.fullscreen = true;
    v.musicVolume = 0.25f;
    // Set writes the file itself; there is no separate save to call.
    ASSERT_TRUE(s.Set(v));
    platform::Settings again(dir.string());
    again.Load();
    EXPECT_EQ(again.Values(), v);
    int files = 0;
    for (auto& e : fs::directory_iterator(dir)) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1) << "only settings.json stays";
}

TEST_F(SettingsFiles, DamagedFileIsReportedKeptAsideAndDefaultsUsed) {
    struct Case {
        const char* bytes;
        const char* problem;
    };
    // One text does not parse at all; the other is valid JSON of the wrong shape, which a check
    // for parse errors alone would let through.
    for (const Case& c : {Case{"{not json", "not JSON"}, Case{"[1,2]", "not an object"}}) {
        std::ofstream(dir / "settings.json") << c.bytes;
        engine::LogCapture log;
        platform::Settings s(dir.string());
        s.Load();
        EXPECT_EQ(s.Values(), platform::SettingsValues{}) << c.bytes;
        EXPECT_TRUE(log.Contains(c.problem)) << c.bytes;
        EXPECT_FALSE(fs::exists(dir / "settings.json"));
        bool keptAside = false;
        // rfind with position 0 matches only at the start of the name, so this is a prefix test.
        for (auto& e : fs::directory_iterator(dir))
            keptAside |= e.path().filename().string().rfind("settings.json.damaged-", 0) == 0;
        EXPECT_TRUE(keptAside);
        // Without this, the file kept aside by the first case would satisfy the check in the
        // second.
        for (auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
    }
}

TEST_F(SettingsFiles, ABadValueResetsOnlyThatValue) {
    struct Case {
        const char* bytes;
        const char* problem;
        platform::SettingsValues want;
    };
    // The expected values are the defaults plus the good entries of each text, so a bad entry that
    // leaked through would break the comparison.
    platform::SettingsValues loudWindow;
    loudWindow.windowWidth = 1600;
    platform::SettingsValues fullscreenQuiet;
    fullscreenQuiet.fullscreen = true;
    fullscreenQuiet.effectsVolume = 0.5f;
    // Covers a number out of range, a wrong type and a huge size. In the second text the bad entry
    // comes before the good one, so loading has to go on after it.
    for (const Case& c : {
             Case{R"({"windowWidth": 1600, "musicVolume": 7})", "musicVolume: 7", loudWindow},
             Case{R"({"fullscreen": "yes", "windowWidth": 1600})", "fullscreen", loudWindow},
             Case{R"({"fullscreen": true, "effectsVolume": 0.5, "windowHeight": 1e9})",
                  "windowHeight", fullscreenQuiet},
         }) {
        std::ofstream(dir / "settings.json") << c.bytes;
        engine::LogCapture log;
        platform::Settings s(dir.string());
        s.Load();
        EXPECT_EQ(s.Values(), c.want) << c.bytes;
        EXPECT_TRUE(log.Contains(c.problem)) << c.bytes;
        EXPECT_TRUE(log.Contains("back to its default")) << c.bytes;
    }
}

TEST_F(SettingsFiles, AFileThatCannotBeReadIsLeftAlone) {
    // A folder where the file should be: it exists, and reading it fails, even for root.
    fs::create_directories(dir / "settings.json" / "inside");
    engine::LogCapture log;
    platform::Settings s(dir.string());
    s.Load();
    EXPECT_EQ(s.Values(), platform::SettingsValues{});
    EXPECT_TRUE(log.Contains("cannot read")) << (log.Lines().empty() ? "" : log.Lines()[0]);
    platform::SettingsValues v;
    v.windowWidth = 1600;
    // A file cannot be renamed over a folder, so the save fails, yet the new values stay in
    // memory.
    EXPECT_FALSE(s.Set(v));
    EXPECT_EQ(s.Values(), v) << "the launch still uses what the player chose";
    EXPECT_TRUE(fs::is_directory(dir / "settings.json"));
    // The folder has content, so a loader that cleared the path to make room would be noticed
    // here.
    EXPECT_TRUE(fs::exists(dir / "settings.json" / "inside"));
}

TEST_F(SettingsFiles, WritesCutShortByAKillAreClearedAtTheNextStart) {
    std::ofstream(dir / "settings.json") << R"({"windowWidth": 1600})";
    // pid_max is at most 4194304, so this process cannot exist; our own write may be running.
    std::ofstream(dir / "settings.json.tmp-4194305") << "{half";
    // This process is running, so its temporary could belong to a write in progress and must stay.
    // That also makes the logged count 1 and not 2.
    const std::string own = "settings.json.tmp-" + std::to_string(::getpid());
    std::ofstream(dir / own) << "{mine";
    engine::LogCapture log;
    platform::Settings s(dir.string());
    s.Load();
    EXPECT_EQ(s.Values().windowWidth, 1600);
    EXPECT_FALSE(fs::exists(dir / "settings.json.tmp-4194305"));
    EXPECT_TRUE(fs::exists(dir / own));
    EXPECT_TRUE(log.Contains("removed 1 unfinished write"));
}

TEST_F(SettingsFiles, AFailedWriteKeepsTheOldFile) {
    std::string path = (dir / "record").string();
    ASSERT_TRUE(platform::WriteFileAtomically(path, "old"));
    std::string error;
    // The parent folder does not exist and the writer does not make it, so it fails before any
    // content is written.
    EXPECT_FALSE(
        platform::WriteFileAtomically((dir / "missing" / "record").string(), "new", &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos);
    EXPECT_EQ(platform::ReadWholeFile(path).value_or(""), "old");
    ASSERT_TRUE(platform::WriteFileAtomically(path, "new"));
    EXPECT_EQ(platform::ReadWholeFile(path).value_or(""), "new");
    // A missing file gives no value at all, which lets callers tell it from an empty one.
    EXPECT_FALSE(platform::ReadWholeFile((dir / "nothing").string()).has_value());
}

TEST_F(SettingsFiles, AWritePastTheFileSizeLimitFailsAndKeepsTheOldFile) {
    const std::string path = (dir / "record").string();
    ASSERT_TRUE(platform::WriteFileAtomically(path, "old"));
    // The limit is set in a child because it holds for the whole process, and a lowered hard limit
    // cannot be raised again without privilege.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Going past the limit raises SIGXFSZ, which ends the process by default. With the signal
        // ignored, the write returns an error that can be reported.
        platform::IgnoreFileSizeLimitSignal();
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        // 100000 bytes cannot fit under the limit of 4096. The exit code carries the result: 0 for
        // the expected write error, 1 if the write claimed success, 2 for some other error.
        bool wrote = platform::WriteFileAtomically(path, std::string(100000, 'x'), &error);
        ::_exit(wrote ? 1 : (error.find("cannot write") != std::string::npos ? 0 : 2));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The partial content never took the place of the record.
    EXPECT_EQ(platform::ReadWholeFile(path).value_or(""), "old");
}

}  // namespace
