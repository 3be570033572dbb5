// A UI text: a string drawn in its element's rectangle, in a font and size, aligned within it.
// With richText on, tags like <b>, <i>, <color=#ff0000> and <size=20> style parts of it (see
// RichText.h); off, they are shown as written.
#pragma once

#include <string>
#include <vector>

#include "engine/render/TextAnchor.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;  // canvas units; drawn at fontSize x the canvas scale in pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    std::string font = "DejaVuSans";  // one of Fonts()

    // Shows `value`, as the game's code sets its texts; a change is reported to the run trace as
    // "text" (writing `text` directly, as effects that animate a text do, reports nothing).
    void SetText(std::string value);

    // The text without its rich-text tags (as written when richText is off).
    std::string PlainText() const;

    // The fonts a text may name; the window backend loads them from the DejaVu package.
    static const std::vector<std::string>& Fonts();

    static void Register();
};

}  // namespace engine
