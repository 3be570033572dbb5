// A line of words typed out one character per step on a text element, then faded out and
// cleared: the player's thoughts and a television's text. While typing, the part not yet typed
// is held by blanks (line breaks kept), so the layout does not move under the reader. It refuses
// a new line while one is shown, and can be silenced.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"

namespace engine {
class Text;
}

namespace game {

class TypeWriterEffect : public engine::Component {
public:
    float FadeInDelay = 0.1f;   // seconds per typing step
    float FadeOutDelay = 0.5f;  // alpha per second while the finished line fades
    // Played through the sound manager at each step that shows a new character (not for
    // blanks); empty for silent typing.
    engine::AudioClipRef typeSound;
    std::string fullText;
    std::string currentText;
    bool isSayingSomething = false;
    bool stop = false;

    // Starts showing `words` and returns true, or returns false and changes nothing while a
    // line is shown or the effect is silenced.
    bool SaySomthing(const std::string& words);
    bool IsSayingSomething() const { return isSayingSomething; }
    // Silences: a line in progress ends at its next step, and new lines are refused.
    void BeQuiet() { stop = true; }
    void OkToTalk() { stop = false; }

    // The text shown at typing step `i` of `line`: the first i characters, then a blank for each
    // one still to come (a line break where the line has one); the whole line at the last step.
    // Characters are counted in UTF-16 code units.
    static std::string TypedText(const std::string& line, int i);
    static int Utf16Length(const std::string& line);

    void Awake() override;

private:
    engine::Routine TypeLine();
    void Show(const std::string& text);
    void SetAlpha(float alpha);
    float Alpha() const;

    // The text element: on this object, else the first below it (a canvas text needs a canvas
    // above it, so a speech line that follows a character keeps its text on a child).
    engine::Ref<engine::Text> text_;
};

}  // namespace game
