// A text that glitches: at every fixed step it rolls five chances, in this order, and each that
// hits starts a short disturbance that undoes itself after 0.1 to 0.5 s:
//   BlinkText    the text goes blank
//   ScaleText    the element is scaled to random sizes from -2 to 2 on each axis
//   OffsetText   the element jumps by up to 5 canvas units on each axis
//   ChangeText   the text becomes "help me", "find me" or "save me"
//   ChangeColor  the text turns blood red (#a00d0d)
// Disturbances of one kind may overlap, and each puts back the value recorded at start when its
// own wait ends, so the first to end restores the text for all (overlapping jumps add up until
// then). A text changed by other code after start is put back to the recorded one by the next
// blink or swap; place a glitch with blinks or swaps only on texts nothing else writes.
//
// The text is the Text on the same object. Position and scale are its RectTransform's anchored
// position and scale (a UI element's own transform takes no part in its layout), or the
// object's transform when it has none. Hidden mid-glitch, it puts back every recorded value at
// once, since the routines that would have done it stop with it.
#pragma once

#include <array>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class Text;
class RectTransform;
}  // namespace engine

namespace game {

class GlitchingText : public engine::Component {
public:
    static constexpr std::array<const char*, 3> PLEAS{"help me", "find me", "save me"};
    static constexpr engine::Color BLOOD{0xa0 / 255.0f, 0x0d / 255.0f, 0x0d / 255.0f, 1};

    // Percent per fixed step; 0 never, 100 at every step.
    float ChanceOfBlinkingText = 0;
    float ChanceOfScalingText = 0;
    float ChanceOfOffsettingText = 0;
    float ChanceOfChangingText = 0;
    float ChanceOfChangingColor = 0;

    // Recorded at start.
    std::string _text;
    engine::Vec3 _scale{1, 1, 1};
    engine::Vec3 _position{};
    engine::Color _color{1, 1, 1, 1};

    virtual engine::Routine BlinkText();
    virtual engine::Routine ScaleText();
    virtual engine::Routine OffsetText();
    virtual engine::Routine ChangeText();
    virtual engine::Routine ChangeColor();

    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

protected:
    // The rich variant's guards; the plain text starts every disturbance that hits.
    virtual bool MayScale() const { return true; }
    virtual bool MayOffset() const { return true; }
    virtual engine::Vec3 ReadPosition() const;
    virtual void WritePosition(engine::Vec3 p);
    virtual void RestoreAll();

    engine::Vec3 ReadScale() const;
    void WriteScale(engine::Vec3 s);
    void SetText(const std::string& s);
    void SetColor(engine::Color c);
    float Roll() const;
    static float GlitchSeconds();
    void Report(const char* kind) const;

    engine::Ref<engine::Text> text_;
    engine::Ref<engine::RectTransform> rect_;
    bool started_ = false;
};

}  // namespace game
