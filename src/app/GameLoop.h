// The game in its window: opens the window with the player's settings, puts the SDL drawing and
// OpenAL sound backends in, loads the first scene and runs frames on real time until the window
// closes or the game asks to quit.
#pragma once

#include "app/CommandLine.h"
#include "engine/Assets.h"

namespace app {

// Loads and checks the data under Assets::DefaultRoot() while the window and the renderer open
// (unseen until the data is good), then plays. Returns the process's exit code: 0 after a normal
// quit, 1 when the data is bad or the window, the renderer or the font cannot be had, 2 when an
// option does not fit the data (--set).
int RunGame(const Options& options);

}  // namespace app
