// On the services buttons: forwards their taps to the game controller. `onClick` names which of
// the two operations a tap calls; it is checked when the data loads.
#pragma once

#include <string>

#include "engine/Component.h"

namespace game {

class OnClickLeaderboard : public engine::Component {
public:
    std::string onClick = "ShowLeaderboard";  // or "ShowAchivements"

    void ShowLeaderboard();
    void ShowAchivements();
    void OnPointerClick() override;
};

}  // namespace game
