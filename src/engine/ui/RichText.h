// The small rich-text language of UI texts: <b>bold</b>, <i>italic</i>, <size=20>big</size> (canvas
// units) and <color=#ff0000>red</color> (also #rrggbbaa and names: red, white, black, grey, yellow,
// orange, green, blue, cyan, magenta, purple, brown, ...). Tags nest; a tag that is not one of
// these, or a closing tag with nothing open, is ordinary text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

// A stretch of text in one style.
struct TextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;  // none: the Text's colour
    std::optional<float> size;   // none: the Text's font size
};

std::vector<TextRun> ParseRichText(std::string_view text);
// The text with its tags taken out.
std::string StripRichText(std::string_view text);

}  // namespace engine
