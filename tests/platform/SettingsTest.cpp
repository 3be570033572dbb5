#include <gtest/gtest.h>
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
    EXPECT_EQ(s.Values(), platform::SettingsValues{});
    platform::SettingsValues v;
    v.windowWidth = 1600;
    v.fullscreen = true;
    v.musicVolume = 0.25f;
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
    for (const Case& c : {Case{"{not json", "damaged"}, Case{"[1,2]", "not an object"},
                          Case{R"({"musicVolume": 7})", "musicVolume: 7 is out of range"},
                          Case{R"({"fullscreen": "yes"})", "fullscreen"}}) {
        std::ofstream(dir / "settings.json") << c.bytes;
        engine::LogCapture log;
        platform::Settings s(dir.string());
        s.Load();
        EXPECT_EQ(s.Values(), platform::SettingsValues{}) << c.bytes;
        EXPECT_TRUE(log.Contains(c.problem)) << c.bytes;
        EXPECT_FALSE(fs::exists(dir / "settings.json"));
        bool keptAside = false;
        for (auto& e : fs::directory_iterator(dir))
            keptAside |= e.path().filename().string().rfind("settings.json.damaged-", 0) == 0;
        EXPECT_TRUE(keptAside);
        for (auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
    }
}

TEST_F(SettingsFiles, AFailedWriteKeepsTheOldFile) {
    std::string path = (dir / "record").string();
    ASSERT_TRUE(platform::WriteFileAtomically(path, "old"));
    std::string error;
    EXPECT_FALSE(
        platform::WriteFileAtomically((dir / "missing" / "record").string(), "new", &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos);
    EXPECT_EQ(platform::ReadWholeFile(path).value_or(""), "old");
    ASSERT_TRUE(platform::WriteFileAtomically(path, "new"));
    EXPECT_EQ(platform::ReadWholeFile(path).value_or(""), "new");
    EXPECT_FALSE(platform::ReadWholeFile((dir / "nothing").string()).has_value());
}

}  // namespace
