/*
 * Runs the scale and jump disturbances as coroutines that raise a flag, write a random value,
 * sleep, put back the value recorded at start and lower the flag. MayScale and MayOffset answer
 * from those flags, which is how a second disturbance of the same kind is held off during the
 * sleep.
 */
#include "effects/GlitchingTextMeshProUGUI.h"

#include <cstdio>
#include <string>

#include "effects/EffectRandom.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

std::string Describe(engine::Vec3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", static_cast<double>(v.x),
                  static_cast<double>(v.y), static_cast<double>(v.z));
    return buf;
}

}  // namespace

engine::Vec3 GlitchingTextMeshProUGUI::ReadPosition() const {
    if (rect_) return GlitchingText::ReadPosition();
    return gameObject().LocalPosition();
}

void GlitchingTextMeshProUGUI::WritePosition(engine::Vec3 p) {
    if (rect_) {
        GlitchingText::WritePosition(p);
        return;
    }
    gameObject().SetLocalPosition(p);
}

void GlitchingTextMeshProUGUI::RestoreAll() {
    GlitchingText::RestoreAll();
    // A routine stopped halfway does not reach its last line; a flag left set would make MayScale
    // or MayOffset refuse from then on.
    isScaleText = false;
    isOffsetText = false;
}

engine::Routine GlitchingTextMeshProUGUI::ScaleText() {
    isScaleText = true;
    Report("scale");
    const engine::Vec3 s{EffectRandom::Range(-2.0f, 2.0f), EffectRandom::Range(-2.0f, 2.0f), 0};
    WriteScale(s);
    engine::Log("Glitch scale " + Describe(s));
    co_await engine::WaitForSeconds(GlitchSeconds());
    WriteScale(_scale);
    isScaleText = false;
}

engine::Routine GlitchingTextMeshProUGUI::OffsetText() {
    isOffsetText = true;
    Report("offset");
    const engine::Vec3 by{EffectRandom::Range(-10.0f, 10.0f), EffectRandom::Range(-10.0f, 10.0f),
                          0};
    // The jump starts from the present position but ends at the recorded one: from 100, a by.x of
    // 7 gives 107, then _position.x is written.
    const engine::Vec3 p = ReadPosition();
    WritePosition({p.x + by.x, p.y + by.y, p.z});
    engine::Log("Glitch offset " + Describe(by));
    co_await engine::WaitForSeconds(GlitchSeconds());
    WritePosition(_position);
    isOffsetText = false;
}

}  // namespace game
