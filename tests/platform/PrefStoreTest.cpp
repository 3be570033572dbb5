/*
 * Tests the sealed preference store on real files in a temporary folder: what survives a relaunch,
 * how damage is handled and what a killed writer leaves behind. The fixture gives each test its
 * own folder, and a new store opened on that folder plays the part of a restart. Values reach the
 * disk only through Save, so tests set, save, drop the store and open another, then look at the
 * raw bytes, the names in the folder and the captured log. The last two tests cover number and
 * date text; they change the process-wide locale and TZ, and put them back at the end.
 */
#include "platform/PrefStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <regex>
#include <thread>

#include "engine/Log.h"
#include "platform/AtomicFile.h"

namespace fs = std::filesystem;
using platform::KeyLimits;
using platform::PrefStore;

namespace {

constexpr const char* PASSWORD = "Tr4ce#Ok";

class PrefFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart, and the test name keeps the tests of one run
        // apart.
        dir = fs::temp_directory_path() /
              ("vesper-prefs-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A crashed run with the same process id may have left files here, and a leftover save
        // would be opened as if the test had made it.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A store as a new launch of the game opens it.
    std::unique_ptr<PrefStore> Launch() {
        // The minimum limits keep key derivation cheap, since these tests open a great many
        // stores.
        return std::make_unique<PrefStore>(dir.string(), KeyLimits::Minimum());
    }
    std::string File() const { return (dir / PrefStore::FILE_NAME).string(); }
    // Names of the files moved aside, backups included. They are sorted because a directory is
    // listed in no set order.
    std::vector<std::string> SetAside() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir)) {
            std::string name = e.path().filename().string();
            if (name.find(".damaged-") != std::string::npos) out.push_back(name);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // A missing file reads as an empty string, so a test that needs the file to be there has to
    // check that separately.
    static std::string Read(const std::string& path) {
        return platform::ReadWholeFile(path).value_or("");
    }
    // Overwrites in place, without the atomic writer. The stream is a temporary, so it is flushed
    // and closed by the end of the statement and the next line can already read the bytes.
    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    fs::path dir;
};

TEST_F(PrefFiles, ValuesLastAcrossARestartOnlyOnceSaved) {
    {
        auto store = Launch();
        EXPECT_EQ(store->Get("Hiscore1", PASSWORD), "") << "a missing key holds nothing";
        store->Set("Hiscore1", "42.5", PASSWORD);
        // UTF-8, quotes and a newline together: a slip in escaping or encoding would change this
        // value on its way through the file.
        store->Set("Hiscore1_seed", "l\xC3\xA4mp, \"quoted\"\n", PASSWORD);
        ASSERT_TRUE(store->Save());
        // Set after the last save and dropped with the store, which shows that closing a store
        // does not save it.
        store->Set("Hiscore2", "not saved", PASSWORD);
    }
    auto again = Launch();
    EXPECT_EQ(again->Get("Hiscore1", PASSWORD), "42.5");
    EXPECT_EQ(again->Get("Hiscore1_seed", PASSWORD), "l\xC3\xA4mp, \"quoted\"\n");
    EXPECT_EQ(again->Get("Hiscore2", PASSWORD), "");
    // Read before the second save, because it is compared later with both the new file and the
    // backup made from this one.
    const std::string sealed = Read(File());
    EXPECT_EQ(sealed.find("42.5"), std::string::npos) << "the values are not kept in the clear";
    EXPECT_EQ(sealed.find(PASSWORD), std::string::npos);

    // Each save seals afresh: the same values never give the same bytes twice.
    again->Set("Hiscore1", "42.5", PASSWORD);
    ASSERT_TRUE(again->Save());
    EXPECT_NE(Read(File()), sealed);
    EXPECT_EQ(Read(File() + ".bak"), sealed) << "the previous good save stays as the backup";
    EXPECT_TRUE(SetAside().empty());
}

// A file sealed under heavier key limits (an older build's) still opens, and the next save seals
// it under the store's own limits, so the heavy derivation is paid once and not at every launch.
TEST_F(PrefFiles, AFileOfHeavierLimitsOpensAndIsResealedUnderTheStoresOwn) {
    const KeyLimits light = KeyLimits::Minimum();
    // Both limits differ from the store's own, so the comparison below shows that each of them was
    // replaced.
    const KeyLimits heavy{light.opsLimit + 1, light.memLimit * 2};
    // Reads the key limits straight from the sealed header: two little-endian 32-bit numbers, the
    // operations at offset 6 and the memory in KiB at offset 10. Bytes 00 20 00 00 at offset 10
    // give 0x2000, that is 8192 KiB or 8388608 bytes.
    auto limitsIn = [](const std::string& sealed) {
        auto u32 = [&](std::size_t at) {
            std::uint32_t v = 0;
            // The cast through unsigned char stops bytes of 0x80 and above from being
            // sign-extended over the higher bits. at() throws on a file too short to hold the
            // header instead of reading past its end.
            for (int i = 0; i < 4; ++i)
                v |= static_cast<std::uint32_t>(static_cast<unsigned char>(sealed.at(at + i)))
                     << (8 * i);
            return v;
        };
        return std::make_pair(u32(6), std::size_t{u32(10)} * 1024);
    };
    {
        PrefStore older(dir.string(), heavy);
        older.Set("Hiscore1", "61", PASSWORD);
        ASSERT_TRUE(older.Save());
    }
    // Checked first, since the reseal would prove nothing if the file had been light from the
    // start.
    ASSERT_EQ(limitsIn(Read(File())),
              std::make_pair(std::uint32_t(heavy.opsLimit), heavy.memLimit));
    {
        auto store = Launch();
        EXPECT_EQ(store->Get("Hiscore1", PASSWORD), "61");
        // No value was set before this save, so the store has to write even when only the limits
        // differ.
        ASSERT_TRUE(store->Save());
    }
    EXPECT_EQ(limitsIn(Read(File())),
              std::make_pair(std::uint32_t(light.opsLimit), light.memLimit));
    EXPECT_EQ(Launch()->Get("Hiscore1", PASSWORD), "61");
    EXPECT_TRUE(SetAside().empty());
}

TEST_F(PrefFiles, InMemoryStoreWritesNothing) {
    PrefStore memory{std::string()};
    memory.Set("k", "v", PASSWORD);
    // Save reports success with nothing to write, so callers need no special case for a store
    // without a folder.
    EXPECT_TRUE(memory.Save());
    EXPECT_EQ(memory.Get("k", PASSWORD), "v");
    EXPECT_EQ(memory.Get("k", "another!"), "") << "another password sees another store";
    EXPECT_TRUE(fs::is_empty(dir));
}

// Every way a file can go bad is found, logged with its path, and the file moved aside under a
// dated name; the store opens with the backup when that one verifies, else empty.
TEST_F(PrefFiles, DamagedFilesAreSetAsideAndTheBackupTakesOver) {
    // The damage function takes the good sealed bytes and returns what is put in the file. The
    // password is the one used to open it afterwards; the file itself is sealed with PASSWORD in
    // every case.
    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> damage;
        const char* password;
    };
    // Makes a damage function that flips one bit of the byte at a fixed offset. The offset is
    // captured by value because the inner lambda outlives this call.
    auto flip = [](std::size_t at) {
        return [at](const std::string& s) {
            std::string t = s;
            // Offsets past the end fall on the last byte. The input must not be empty, or size() -
            // 1 would wrap round.
            std::size_t i = std::min(at, t.size() - 1);
            t[i] = static_cast<char>(t[i] ^ 0x20);
            return t;
        };
    };
    // Offsets counted from the end depend on the sealed length, so those cases wrap flip in a
    // lambda that sees the bytes; header offsets are fixed and call it directly. With flip(6), an
    // operations limit of 1 would read as 33.
    const std::vector<Case> cases = {
        {"a value byte changed", [&](const std::string& s) { return flip(s.size() - 20)(s); },
         PASSWORD},
        {"the tag changed", [&](const std::string& s) { return flip(s.size() - 1)(s); }, PASSWORD},
        {"the salt changed", flip(20), PASSWORD},
        {"the key limits changed", flip(6), PASSWORD},
        {"the nonce changed", flip(40), PASSWORD},
        {"the magic changed", flip(0), PASSWORD},
        {"cut in half", [](const std::string& s) { return s.substr(0, s.size() / 2); }, PASSWORD},
        {"cut to the header", [](const std::string& s) { return s.substr(0, 30); }, PASSWORD},
        {"empty", [](const std::string&) { return std::string(); }, PASSWORD},
        {"one byte longer", [](const std::string& s) { return s + "x"; }, PASSWORD},
        {"plain JSON", [](const std::string&) { return std::string(R"({"Hiscore1":"9999"})"); },
         PASSWORD},
        {"a wrong password", [](const std::string& s) { return s; }, "Wr0ng!pw"},
    };
    // After the file name: an optional .bak, then .damaged- with eight digits, a hyphen and six
    // digits, and an optional number at the end.
    const std::regex dated(std::string(PrefStore::FILE_NAME) +
                           R"((\.bak)?\.damaged-\d{8}-\d{6}(-\d+)?)");
    for (const Case& c : cases) {
        for (bool withBackup : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (withBackup ? ", with a backup" : ""));
            // All the cases share one fixture, so files set aside by the case before would spoil
            // the counts below.
            fs::remove_all(dir);
            fs::create_directories(dir);
            {
                auto store = Launch();
                store->Set("Hiscore1", "10", PASSWORD);
                ASSERT_TRUE(store->Save());
                if (withBackup) {
                    // The second save turns the first into the backup: the file now holds 20 and
                    // the backup 10. Reading 10 later therefore proves that the value came from
                    // the backup.
                    store->Set("Hiscore1", "20", PASSWORD);
                    ASSERT_TRUE(store->Save());
                }
            }
            Write(File(), c.damage(Read(File())));
            // The capture starts before the store is opened so that it misses no message.
            engine::LogCapture log;
            auto store = Launch();
            // The backup is sealed with PASSWORD too, so it is no help to a caller with the wrong
            // one.
            const bool backupOpens = withBackup && std::string(c.password) == PASSWORD;
            // The constructor is given no password, so the file cannot be decrypted before this
            // Get. The log and folder checks below rely on it having run.
            EXPECT_EQ(store->Get("Hiscore1", c.password), backupOpens ? "10" : "");
            EXPECT_TRUE(log.Contains(File())) << "the log names the file";
            // A log may be passed around, so the password must not turn up in it, not even the
            // wrong one.
            for (const auto& line : log.Lines())
                EXPECT_EQ(line.find(c.password), std::string::npos);
            const auto aside = SetAside();
            ASSERT_FALSE(aside.empty());
            for (const auto& name : aside) EXPECT_TRUE(std::regex_match(name, dated)) << name;
            EXPECT_FALSE(fs::exists(File())) << "the damaged file is moved, not left in place";
            if (backupOpens) {
                EXPECT_TRUE(log.Contains("using the backup"));
            }
            // Wrong password: the backup fails too and is kept aside as well; nothing deleted.
            EXPECT_EQ(aside.size(), withBackup && !backupOpens ? 2u : 1u);

            // The game goes on: the next save works and reads back.
            store->Set("Hiscore2", "5", c.password);
            ASSERT_TRUE(store->Save());
            // Reading through a new store shows that the file was sealed again under the password
            // now in use, even where that was the wrong one for the old file.
            EXPECT_EQ(Launch()->Get("Hiscore2", c.password), "5");
        }
    }
}

TEST_F(PrefFiles, StaleTemporariesOfAKilledWriterAreSwept) {
    // A writer that has gone: a child that exited and was reaped.
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    // _exit ends the child at once. Returning would let it run the rest of the tests and delete
    // the folder its parent is using.
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    // The name ends in the writer's process id. Reaping the child first matters: until then it is
    // a zombie, and its id still counts as an existing process.
    const std::string old = File() + ".tmp-" + std::to_string(gone);
    // A writer still running: init never exits.
    const std::string live = File() + ".tmp-1";
    Write(old, "half");
    Write(live, "half");
    // Opening and reading once is enough to bring on the sweep; no save is needed.
    Launch()->Get("x", PASSWORD);
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(live)) << "a writer that may still be running keeps its file";
}

// A child saves in a loop and is killed at random moments; each time, the store opens with the
// last save the child finished (or the one it was finishing), never damaged.
TEST_F(PrefFiles, SurvivesBeingKilledMidSave) {
    // A fixed seed gives the same delays on every run, though where each kill lands still depends
    // on scheduling.
    std::mt19937 rng(20261224);
    std::uniform_int_distribution<int> delayUs(0, 30000);
    // The number found in the store after the round before, used when a child reports nothing.
    long expected = 0;
    for (int round = 0; round < 40; ++round) {
        // The child reports each finished save through this pipe. The parent has to close its copy
        // of the write end, or its reads after the kill would wait for ever instead of meeting the
        // end of the file.
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            PrefStore store(dir.string(), KeyLimits::Minimum());
            double n = 0;
            // With nothing saved yet the text is empty, parsing fails and n stays 0, so the first
            // save writes 1.
            platform::ParseNumber(store.Get("n", PASSWORD), n);
            // Bounds the child's life in case the kill never comes.
            const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            for (long i = static_cast<long>(n) + 1; std::chrono::steady_clock::now() < stop; ++i) {
                store.Set("n", std::to_string(i), PASSWORD);
                // The padding runs from 0 to 96 * 13 = 1248 bytes, so the file changes size from
                // save to save and a partly replaced file could not pass for a whole one. For i =
                // 100 it is 3 * 13 = 39 bytes.
                store.Set("pad", std::string(static_cast<std::size_t>(i % 97) * 13, 'p'), PASSWORD);
                if (!store.Save()) ::_exit(3);
                // Sent only after Save has returned. A kill between the two leaves a finished save
                // unreported, which is why the parent also accepts one more than it heard of.
                if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(4);
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        // The first read blocks until one save is finished, so the time spent opening the store
        // does not use up the random delay.
        long done = expected, got = 0;
        // Once it is saving, at a random moment of its loop.
        if (::read(fds[0], &got, sizeof got) == sizeof got) done = got;
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(child, SIGKILL);
        // Once the child is reaped, the reports still in the pipe are drained, which leaves done
        // at the last save it reported.
        int status = 0;
        ::waitpid(child, &status, 0);
        while (::read(fds[0], &got, sizeof got) == sizeof got) done = got;
        ::close(fds[0]);
        // Either the kill landed or the child ran out its five seconds. Exit codes 3 and 4 mean a
        // failed save and a failed report, and both fail the test.
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << "the child failed to save";

        engine::LogCapture log;
        auto store = Launch();
        double n = 0;
        const std::string value = store->Get("n", PASSWORD);
        if (done == 0 && value.empty()) continue;  // killed before its first save ended
        ASSERT_TRUE(platform::ParseNumber(value, n)) << "round " << round << ": '" << value << "'";
        const long found = static_cast<long>(n);
        // If 41 was the last number reported, the file may hold 41, or 42 when the kill came
        // before the report. Anything lower is a lost save.
        EXPECT_TRUE(found == done || found == done + 1)
            << "round " << round << ": last finished " << done << ", found " << found;
        EXPECT_TRUE(SetAside().empty()) << "round " << round << " found a damaged file";
        // Falling back would hide a broken main file, so a good value alone is not enough.
        EXPECT_FALSE(log.Contains("using the backup")) << "round " << round;
        expected = found;
    }
    EXPECT_GT(expected, 0) << "some saves completed";
}

TEST(PrefNumbers, RoundTripExactlyWhateverTheLanguage) {
    // A language that writes decimal commas, where the machine has one.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the text behind the pointer.
    const std::string restore = previous ? previous : "C";
    // Stops at the first locale the machine has. If it has none of them, the current one stays and
    // the test still checks the round trip.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "C.UTF-8"})
        if (std::setlocale(LC_ALL, name)) break;
    // Thirds, tiny values and floats widened to double need many digits, so a fixed short
    // precision would lose bits here.
    for (double v : {42.5, 0.1, 1.0 / 3.0, 3725.0, 1e-7, 123456.789, static_cast<double>(59.999f),
                     static_cast<double>(0.016666668f), 0.0}) {
        const std::string s = platform::FormatNumber(v);
        EXPECT_EQ(s.find(','), std::string::npos) << s;
        // A value not in the list, so a parse that reports success without storing anything is
        // caught, for 0.0 as well.
        double back = -1;
        ASSERT_TRUE(platform::ParseNumber(s, back)) << s;
        EXPECT_EQ(back, v) << s;
    }
    EXPECT_EQ(platform::FormatNumber(42.5), "42.5");
    // The whole text must be one finite number in plain form: no leading space, no trailing
    // letters, no comma, and nothing too large for a double, such as 1e999. On failure the output
    // keeps its old value.
    for (const char* bad : {"", "42,5", "abc", "1.5x", " 3", "nan", "inf", "-inf", "1e999"}) {
        double out = 7;
        EXPECT_FALSE(platform::ParseNumber(bad, out)) << bad;
        EXPECT_EQ(out, 7) << bad;
    }
    std::setlocale(LC_ALL, restore.c_str());
}

TEST(PrefDates, LocalIsoWithTheOffset) {
    const char* tz = std::getenv("TZ");
    // Copied before setenv, which may invalidate the pointer; tz itself serves afterwards only to
    // tell whether the variable was set.
    const std::string restore = tz ? tz : "";
    struct Case {
        const char* zone;
        const char* text;
    };
    // POSIX zone text counts hours west of Greenwich, so EST5 is UTC-5 and IST-5:30 is UTC+5:30.
    // Second 86400 is midnight UTC on the second day, which is 19:00 the day before in the first
    // and 05:30 in the second. These forms need no zone files on the machine.
    for (const Case& c :
         {Case{"UTC0", "1970-01-02T00:00:00+00:00"}, Case{"EST5", "1970-01-01T19:00:00-05:00"},
          Case{"IST-5:30", "1970-01-02T05:30:00+05:30"}}) {
        ::setenv("TZ", c.zone, 1);
        ::tzset();
        EXPECT_EQ(platform::LocalIsoDateTime(86400), c.text) << c.zone;
    }
    // An unset TZ is removed again, not set to empty, because the two can select different zones.
    if (tz)
        ::setenv("TZ", restore.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

}  // namespace
