// `vesperholt run`: plays the real game in the headless engine from a script (see RunScript.h)
// and prints what happened as a JSON Lines trace on stdout, one event a line:
//
//   vesperholt run [--free] [--seed TEXT] [--level N] [--set C.field=VALUE]...
//                  [--script FILE|-] [--fps N] [--seconds S] [--from-start] [--ending]
//
// The game starts in the scene "floor" as after the start screen (--from-start: on the start
// screen; --ending: in the ending room, the load after a win), at a fixed frame time of 1/N s
// (N = 60). Nothing is dismissed for the script. After the script the run goes on until S game
// seconds have passed since it began (without --seconds it stops with the script). Every line
// carries "t" (game seconds since the run began, 3 decimals), "frame" (frames since it began) and
// "event", then the event's fields; the last line is "end". The same arguments and script always
// print the same bytes.
//
// Exit codes: 0 the script ran to its end; 1 a data error, or an "error" event (the run stops
// at the end of that frame); 2 a bad argument or script step (before the game starts); 3 an
// `until` step timed out. Whatever stops a run after it started still prints its "end".
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace engine {
class Assets;
}

namespace app {

// Arguments are those after `run`; "--script -" reads the script from `in`. `loaded`, when
// given, is the game's data already loaded and checked (tests share one); otherwise the run
// loads it from the asset folder, as the command does.
int RunScriptedRun(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err, const engine::Assets* loaded = nullptr);
int RunScriptedRun(const std::vector<std::string>& args);

}  // namespace app
