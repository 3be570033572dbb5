// UTF-8 checks for text that comes from outside (the command line, files a player may edit).
// The JSON library refuses to write text that is not UTF-8, so such text is turned away where it
// enters, with a message, rather than deep inside a frame.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// True when `text` is well-formed UTF-8: no stray continuation bytes, no overlong forms, no
// surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view text);

// `text` fit for one line of an error message: control characters (a newline in an argument,
// an escape sequence) are written as \n, \r, \t or \xNN, so outside text cannot break the line
// or drive the terminal.
std::string OneLine(std::string_view text);

}  // namespace engine
