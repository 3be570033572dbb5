// Registers every component type of the game with the engine, so templates can name them.
#pragma once

namespace game {

void RegisterGameComponents();

}  // namespace game
