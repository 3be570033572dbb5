// Mark's thoughts: lines chosen from the tables on his template and typed on his child
// "NewWords". Tables spoken in order keep a cursor per level; the random tables keep the indices
// already said in the game controller for the whole game, so a line comes up at most once a
// game unless every pick collides. Nothing is said in the free game.
#include <algorithm>

#include "actors/Player.h"
#include "effects/TypeWriterEffect.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Trace.h"
#include "flow/GameManager.h"

namespace game {

using engine::Random;

namespace {

// A fresh pick is drawn again at most this many times while it lands on a line already said.
constexpr int FRESH_LINE_RETRIES = 20;
constexpr float WAKE_UP_LINE_CHECK = 4;  // seconds between looks while waking up

bool Quiet() {
    return GameManager::instance && GameManager::instance->isFreeGame;
}

int RandomIndex(std::size_t size) {
    return Random::Range(0, static_cast<int>(size));
}

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

TypeWriterEffect* Player::Words() const {
    engine::GameObject* words = gameObject().FindChild("NewWords");
    return words ? words->GetComponent<TypeWriterEffect>() : nullptr;
}

bool Player::Say(const std::string& text) {
    TypeWriterEffect* words = Words();
    if (!words || !words->SaySomthing(text)) return false;
    engine::trace::Emit("speech", engine::Json{{"text", text}});
    return true;
}

void Player::BeQuiet() {
    if (TypeWriterEffect* words = Words()) words->BeQuiet();
}

void Player::OKToTalk() {
    if (TypeWriterEffect* words = Words()) words->OkToTalk();
}

void Player::SayFresh(const std::vector<std::string>& table, std::vector<int>& used) {
    if (table.empty()) return;
    int index = RandomIndex(table.size());
    for (int retry = 0; retry < FRESH_LINE_RETRIES && Contains(used, index); ++retry)
        index = RandomIndex(table.size());
    // Recorded even when the line could not be said (something else was being shown).
    Say(table[static_cast<std::size_t>(index)]);
    used.push_back(index);
}

void Player::SaySomthingOnWakeUp() {
    GameManager* gm = GameManager::instance;
    if (!gm || gm->isFreeGame) return;
    auto sayInOrder = [this](const std::vector<std::string>& table, int& cursor) {
        if (cursor >= 0 && cursor < static_cast<int>(table.size()))
            Say(table[static_cast<std::size_t>(cursor)]);
        ++cursor;
    };
    if (gm->level == 1) {
        if (!Words()) return;
        sayInOrder(WordsOnWakeUp, currentWordsOnWakeUp);
        StartCoroutine(SaySubsequentWordsOnWakeUp());
    } else if (gm->fell && !gm->hasSaidSomethingAboutFalling) {
        sayInOrder(WordsOnDrop, currentWordsOnDrop);
        gm->hasSaidSomethingAboutFalling = true;
        StartCoroutine(SaySubsequentWordsOnFalling());
    } else if (gm->died && !gm->hasSaidSomethingAboutDying) {
        sayInOrder(WordsOnDeath, currentWordsOnDeath);
        StartCoroutine(SaySubsequentWordsOnDying());
        gm->hasSaidSomethingAboutDying = true;
    } else {
        if (Random::Range(1, 101) > chanceOfWordsOnSubsequentWakeUp) return;
        if (gm->gameUsedWordsOnSubsequentWakeUp.size() < WordsOnSubsequentWakeUp.size()) {
            SayFresh(WordsOnSubsequentWakeUp, gm->gameUsedWordsOnSubsequentWakeUp);
        } else if (!LastWordsOnWakeUp.empty()) {
            Say(LastWordsOnWakeUp[static_cast<std::size_t>(RandomIndex(LastWordsOnWakeUp.size()))]);
        }
    }
}

engine::Routine Player::SaySubsequentWordsOnWakeUp() {
    return SaySubsequentWords(&WordsOnWakeUp, &currentWordsOnWakeUp, WAKE_UP_LINE_CHECK);
}

engine::Routine Player::SaySubsequentWordsOnFalling() {
    return SaySubsequentWords(&WordsOnDrop, &currentWordsOnDrop, 0);
}

engine::Routine Player::SaySubsequentWordsOnDying() {
    return SaySubsequentWords(&WordsOnDeath, &currentWordsOnDeath, 0);
}

// Speaks the rest of a table line by line, each as soon as the one before has gone; a wait of
// 0 looks every frame. Ends at the end of the table, or when the speech line is silenced.
engine::Routine Player::SaySubsequentWords(const std::vector<std::string>* table, int* cursor,
                                           float wait) {
    while (*cursor < static_cast<int>(table->size())) {
        TypeWriterEffect* words = Words();
        if (!words || words->stop) break;
        if (!words->IsSayingSomething()) {
            if (*cursor >= 0) Say((*table)[static_cast<std::size_t>(*cursor)]);
            ++*cursor;
        }
        if (wait > 0) {
            co_await engine::WaitForSeconds(wait);
        } else {
            co_await engine::NextFrame();
        }
    }
}

void Player::SaySomthingAboutTheStuckDoor() {
    if (Quiet() || !Words() || WordsOnDoorStuck.empty()) return;
    auto index = static_cast<std::size_t>(RandomIndex(WordsOnDoorStuck.size()));
    // A line said once is blanked, so the door is not remarked on the same way twice.
    if (Say(WordsOnDoorStuck[index])) WordsOnDoorStuck[index].clear();
}

void Player::SaySomthingAboutTheStartingTVOn() {
    GameManager* gm = GameManager::instance;
    if (!gm || gm->isFreeGame || !Words()) return;
    if (Random::Range(1, 101) <= chanceOfWordsOnStartingTVOn &&
        gm->gameUsedWordsOnStartingTVOn.size() < WordsOnStartingTVOn.size())
        SayFresh(WordsOnStartingTVOn, gm->gameUsedWordsOnStartingTVOn);
}

void Player::SaySomthingAboutTheStartingTVOff() {
    GameManager* gm = GameManager::instance;
    if (!gm || gm->isFreeGame || !Words()) return;
    if (Random::Range(1, 101) <= chanceOfWordsOnStartingTVOff &&
        gm->gameUsedWordsOnStartingTVOff.size() < WordsOnStartingTVOff.size())
        SayFresh(WordsOnStartingTVOff, gm->gameUsedWordsOnStartingTVOff);
}

void Player::SaySomthingAboutTheBedroomTVOn() {
    GameManager* gm = GameManager::instance;
    if (!gm || gm->isFreeGame || !Words()) return;
    if (Random::Range(1, 101) <= chanceOfWordsOnBedroomTVOn &&
        gm->gameUsedWordsOnBedroomTVOn.size() < WordsOnBedroomTVOn.size())
        SayFresh(WordsOnBedroomTVOn, gm->gameUsedWordsOnBedroomTVOn);
}

}  // namespace game
