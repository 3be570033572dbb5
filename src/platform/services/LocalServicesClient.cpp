/*
 * Stands in for an online games service by keeping leaderboards and achievements in memory and in
 * a local JSON file. SignIn loads the records and opens the way for reports and scores, which are
 * refused before it. A change is made on a copy, saved, and adopted only if the save worked, so
 * memory does not run ahead of the file. Results go back through queued callbacks that Update
 * runs, which means a caller hears nothing unless Update is called regularly.
 */
#include "platform/services/LocalServicesClient.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "platform/AtomicFile.h"

namespace platform::services {

using nlohmann::json;

namespace {

// Checks the form by position, ten characters with digits and two dashes as in "2026-12-24"; it
// does not consult a calendar.
bool IsDate(const json& v) {
    if (!v.is_string()) return false;
    const std::string& s = v.get_ref<const std::string&>();
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

}  // namespace

LocalServicesClient::LocalServicesClient(std::string folder, Today today)
    : folder_(std::move(folder)), today_(std::move(today)) {}

std::string LocalServicesClient::LocalDate() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[16];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &local);
    return buffer;
}

std::string LocalServicesClient::Path() const {
    return folder_.empty() ? std::string() : folder_ + "/" + FILE_NAME;
}

void LocalServicesClient::Note(const std::string& line) const {
    if (debugLog_) engine::Log("LocalServices: " + line);
}

void LocalServicesClient::Configure(const ClientConfiguration& configuration) {
    configuration_ = configuration;
}

void LocalServicesClient::Activate() {
    EnsureLoaded();
    Note("active, keeping its records in " + (folder_.empty() ? std::string("memory") : Path()));
}

void LocalServicesClient::EnsureLoaded() {
    if (loaded_) return;
    // Set before reading, so a missing or damaged file is dealt with once and not again at each
    // call.
    loaded_ = true;
    records_ = {};
    if (folder_.empty()) return;
    auto bytes = ReadWholeFile(Path());
    if (!bytes) return;
    // Filled apart from records_, so an error halfway through leaves no half-read lists behind.
    // Here one bad entry makes the whole file count as damaged.
    Records read;
    std::string problem;
    try {
        json j = json::parse(*bytes);
        if (!j.is_object()) throw std::runtime_error("not an object");
        if (j.contains("leaderboards")) {
            const json& boards = j["leaderboards"];
            if (!boards.is_object()) throw std::runtime_error("leaderboards: not an object");
            for (const auto& [board, runs] : boards.items()) {
                if (!runs.is_array())
                    throw std::runtime_error("leaderboards." + board + ": not a list");
                auto& kept = read.leaderboards[board];
                for (const json& run : runs) {
                    const std::string where = "leaderboards." + board + ": " + run.dump();
                    // The order of the tests matters: the key must be known to exist before [] is
                    // used on a const object, and the type must be known before get. A score of
                    // 12.0 is refused, since JSON reads it as a floating-point number.
                    if (!run.is_object() || !run.contains("score") ||
                        !run["score"].is_number_integer() || run["score"].get<std::int64_t>() < 0)
                        throw std::runtime_error(where + " has no whole, non-negative score");
                    if (!run.contains("date") || !IsDate(run["date"]))
                        throw std::runtime_error(where + " has no date");
                    if (run.contains("seed") && !run["seed"].is_string())
                        throw std::runtime_error(where + " has a seed that is not text");
                    // The seed may be missing and is then empty; score and date may not.
                    kept.push_back({run["score"].get<std::int64_t>(), run.value("seed", ""),
                                    run["date"].get<std::string>()});
                }
                // SubmitScore searches for its place by descending score, so the list must be in
                // that order even if the file was edited. A stable sort keeps equal scores in file
                // order, earlier runs first.
                std::stable_sort(kept.begin(), kept.end(),
                                 [](const auto& a, const auto& b) { return a.score > b.score; });
                if (kept.size() > KEPT_SCORES) kept.resize(KEPT_SCORES);
            }
        }
        if (j.contains("achievements")) {
            const json& unlocked = j["achievements"];
            if (!unlocked.is_object()) throw std::runtime_error("achievements: not an object");
            for (const auto& [id, date] : unlocked.items()) {
                if (!IsDate(date))
                    throw std::runtime_error("achievements." + id + ": " + date.dump() +
                                             " is not a date");
                read.achievements[id] = date.get<std::string>();
            }
        }
    } catch (const std::exception& e) {
        problem = e.what();
    }
    if (!problem.empty()) {
        std::string aside = KeepAside(Path());
        engine::Log("LocalServices: " + Path() + " is damaged (" + problem + "); starting empty" +
                    (aside.empty() ? std::string() : ", the old file is kept as " + aside));
        return;
    }
    records_ = std::move(read);
}

// Writes the records it is given, not records_, so that a caller can try a change before adopting
// it. Without a folder it succeeds at once.
bool LocalServicesClient::Save(const Records& records) {
    if (folder_.empty()) return true;
    json j = json::object();
    json boards = json::object();
    for (const auto& [board, runs] : records.leaderboards) {
        json list = json::array();
        for (const auto& run : runs)
            list.push_back({{"score", run.score}, {"seed", run.tag}, {"date", run.date}});
        boards[board] = std::move(list);
    }
    json unlocked = json::object();
    for (const auto& [id, date] : records.achievements) unlocked[id] = date;
    j["leaderboards"] = std::move(boards);
    j["achievements"] = std::move(unlocked);
    std::string error;
    if (!WriteFileAtomically(Path(), j.dump(2) + "\n", &error)) {
        engine::Log("LocalServices: not saved: " + error);
        return false;
    }
    return true;
}

void LocalServicesClient::SignIn(bool /*allowPrompt*/, SignInDone done) {
    // There is no account to ask for: the first request signs in.
    EnsureLoaded();
    // Set after loading, because ReportProgress and SubmitScore use records_ without calling
    // EnsureLoaded; adding to records not yet loaded would overwrite those in the file.
    signedIn_ = true;
    Note("signed in");
    // The callback is moved into the closure, which outlives this call, and may be empty, hence
    // the test inside.
    Answer([done = std::move(done)] {
        if (done) done({true, "Success"});
    });
}

// Answers true when nothing had to be written, as with 40 percent or an achievement unlocked
// before; false means refused or not saved. NaN is turned away first because it would fail the
// test against 100 and count as whole progress.
void LocalServicesClient::ReportProgress(const std::string& achievement, double progress,
                                         Done done) {
    bool ok = false;
    if (!signedIn_) {
        Note("progress of " + achievement + " refused: not signed in");
    } else if (achievement.empty() || !std::isfinite(progress)) {
        Note("progress refused: no achievement or no progress");
    } else if (progress < 100.0 || records_.achievements.count(achievement)) {
        // Only whole progress unlocks; an achievement already unlocked keeps its first date.
        ok = true;
    } else {
        // If the save fails the copy is dropped and the achievement stays locked, so a later
        // report tries again.
        Records next = records_;
        next.achievements[achievement] = today_();
        ok = Save(next);
        if (ok) {
            records_ = std::move(next);
            Note("unlocked " + achievement);
        }
    }
    Answer([done = std::move(done), ok] {
        if (done) done(ok);
    });
}

void LocalServicesClient::SubmitScore(const std::string& leaderboard, std::int64_t score,
                                      const std::string& tag, Done done) {
    bool ok = false;
    if (!signedIn_) {
        Note("score for " + leaderboard + " refused: not signed in");
    } else if (leaderboard.empty() || score < 0) {
        Note("score refused: no leaderboard or a negative score");
    } else {
        Records next = records_;
        auto& runs = next.leaderboards[leaderboard];
        // After the runs of the same score already kept: the earlier run keeps its place.
        auto at = std::find_if(runs.begin(), runs.end(),
                               [score](const ScoreEntry& e) { return e.score < score; });
        // The place lies past the last one kept, so neither the list nor the file changes.
        if (static_cast<std::size_t>(at - runs.begin()) >= KEPT_SCORES) {
            ok = true;  // accepted, but not among the best
        } else {
            runs.insert(at, ScoreEntry{score, tag, today_()});
            // The list was at most full before, so this drops a single run, the last one.
            if (runs.size() > KEPT_SCORES) runs.resize(KEPT_SCORES);
            ok = Save(next);
            if (ok) records_ = std::move(next);
        }
        Note("score " + std::to_string(score) + " for " + leaderboard +
             (ok ? " kept" : " not kept"));
    }
    Answer([done = std::move(done), ok] {
        if (done) done(ok);
    });
}

void LocalServicesClient::ShowLeaderboard(const std::string& leaderboard) {
    // Does nothing without a sign-in or without screens to show the list on.
    if (!signedIn_ || !screens_) return;
    screens_->ShowLeaderboard(leaderboard, Scores(leaderboard));
}

void LocalServicesClient::ShowAchievements() {
    if (!signedIn_ || !screens_) return;
    screens_->ShowAchievements(Unlocked());
}

void LocalServicesClient::SignOut() {
    // The records stay loaded; only reports, scores and screens are closed until the next SignIn.
    signedIn_ = false;
    Note("signed out");
}

void LocalServicesClient::Update() {
    // Answers made while these are delivered wait for the next frame.
    auto due = std::move(answers_);
    // A moved-from vector is valid but its content is not specified, so it is emptied explicitly.
    answers_.clear();
    for (auto& answer : due) answer();
}

// Works without a sign-in and loads the file if needed. The result is a copy, best score first,
// and an unknown leaderboard gives an empty list.
std::vector<ScoreEntry> LocalServicesClient::Scores(const std::string& leaderboard) {
    EnsureLoaded();
    auto it = records_.leaderboards.find(leaderboard);
    return it == records_.leaderboards.end() ? std::vector<ScoreEntry>{} : it->second;
}

std::vector<UnlockedAchievement> LocalServicesClient::Unlocked() {
    EnsureLoaded();
    std::vector<UnlockedAchievement> out;
    for (const auto& [id, date] : records_.achievements) out.push_back({id, date});
    return out;
}

}  // namespace platform::services
