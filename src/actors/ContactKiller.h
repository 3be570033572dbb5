// What the player asks of a ghost whose body has just met his. Each ghost kind decides for
// itself whether its touch kills now (a stalker that is not jump-scaring, a bedroom ghost that
// is neither jump-scaring nor dead, a mirror ghost that is) and kills through its own
// ForceKillPlayer. The player asks only while ghosts may kill and he is in the open.
#pragma once

namespace game {

class Player;

class ContactKiller {
public:
    virtual ~ContactKiller() = default;
    // True when the player must stop moving for good.
    virtual bool TouchPlayer(Player& player) = 0;
};

}  // namespace game
