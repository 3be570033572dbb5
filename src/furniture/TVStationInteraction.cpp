/*
 * Runs the set's words and sounds from the animation's events. TurnOnTV and InitialState1 show the
 * default line, TurnOffTV and InitialState2 wipe the screen, and repeated TvOn calls keep the loop
 * playing and add to `timer` until PlayNews puts up a news line. New text goes through Show, which
 * clears the typewriter before starting it again. The indices of lines already shown live in the
 * game manager's `floorUsedNews`, which PlayNews both reads and extends.
 */
#include "furniture/TVStationInteraction.h"

#include <algorithm>

#include "actors/Player.h"
#include "effects/TypeWriterEffect.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"
#include "furniture/FurnitureSound.h"

namespace game {

std::string TVStationInteraction::WithLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The length check comes first, so a backslash at the very end is copied as it is. The
        // four characters a, backslash, n, b come out as three: a, line break, b.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

TypeWriterEffect* TVStationInteraction::Words() const {
    engine::GameObject* words = gameObject().FindChild("NewWords");
    return words ? words->GetComponent<TypeWriterEffect>() : nullptr;
}

void TVStationInteraction::ClearText() {
    TypeWriterEffect* words = Words();
    if (!words) return;
    // The typewriter has no "clear" of its own: end its line where it stands.
    words->StopAllCoroutines();
    // The stopped coroutine no longer reaches its own end, so its flag and both texts are put back
    // by hand.
    words->isSayingSomething = false;
    words->fullText.clear();
    words->currentText.clear();
    if (auto* text = words->gameObject().GetComponentInChildren<engine::Text>(true)) {
        text->SetText("");
        engine::Color c = text->color;
        c.a = 1;
        text->color = c;
    }
}

void TVStationInteraction::Show(const std::string& text) {
    TypeWriterEffect* words = Words();
    if (!words) return;
    ClearText();
    words->SaySomthing(WithLineBreaks(text));
}

void TVStationInteraction::InitialState1() {
    Show(defaultSound);
}

void TVStationInteraction::InitialState2() {
    ClearText();
}

void TVStationInteraction::TurnOnTV() {
    PlaySingleFrom(turnOnSound);
    Show(defaultSound);
}

void TVStationInteraction::TurnOffTV() {
    PlaySingleFrom(turnOffSound);
    if (efxSource) efxSource->Stop();
    ClearText();
}

void TVStationInteraction::TvOn() {
    // The time since the last call, not one frame's: the animation calls this a few times a
    // second, and the wait before the news is meant in seconds of the set being on.
    const double now = GetWorld().time.time;
    // The first call has no earlier one to measure from and counts a single frame. Later gaps are
    // capped at one second: calls 0.25 s apart add 0.25 each, while a gap of 40 s with the set off
    // adds only 1.
    const float elapsed = lastTvOn_ < 0 ? GetWorld().time.deltaTime
                                        : static_cast<float>(std::min(now - lastTvOn_, 1.0));
    lastTvOn_ = now;
    // Started only when the source is silent, so a sound still playing on it is heard out and a
    // running loop is not begun again.
    if (efxSource && !efxSource->IsPlaying()) PlayOnSource(efxSource, OnLoopSound, true, false);
    GameManager* gm = GameManager::instance;
    if (!gm || gm->isFreeGame) return;
    if (!hasSpoken) {
        timer += elapsed;
        PlayNews();
    }
    if (interactorOnSameSquare)
        if (Player* player = MarksPlayer()) player->SaySomthingAboutTheBedroomTVOn();
}

void TVStationInteraction::PlayNews() {
    // Zero means that no wait is drawn yet. A drawn wait, say 8.2, is kept over the following
    // calls until `timer` passes it.
    if (currentWaitTime == 0) currentWaitTime = engine::Random::Range(minWaitTime, maxWaitTime);
    if (!(timer > currentWaitTime)) return;
    // Reset before the checks below, so an attempt that finds no line to show costs a whole new
    // wait instead of being repeated on the next call.
    timer = 0;
    currentWaitTime = 0;
    if (!gameObject().FindChild("NewWords") || WordsOnUse.empty()) return;
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    std::vector<int>& used = gm->floorUsedNews;
    auto isUsed = [&](int i) { return std::find(used.begin(), used.end(), i) != used.end(); };
    const int count = static_cast<int>(WordsOnUse.size());
    int index = engine::Random::Range(0, count);
    int draws = 1;
    // The number of draws is bounded because all indices may be used up, and then an open loop
    // would never end.
    while (isUsed(index) && draws < MAX_NEWS_DRAWS) {
        index = engine::Random::Range(0, count);
        ++draws;
    }
    if (isUsed(index)) {
        // The draw the game has always made here; its number is not used.
        engine::Random::Range(0, count);
        return;
    }
    RandomizeSfxFrom(OnWordsSounds);
    Show(WordsOnUse[static_cast<std::size_t>(index)]);
    used.push_back(index);
    hasSpoken = true;
}

}  // namespace game
