// `vesperholt soak`: an autoplay bot that plays the real game headless, seed after seed, through
// the same input the scripted runs feed, and checks the game's invariants at every frame:
//
//   vesperholt soak [--free] [--seeds N] [--first-seed TEXT] [--minutes M] [--fps F]
//                   [--report FILE]
//
// Seeds are numbered from --first-seed (a number counts up; any other text gets "-1", "-2", ...
// after the first), so parallel soaks split a range with --first-seed. Each seed is played for
// M game minutes from the start screen. One summary line per seed and a total go to stdout; each
// broken invariant is one line on stderr naming the seed, the frame and what broke. --report
// writes the same figures as JSON.
//
// Exit codes: 0 every invariant held; 1 one broke (or the data did not load); 2 a bad argument.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace engine {
class Assets;
}

namespace app {

// Arguments are those after `soak`. `loaded`, when given, is the game's data already loaded and
// checked (tests share one).
int RunSoak(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            const engine::Assets* loaded = nullptr);
int RunSoak(const std::vector<std::string>& args);

// The name of the seed `index` places after `first`.
std::string SoakSeedName(const std::string& first, int index);

}  // namespace app
