// The script of `vesperholt run`: a JSON array of steps, read and checked whole before the game
// starts, so a bad step stops the run with one line naming its index (counted from 0).
//
//   {"wait": S}                      play S game seconds
//   {"frames": N}                    play N frames
//   {"press": KEY} {"release": KEY}  a key goes down or up (seen from the next frame)
//   {"hold": KEY, "for": S}          press, play S game seconds, release
//   {"tap": [X, Y]}                  a finger down and up at a world point, over two frames
//   {"tapScreen": [PX, PY]}          the same at a pixel of the 1280 x 720 screen, from its top
//   left
//   {"click": [X, Y]}                the left mouse button down and up at a world point, two frames
//   {"until": {"event": NAME, FIELD: VALUE...}, "timeout": S}
//                                    play until a trace event with those fields is written
//   {"set": "C.field=VALUE"}         give every live component C the value
//
// KEY is Up, Down, Left, Right or Escape: the game's axes and its back key.
#pragma once

#include <string>
#include <vector>

#include "engine/DataError.h"
#include "engine/Math.h"
#include "engine/input/Input.h"

namespace app {

struct ScriptStep {
    enum class Kind { Wait, Frames, Press, Release, Hold, Tap, TapScreen, Click, Until, Set };
    Kind kind = Kind::Wait;
    double seconds = 0;  // wait, hold's "for", until's "timeout": game seconds
    int frames = 0;
    engine::KeyCode key = engine::KeyCode::None;
    engine::Vec2 point;      // tap, click: a world point; tapScreen: a pixel, y downwards
    engine::Json pattern;    // until: the fields the event must have, "event" among them
    std::string assignment;  // set: "Component.field=value", checked against the data later
};

// How long an `until` waits when its step gives no "timeout".
inline constexpr double DEFAULT_UNTIL_TIMEOUT = 30;
// The screen a tapScreen pixel is on.
inline constexpr int SCRIPT_SCREEN_WIDTH = 1280;
inline constexpr int SCRIPT_SCREEN_HEIGHT = 720;

// The script's text as JSON; text that is not JSON, or nests deeper than any script needs,
// throws ToolError 2 naming `source`.
engine::Json ReadScriptText(const std::string& text, const std::string& source);

// Reads the script; a fault throws ToolError 2 with "step I: ..." (or "script: ..." when the
// whole is not an array).
std::vector<ScriptStep> ParseScript(const engine::Json& script);

// Whether a trace event (its "t", "frame", "event" and fields as written) has every field of
// `pattern`: numbers match by value (1 matches 1.0), lists element by element, objects field by
// field of the pattern; anything else must be equal.
bool EventMatches(const engine::Json& pattern, const engine::Json& event);

}  // namespace app
