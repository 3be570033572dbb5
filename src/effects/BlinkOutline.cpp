/*
 * Starts flickers by a roll per frame and counts the flips still owed, so that disabling can
 * settle them at once.
 */
#include "effects/BlinkOutline.h"

#include "effects/EffectRandom.h"
#include "engine/GameObject.h"
#include "engine/ui/Outline.h"

namespace game {

void BlinkOutline::Start() {
    Outline = gameObject().GetComponent<engine::Outline>();
}

void BlinkOutline::Update() {
    if (!Outline) return;
    const int r = EffectRandom::Range(1, 1001);
    // Rolls run from 1 to 1000, so 10 hits on 1 to 10, and 0 never hits.
    if (ChanceOfBlink >= r) StartCoroutine(Flicker());
}

void BlinkOutline::Flip() {
    if (Outline) Outline->SetEnabled(!Outline->Enabled());
}

engine::Routine BlinkOutline::Flicker() {
    Flip();
    ++owed_;
    co_await engine::WaitForSeconds(0.1f);
    --owed_;
    Flip();
}

void BlinkOutline::OnDisable() {
    // Hiding stops the flickers' routines; their flips back happen now instead.
    if (owed_ % 2 != 0) Flip();
    // An even number of owed flips cancels out, so only an odd count needed one above.
    owed_ = 0;
}

}  // namespace game
