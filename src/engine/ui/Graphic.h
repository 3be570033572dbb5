// What UI texts and images share: a colour, whether taps land on it, and a display alpha kept
// apart from the colour. The display alpha is what CrossFadeAlpha fades: the colour stays as
// data wrote it, and what is drawn is colour alpha x display alpha x canvas-group alpha.
//
// A fade moves the display alpha in a straight line from its value when the fade starts to the
// target over `duration` seconds (game time, or real time with ignoreTimeScale) and then sets
// it to the target exactly, so `DisplayAlpha() == 0` is a safe thing to wait for. Fades are
// stepped by the UI system after Update, every frame, also while the element is hidden; a new
// fade replaces a running one.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/MemberField.h"

namespace engine {

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;  // whether taps on it reach it (and stop there)

    float DisplayAlpha() const { return displayAlpha_; }
    // Sets the display alpha at once and ends any fade.
    void SetDisplayAlpha(float alpha);
    // `alpha` is clamped to 0..1; a duration of 0 or less sets it at once.
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    bool IsFading() const { return fading_; }
    // Advances a running fade; false once it has arrived (or none runs).
    bool StepFade(float scaledDt, float unscaledDt);

    // The colour drawn before canvas groups apply: colour with alpha times the display alpha.
    Color DrawColor() const { return {color.r, color.g, color.b, color.a * displayAlpha_}; }

    // Adds the shared fields to a registered type.
    template <class T>
    static void AddFields(TypeBuilder<T>& type) {
        type.Field(MemberField<T>("color", &Graphic::color))
            .Field(MemberField<T>("raycastTarget", &Graphic::raycastTarget));
    }

private:
    float displayAlpha_ = 1;
    bool fading_ = false;
    bool fadeIgnoresTimeScale_ = false;
    float fadeFrom_ = 1;
    float fadeTo_ = 1;
    double fadeDuration_ = 0;
    double fadeElapsed_ = 0;
};

}  // namespace engine
