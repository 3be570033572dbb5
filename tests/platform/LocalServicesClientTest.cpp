/*
 * Tests two clients for sign-in, scores and achievements: one that keeps its records in a single
 * file, and one that answers as the test tells it to. In both, a request only queues its answer,
 * and a later Update delivers it through the callback, so the helpers pair a request with an
 * Update. The file tests give each client a folder of its own test and a date they can change.
 * They cover what is kept and in which order, being signed out, damaged files and saves that fail.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "platform/services/LocalServicesClient.h"
#include "platform/services/SimulatedServicesClient.h"

namespace fs = std::filesystem;
using platform::services::LocalServicesClient;
using platform::services::ScoreEntry;
using platform::services::SignInResult;
using platform::services::SimulatedServicesClient;
using platform::services::UnlockedAchievement;

namespace {

class LocalServices : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders. SetUp still clears the folder first, in case a run that broke off left
        // files there.
        dir = fs::temp_directory_path() /
              ("vesper-services-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::unique_ptr<LocalServicesClient> Client() {
        // The client asks for the date through the fixture, so changing `today` also reaches
        // clients that already exist. They must not outlive the fixture.
        auto c = std::make_unique<LocalServicesClient>(dir.string(), [this] { return today; });
        c->SetDebugLog(true);
        return c;
    }
    // The assertion returns only from this helper: a failed sign-in marks the test as failed, but
    // the test goes on.
    static void SignIn(LocalServicesClient& c) {
        bool answered = false;
        c.SignIn(true, [&](const SignInResult& r) { answered = r.success; });
        c.Update();
        ASSERT_TRUE(answered);
    }
    // Submits and returns the answer, delivered by the next Update.
    static bool Submit(LocalServicesClient& c, std::int64_t score, const std::string& seed) {
        // -1 stands for no answer yet, which a bool could not tell from a refusal. The callback
        // turns it into 0 or 1.
        int answer = -1;
        c.SubmitScore("runs", score, seed, [&](bool ok) { answer = ok; });
        EXPECT_EQ(answer, -1) << "no answer from inside the request";
        c.Update();
        EXPECT_NE(answer, -1);
        return answer == 1;
    }
    // False means refused or not answered by the first Update; this helper does not tell the two
    // apart.
    static bool Report(LocalServicesClient& c, const std::string& id) {
        int answer = -1;
        c.ReportProgress(id, 100.0, [&](bool ok) { answer = ok; });
        c.Update();
        return answer == 1;
    }
    std::string FileText() const {
        std::ifstream in(dir / LocalServicesClient::FILE_NAME);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
    std::string today = "2026-12-24";
};

TEST_F(LocalServices, KeepsTheBestRunsWithDateAndSeedAcrossLaunches) {
    auto c = Client();
    SignIn(*c);
    EXPECT_TRUE(Submit(*c, 125, "abc"));
    today = "2026-12-25";
    EXPECT_TRUE(Submit(*c, 700, "dusk"));
    EXPECT_TRUE(Submit(*c, 125, "later"));  // a tie keeps the earlier run first
    // The highest score comes first, and the two runs of 125 keep the order they came in. Sorting
    // ties by date or seed could pass for one of them by luck; here the order of arrival decides.
    std::vector<ScoreEntry> expected = {
        {700, "dusk", "2026-12-25"}, {125, "abc", "2026-12-24"}, {125, "later", "2026-12-25"}};
    EXPECT_EQ(c->Scores("runs"), expected);

    auto again = Client();
    // A second client on the same folder has only the file to read from. It shows the scores
    // before anyone signs in, so reading does not need a sign-in.
    EXPECT_EQ(again->Scores("runs"), expected) << FileText();
    int files = 0;
    for (auto& e : fs::directory_iterator(dir)) files += e.is_regular_file();
    EXPECT_EQ(files, 1) << "one file, no temporaries left";

    // Only the best ten stay; a run below them is accepted and not kept.
    SignIn(*again);
    // Ten scores from 1000 to 1009 push out the three earlier runs. The 3 then falls below all
    // ten: it is answered with success, but the lowest kept score stays 1000.
    for (int s = 1000; s < 1010; ++s) EXPECT_TRUE(Submit(*again, s, "x"));
    EXPECT_TRUE(Submit(*again, 3, "low"));
    auto kept = again->Scores("runs");
    ASSERT_EQ(kept.size(), LocalServicesClient::KEPT_SCORES);
    EXPECT_EQ(kept.front().score, 1009);
    EXPECT_EQ(kept.back().score, 1000);
}

TEST_F(LocalServices, AchievementsUnlockOnceAtFullProgress) {
    auto c = Client();
    SignIn(*c);
    EXPECT_TRUE(Report(*c, "escape"));
    today = "2027-01-02";
    EXPECT_TRUE(Report(*c, "escape")) << "an unlocked achievement reported again is fine";
    int answer = -1;
    // Half progress is a valid report and is answered with success; it just leaves no achievement
    // behind.
    c->ReportProgress("the_hole", 50.0, [&](bool ok) { answer = ok; });
    c->Update();
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(c->Unlocked(), (std::vector<UnlockedAchievement>{{"escape", "2026-12-24"}}))
        << "the first date stays; half progress unlocks nothing";
    EXPECT_FALSE(Report(*c, "")) << "an achievement needs an id";
}

TEST_F(LocalServices, SignsInOnTheFirstRequestAndRefusesReportsWhileSignedOut) {
    auto c = Client();
    EXPECT_FALSE(c->IsSignedIn());
    EXPECT_FALSE(Report(*c, "escape"));
    EXPECT_FALSE(Submit(*c, 10, "s"));
    SignIn(*c);
    EXPECT_TRUE(c->IsSignedIn());
    c->SignOut();
    EXPECT_FALSE(Submit(*c, 10, "s"));
    // The refused reports left nothing behind, neither those before the sign-in nor the one after
    // signing out.
    EXPECT_TRUE(c->Scores("runs").empty());
    EXPECT_TRUE(c->Unlocked().empty());
}

TEST_F(LocalServices, AnswersGivenWhileAnswersAreDeliveredWaitForTheNextFrame) {
    auto c = Client();
    SignIn(*c);
    bool second = false;
    // The second request is made from inside the first one's callback, while Update is handing out
    // answers. It has to wait for the next Update, so a callback that keeps asking can't hold one
    // frame forever.
    c->SubmitScore("runs", 5, "",
                   [&](bool) { c->ReportProgress("escape", 100, [&](bool ok) { second = ok; }); });
    c->Update();
    EXPECT_FALSE(second);
    c->Update();
    EXPECT_TRUE(second);
}

TEST_F(LocalServices, DamagedFileIsLoggedKeptAsideAndTheClientStartsEmpty) {
    struct Case {
        const char* bytes;
        const char* problem;
    };
    // The cases go from text that can't be parsed to valid JSON with a wrong shape or value. One
    // bad entry is enough to set the whole file aside.
    for (const Case& c :
         {Case{"{oops", "damaged"}, Case{"[]", "not an object"},
          Case{R"({"leaderboards": {"runs": [{"score": -4, "date": "2026-01-01"}]}})",
               "non-negative score"},
          Case{R"({"leaderboards": {"runs": [{"score": 4.5, "date": "2026-01-01"}]}})", "whole"},
          Case{R"({"leaderboards": {"runs": [{"score": 4}]}})", "no date"},
          Case{R"({"achievements": {"escape": "yesterday"}})", "is not a date"},
          Case{R"({"achievements": []})", "achievements: not an object"}}) {
        // Clears what the last case left, its fresh file and its damaged one, so that the count of
        // files set aside starts from zero.
        for (auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
        // The stream is a temporary that closes at the end of the statement, so the bytes are on
        // the disk before the client opens the file.
        std::ofstream(dir / LocalServicesClient::FILE_NAME) << c.bytes;
        engine::LogCapture log;
        auto client = Client();
        EXPECT_TRUE(client->Scores("runs").empty()) << c.bytes;
        EXPECT_TRUE(client->Unlocked().empty()) << c.bytes;
        EXPECT_TRUE(log.Contains("is damaged")) << c.bytes;
        EXPECT_TRUE(log.Contains(c.problem)) << c.bytes;
        EXPECT_FALSE(fs::exists(dir / LocalServicesClient::FILE_NAME)) << "set aside";
        int aside = 0;
        for (auto& e : fs::directory_iterator(dir))
            aside += e.path().filename().string().find(".damaged-") != std::string::npos;
        EXPECT_EQ(aside, 1) << c.bytes;
        // The next save starts a fresh file; the damaged bytes stay aside.
        SignIn(*client);
        EXPECT_TRUE(Submit(*client, 42, "fresh"));
        // Another client reads the fresh file and finds just the one new score, so the save did
        // not bring back anything from the damaged file.
        EXPECT_EQ(Client()->Scores("runs").size(), 1u);
    }
}

TEST_F(LocalServices, AFailedSaveIsReportedAsAFailureAndNothingChanges) {
    auto c = Client();
    SignIn(*c);
    ASSERT_TRUE(Submit(*c, 100, "kept"));
    // Something that is not a file now stands where the records go, so no write can land.
    fs::remove(dir / LocalServicesClient::FILE_NAME);
    // The folder holds another folder, so it is not empty and can't simply be replaced by a file
    // of the same name.
    fs::create_directories(dir / LocalServicesClient::FILE_NAME / "in-the-way");
    engine::LogCapture log;
    EXPECT_FALSE(Submit(*c, 200, "lost"));
    EXPECT_FALSE(Report(*c, "escape"));
    EXPECT_TRUE(log.Contains("not saved"));
    // The 200 would have come first in the list. That it is missing shows that a failed save also
    // leaves the records in memory as they were.
    EXPECT_EQ(c->Scores("runs"), (std::vector<ScoreEntry>{{100, "kept", "2026-12-24"}}))
        << "what is shown is what is on the disk";
    EXPECT_TRUE(c->Unlocked().empty());
}

TEST(LocalServicesMemory, WithoutAFolderNothingTouchesTheDisk) {
    LocalServicesClient c("", [] { return std::string("2026-12-24"); });
    EXPECT_EQ(c.Path(), "");
    bool ok = false;
    c.SignIn(false, [](const SignInResult&) {});
    // Submitted before Update has delivered the sign-in's answer, and still accepted.
    c.SubmitScore("runs", 9, "s", [&](bool a) { ok = a; });
    c.Update();
    EXPECT_TRUE(ok);
    EXPECT_EQ(c.Scores("runs").size(), 1u);
}

TEST(SimulatedServices, AnswersAsToldAndRecordsEveryRequest) {
    SimulatedServicesClient c;
    c.signInAnswer = SimulatedServicesClient::SignInAnswer::Failure;
    c.failureStatus = "NetworkError";
    // Only the sign-in is delayed. The first Update answers the score and the achievement,
    // although both were asked for later, and the sign-in follows within the next two.
    c.signInDelayFrames = 2;
    c.scoreAnswer = false;
    std::vector<std::string> answers;
    c.SignIn(true, [&](const SignInResult& r) { answers.push_back("signin " + r.status); });
    c.SubmitScore("runs", 7, "seed",
                  [&](bool ok) { answers.push_back(ok ? "score T" : "score F"); });
    c.ReportProgress("escape", 100, [&](bool ok) { answers.push_back(ok ? "ach T" : "ach F"); });
    c.Update();
    EXPECT_EQ(answers, (std::vector<std::string>{"score F", "ach T"}));
    c.Update();
    c.Update();
    EXPECT_EQ(answers.back(), "signin NetworkError");
    EXPECT_FALSE(c.IsSignedIn());

    // A held sign-in is not answered by any number of Updates; it stays pending until the test
    // answers it by hand.
    c.signInAnswer = SimulatedServicesClient::SignInAnswer::Held;
    c.SignIn(false, [&](const SignInResult& r) { answers.push_back("signin " + r.status); });
    for (int i = 0; i < 10; ++i) c.Update();
    EXPECT_TRUE(c.HasPendingSignIn());
    EXPECT_TRUE(c.AnswerSignIn({true, "Success"}));
    EXPECT_TRUE(c.IsSignedIn());
    // The pending request was used up by the first answer, so a second one finds nothing to answer
    // and returns false.
    EXPECT_FALSE(c.AnswerSignIn({true, "Success"}));
    c.ShowLeaderboard("runs");
    c.ShowAchievements();
    c.SignOut();
    // Requests are listed in the order they were made, not answered, and refused ones are listed
    // too. Only the first sign-in asked for a prompt, which is why the second entry reads plain
    // SignIn.
    EXPECT_EQ(c.requests,
              (std::vector<std::string>{"SignIn prompt", "SubmitScore runs 7 seed",
                                        "ReportProgress escape 100", "SignIn",
                                        "ShowLeaderboard runs", "ShowAchievements", "SignOut"}));
    EXPECT_EQ(c.Reports(),
              (std::vector<std::string>{"SubmitScore runs 7 seed", "ReportProgress escape 100"}));
}

}  // namespace
