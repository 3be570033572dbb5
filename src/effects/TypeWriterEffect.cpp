#include "effects/TypeWriterEffect.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

// One UTF-16 code unit of a line, as the UTF-8 it is shown with. A character outside the Basic
// Multilingual Plane is two units: the first shows the whole character, the second nothing, so
// a step never shows half of one.
struct Unit {
    std::string shown;
    bool lineBreak = false;
};

std::vector<Unit> Units(const std::string& s) {
    std::vector<Unit> out;
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        std::size_t len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        if (i + len > s.size()) len = s.size() - i;
        out.push_back({s.substr(i, len), b == '\n'});
        if (len == 4) out.push_back({std::string(), false});
        i += len;
    }
    return out;
}

}  // namespace

int TypeWriterEffect::Utf16Length(const std::string& line) {
    return static_cast<int>(Units(line).size());
}

std::string TypeWriterEffect::TypedText(const std::string& line, int i) {
    std::vector<Unit> units = Units(line);
    const int length = static_cast<int>(units.size());
    if (i >= length - 1) return line;
    std::string out;
    for (int k = 0; k < length; ++k) {
        const Unit& u = units[static_cast<std::size_t>(k)];
        if (k < i) {
            out += u.shown;
        } else if (u.lineBreak) {
            out += '\n';
        } else if (!u.shown.empty()) {
            out += ' ';
        }
    }
    return out;
}

void TypeWriterEffect::Awake() {
    text_ = gameObject().GetComponentInChildren<engine::Text>(true);
}

void TypeWriterEffect::Show(const std::string& text) {
    currentText = text;
    if (!text_) text_ = gameObject().GetComponentInChildren<engine::Text>(true);
    if (text_) text_->text = text;
}

void TypeWriterEffect::SetAlpha(float alpha) {
    if (text_) text_->color.a = alpha;
}

float TypeWriterEffect::Alpha() const {
    return text_ ? text_->color.a : 0.0f;
}

bool TypeWriterEffect::SaySomthing(const std::string& words) {
    if (isSayingSomething || stop) return false;
    if (!gameObject().ActiveInHierarchy()) return false;  // a hidden line cannot be typed
    fullText = words;
    isSayingSomething = true;
    // The trace hears the whole line once, when typing starts, not each step of it.
    if (!text_) text_ = gameObject().GetComponentInChildren<engine::Text>(true);
    if (text_ && engine::trace::Enabled())
        engine::trace::Emit("text",
                            engine::Json{{"object", text_->gameObject().name}, {"text", words}});
    StartCoroutine(TypeLine());
    return true;
}

engine::Routine TypeWriterEffect::TypeLine() {
    isSayingSomething = true;
    const int length = Utf16Length(fullText);
    for (int i = 0; i < length && !stop; ++i) {
        Show(TypedText(fullText, i));
        if (i > 0 && !typeSound.Empty())
            if (auto* source = gameObject().GetComponent<engine::AudioSource>())
                source->PlayOneShot(typeSound);
        co_await engine::WaitForSeconds(FadeInDelay);
    }
    SetAlpha(1);
    while (Alpha() > 0 && !stop) {
        SetAlpha(Alpha() - GetWorld().time.deltaTime * FadeOutDelay);
        co_await engine::NextFrame();
    }
    currentText.clear();
    if (text_) text_->SetText("");
    SetAlpha(1);
    isSayingSomething = false;
}

}  // namespace game
