// UTF-8 checks for text that comes from outside (the command line, files a player may edit).
// The JSON library refuses to write text that is not UTF-8, so such text is turned away where it
// enters, with a message, rather than deep inside a frame.
#pragma once

#include <string_view>

namespace engine {

// True when `text` is well-formed UTF-8: no stray continuation bytes, no overlong forms, no
// surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view text);

}  // namespace engine
