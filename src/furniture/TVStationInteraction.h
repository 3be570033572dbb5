// A television that shows words on its screen (the typewriter on its child "NewWords"): a
// default line while it is on, and in the story game, some seconds after it came on, one news
// line that no other set of this floor has shown. Mark may comment while he stands in front.
#pragma once

#include <string>
#include <vector>

#include "furniture/Television.h"

namespace game {

class TypeWriterEffect;

class TVStationInteraction : public Television {
public:
    static constexpr int MAX_NEWS_DRAWS = 10;

    std::vector<engine::AudioClipRef> OnWordsSounds;
    std::vector<std::string> WordsOnUse;  // the news lines; "\n" in them breaks the line
    float minWaitTime = 5;                // seconds of the set being on before the news
    float maxWaitTime = 15;
    float timer = 0;
    float currentWaitTime = 0;
    std::string defaultSound;  // the words shown while on and not showing news
    bool hasSpoken = false;    // one news line per set, ever

    void InitialState1() override;
    void InitialState2() override;
    void TurnOnTV() override;
    void TurnOffTV() override;
    void TvOn() override;

    // "\n" written in data as a backslash and an n becomes a line break.
    static std::string WithLineBreaks(const std::string& text);

private:
    void PlayNews();
    TypeWriterEffect* Words() const;
    void Show(const std::string& text);
    void ClearText();

    double lastTvOn_ = -1;  // game time of the last TvOn call; -1 before the first
};

}  // namespace game
