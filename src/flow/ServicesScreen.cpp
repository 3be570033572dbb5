/*
 * Draws the leaderboard and achievements as rich text on a screen that stops the game's clock
 * while it is up. GameServicesScreens reuses the open screen or makes one from the template, then
 * the screen builds its body text and Fill writes it into the child objects. OnEnable saves the
 * time scale and sets it to 0; Close and OnDestroy both restore it through Resume. Close also
 * notes the world and frame, so HoldsInput still answers true for the rest of that frame. The
 * codec at the end reads the achievement list and rejects malformed entries.
 */
#include "flow/ServicesScreen.h"

#include <algorithm>
#include <cstdio>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

namespace game {

using platform::services::ScoreEntry;
using platform::services::UnlockedAchievement;

namespace {

// The frame a screen last closed on, in the world it closed in.
const engine::World* closedIn = nullptr;
std::uint64_t closedOnFrame = 0;

// Outside text (a seed typed on the command line, a value read back from the records file) shown
// inside rich text: no tags of its own, no line breaks, and not so long it runs off the screen.
std::string Shown(const std::string& text, std::size_t maxCodePoints) {
    std::string out;
    std::size_t points = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // UTF-8 continuation bytes have the form 10xxxxxx, so only the other bytes begin a code
        // point. Counting those keeps the cut from falling inside a character.
        const bool starts = (c & 0xC0) != 0x80;
        // The cut is made only when one more character would start, so a text of exactly
        // maxCodePoints is shown whole. The dots come on top of the limit.
        if (starts && points == maxCodePoints) {
            out += "...";
            break;
        }
        if (starts) ++points;
        if (c == '<')
            out += "\xE2\x80\xB9";  // a single angle quote, which the tags cannot take
        else if (c == '>')
            out += "\xE2\x80\xBA";
        else if (c < 0x20 || c == 0x7F)
            out += ' ';
        else
            out += static_cast<char>(c);
    }
    return out;
}

// The #rrggbbaa a rich-text colour tag takes.
std::string Hex(engine::Color c) {
    // Clamping keeps each channel to two hex digits, and adding 0.5 rounds to the nearest. The
    // default lockedColor (0.36, 0.36, 0.39, 1) gives #5c5c63ff.
    auto byte = [](float v) {
        return static_cast<unsigned>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b),
                  byte(c.a));
    return buffer;
}

// Pads with spaces up to width, counted in bytes; `right` aligns the text to the right, so "1." at
// width 4 becomes "  1.". Longer text is returned uncut.
std::string Padded(std::string text, std::size_t width, bool right) {
    if (text.size() >= width) return text;
    std::string pad(width - text.size(), ' ');
    return right ? pad + text : text + pad;
}

}  // namespace

// For example, 65 gives "1:05" and 3725 gives "1:02:05"; a negative time counts as 0 and gives
// "0:00".
std::string ServicesScreen::RunTime(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    char buffer[48];
    const long long h = seconds / 3600, m = (seconds / 60) % 60, s = seconds % 60;
    if (h > 0)
        std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", h, m, s);
    else
        std::snprintf(buffer, sizeof buffer, "%lld:%02lld", m, s);
    return buffer;
}

std::string ServicesScreen::LeaderboardText(const std::vector<ScoreEntry>& entries) const {
    if (entries.empty()) return noRunsText;
    std::string body;
    int rank = 1;
    // The rank is just the position in the list, so entries must arrive already sorted.
    for (const ScoreEntry& e : entries) {
        if (!body.empty()) body += '\n';
        body += Padded(std::to_string(rank++) + ".", 4, true) + "  " +
                Padded(RunTime(e.score), 8, true) + "   " + Shown(e.date, 10) + "   ";
        body += e.tag.empty() ? std::string("-") : "seed " + Shown(e.tag, 24);
    }
    return body;
}

std::string ServicesScreen::AchievementsText(
    const std::vector<UnlockedAchievement>& unlocked) const {
    std::string body;
    // The template's list decides what is shown and in which order. An unlocked id that is not in
    // it does not appear.
    for (const AchievementListing& a : achievements) {
        auto it = std::find_if(unlocked.begin(), unlocked.end(),
                               [&a](const UnlockedAchievement& u) { return u.id == a.id; });
        const bool open = it != unlocked.end();
        // Shown is applied to each piece before the tags are added; applied to the finished entry,
        // it would turn these tags into plain text too.
        std::string entry = "<b>" + Padded(Shown(a.title, 28), 30, false) + "</b>" +
                            (open ? Shown(it->date, 10) : std::string("locked")) + "\n    " +
                            Shown(a.description, 60);
        if (!open) entry = "<color=" + Hex(lockedColor) + ">" + entry + "</color>";
        if (!body.empty()) body += '\n';
        body += entry;
    }
    return body;
}

void ServicesScreen::ShowLeaderboard(const std::vector<ScoreEntry>& entries) {
    Fill(leaderboardTitle, LeaderboardText(entries));
}

void ServicesScreen::ShowAchievements(const std::vector<UnlockedAchievement>& unlocked) {
    Fill(achievementsTitle, AchievementsText(unlocked));
}

// A missing child or Text component is passed over, and the other part is still filled.
void ServicesScreen::Fill(const std::string& title, const std::string& body) {
    if (auto* t = gameObject().FindChild("Title"))
        if (auto* text = t->GetComponent<engine::Text>()) text->text = title;
    if (auto* b = gameObject().FindChild("Body"))
        if (auto* text = b->GetComponent<engine::Text>()) text->text = body;
}

void ServicesScreen::OnEnable() {
    // The services' screens cover the game; like a phone's, they hold it still while they are up.
    if (holding_) return;
    // Without the holding_ check above, a second enable would save the 0 set here, and Resume
    // would then leave the game stopped.
    savedTimeScale_ = GetWorld().time.timeScale;
    GetWorld().time.timeScale = 0;
    holding_ = true;
}

// May be called repeatedly: only the first call after a hold writes the time scale, so the later
// one from OnDestroy cannot overwrite a scale set since Close.
void ServicesScreen::Resume() {
    if (!holding_) return;
    GetWorld().time.timeScale = savedTimeScale_;
    holding_ = false;
}

void ServicesScreen::Update() {
    if (engine::Input::Of(GetWorld()).GetKeyDown(engine::KeyCode::Escape)) Close();
}

void ServicesScreen::OnPointerClick() {
    Close();
}

void ServicesScreen::Close() {
    Resume();
    // Recorded so that the key or tap that closed the screen is not also taken by the game in the
    // same frame.
    closedIn = &GetWorld();
    closedOnFrame = GetWorld().time.frameCount;
    GetWorld().Destroy(&gameObject());
}

// Covers a screen destroyed without Close, which would otherwise leave the time scale at 0.
void ServicesScreen::OnDestroy() {
    Resume();
}

bool ServicesScreen::HoldsInput(engine::World& world) {
    // closedIn is only compared, never dereferenced. The world is checked too, because another
    // world may have the same frame count.
    if (closedIn == &world && closedOnFrame == world.time.frameCount) return true;
    return world.FindObjectOfType<ServicesScreen>() != nullptr;
}

// ---------------------------------------------------------------- the client's painter

ServicesScreen* GameServicesScreens::Open() {
    // An open screen is handed back and refilled, so the time scale is not held a second time by
    // another one.
    if (ServicesScreen* open = screen_.Get()) return open;
    engine::GameObject* object = world_.Instantiate("ServicesScreen");
    ServicesScreen* screen = object ? object->GetComponent<ServicesScreen>() : nullptr;
    if (!screen) {
        engine::Log("ServicesScreen: the template \"ServicesScreen\" has no ServicesScreen");
        // The object was already made, so it is removed again rather than left in the world
        // without its component.
        if (object) world_.Destroy(object);
        return nullptr;
    }
    screen_ = screen;
    return screen;
}

void GameServicesScreens::ShowLeaderboard(const std::string& /*leaderboard*/,
                                          const std::vector<ScoreEntry>& entries) {
    if (ServicesScreen* screen = Open()) screen->ShowLeaderboard(entries);
}

void GameServicesScreens::ShowAchievements(const std::vector<UnlockedAchievement>& unlocked) {
    if (ServicesScreen* screen = Open()) screen->ShowAchievements(unlocked);
}

}  // namespace game

namespace engine {

// Reads one achievement strictly: an unknown key or a value that is not a string fails the load.
// The description may be left out, since only id and title are checked at the end.
game::AchievementListing FieldCodec<game::AchievementListing>::Parse(const Json& v,
                                                                     const LoadContext& ctx) {
    if (!v.is_object()) ctx.Fail(v, "expected {\"id\", \"title\", \"description\"}");
    game::AchievementListing a;
    for (const auto& [key, value] : v.items()) {
        std::string* slot = key == "id"            ? &a.id
                            : key == "title"       ? &a.title
                            : key == "description" ? &a.description
                                                   : nullptr;
        LoadContext item = ctx;
        // Extends the path for error messages: under "list", the key "title" is reported as
        // "list.title".
        item.key = ctx.key + "." + key;
        // The write through slot below relies on Fail not returning, since slot is null here.
        if (!slot) item.Fail(value, "unknown key (an achievement has id, title, description)");
        if (!value.is_string()) item.Fail(value, "expected a string");
        *slot = value.get<std::string>();
    }
    // AchievementsText matches unlocked entries by id, and the title heads the entry.
    if (a.id.empty() || a.title.empty()) ctx.Fail(v, "an achievement needs an id and a title");
    return a;
}

}  // namespace engine
