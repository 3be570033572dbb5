/*
 * Disturbs a text at random for a moment and then puts it back. Start records the original text,
 * color, position and scale; each FixedUpdate rolls once per kind of glitch, and a hit starts a
 * routine that applies the change, waits and restores the recorded original. Routines may overlap,
 * so they return to the originals and not to what they found, which might be another glitch's
 * value. Disabling restores everything at once.
 */
#include "effects/GlitchingText.h"

#include "effects/EffectRandom.h"
#include "engine/GameObject.h"
#include "engine/Trace.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

// A chance of 0 must never hit, though a draw from 0 to 100 can come up exactly 0.
bool Hits(float r, float chance) {
    // The comparison includes equality, so a chance of 100 hits even on a roll of exactly 100.
    return chance > 0 && r <= chance;
}

}  // namespace

void GlitchingText::Start() {
    text_ = gameObject().GetComponent<engine::Text>();
    rect_ = gameObject().GetComponent<engine::RectTransform>();
    if (text_) {
        _text = text_->text;
        _color = text_->color;
    }
    _position = ReadPosition();
    _scale = ReadScale();
    // Until this is set the recorded originals are only defaults, and writing them back would
    // spoil the object.
    started_ = true;
}

void GlitchingText::FixedUpdate() {
    // Without a text component nothing glitches, not even scale or position.
    if (!started_ || !text_) return;
    if (Hits(Roll(), ChanceOfBlinkingText)) StartCoroutine(BlinkText());
    // The roll comes before MayScale, so a refusal does not change how many draws a step makes;
    // the offset line keeps the same order.
    if (Hits(Roll(), ChanceOfScalingText) && MayScale()) StartCoroutine(ScaleText());
    if (Hits(Roll(), ChanceOfOffsettingText) && MayOffset()) StartCoroutine(OffsetText());
    if (Hits(Roll(), ChanceOfChangingText)) StartCoroutine(ChangeText());
    if (Hits(Roll(), ChanceOfChangingColor)) StartCoroutine(ChangeColor());
}

void GlitchingText::OnDisable() {
    if (started_) RestoreAll();
}

void GlitchingText::RestoreAll() {
    SetText(_text);
    SetColor(_color);
    WriteScale(_scale);
    WritePosition(_position);
}

float GlitchingText::Roll() const {
    return EffectRandom::Range(0.0f, 100.0f);
}

// Each glitch draws its own length, from 0.1 to 0.5 seconds.
float GlitchingText::GlitchSeconds() {
    return EffectRandom::Range(0.1f, 0.5f);
}

void GlitchingText::Report(const char* kind) const {
    if (engine::trace::Enabled())
        engine::trace::Emit("glitch", engine::Json{{"object", gameObject().name}, {"kind", kind}});
}

engine::Vec3 GlitchingText::ReadPosition() const {
    // Reading and writing must choose the same source: anchored position for a UI element, object
    // position otherwise. The two use different units.
    if (rect_) return {rect_->anchoredPosition.x, rect_->anchoredPosition.y, 0};
    return gameObject().Position();
}

void GlitchingText::WritePosition(engine::Vec3 p) {
    if (rect_) {
        // An anchored position has no z, so the z part of an offset has no effect on UI elements.
        rect_->anchoredPosition = {p.x, p.y};
        return;
    }
    gameObject().SetPosition(p);
}

engine::Vec3 GlitchingText::ReadScale() const {
    return rect_ ? rect_->scale : gameObject().LocalScale();
}

void GlitchingText::WriteScale(engine::Vec3 s) {
    if (rect_) {
        rect_->scale = s;
        return;
    }
    gameObject().SetLocalScale(s);
}

void GlitchingText::SetText(const std::string& s) {
    if (text_) text_->text = s;
}

void GlitchingText::SetColor(engine::Color c) {
    if (text_) text_->color = c;
}

engine::Routine GlitchingText::BlinkText() {
    Report("blink");
    SetText("");
    co_await engine::WaitForSeconds(GlitchSeconds());
    SetText(_text);
}

engine::Routine GlitchingText::ScaleText() {
    Report("scale");
    // Each axis is drawn separately, and a negative factor mirrors the text along that axis.
    const float a = EffectRandom::Range(-2.0f, 2.0f);
    const float b = EffectRandom::Range(-2.0f, 2.0f);
    const float c = EffectRandom::Range(-2.0f, 2.0f);
    WriteScale({a, b, c});
    co_await engine::WaitForSeconds(GlitchSeconds());
    WriteScale(_scale);
}

engine::Routine GlitchingText::OffsetText() {
    Report("offset");
    const float a = EffectRandom::Range(-5.0f, 5.0f);
    const float b = EffectRandom::Range(-5.0f, 5.0f);
    const float c = EffectRandom::Range(-5.0f, 5.0f);
    // The offset starts from the current position, so overlapping offsets add up; the first to
    // finish returns the text to its recorded place.
    const engine::Vec3 p = ReadPosition();
    WritePosition({p.x + a, p.y + b, p.z + c});
    co_await engine::WaitForSeconds(GlitchSeconds());
    WritePosition(_position);
}

engine::Routine GlitchingText::ChangeText() {
    Report("text");
    // The upper bound is exclusive, so the index stays inside PLEAS as long as the list has an
    // entry.
    SetText(
        PLEAS[static_cast<std::size_t>(EffectRandom::Range(0, static_cast<int>(PLEAS.size())))]);
    co_await engine::WaitForSeconds(GlitchSeconds());
    SetText(_text);
}

engine::Routine GlitchingText::ChangeColor() {
    Report("color");
    SetColor(BLOOD);
    co_await engine::WaitForSeconds(GlitchSeconds());
    // Restores the color read in Start, so a color set elsewhere since then is overwritten.
    SetColor(_color);
}

}  // namespace game
