// The glitching text for rich texts. It differs from GlitchingText in that a scale or a jump is
// not started while one of its kind is under way (isScaleText, isOffsetText), a scale leaves z
// at 0 and a jump keeps z, jumps go up to 10 canvas units, both are written to the log, and
// the position it records and restores is the local one (for a UI element the two are the
// same: its anchored position).
#pragma once

#include "effects/GlitchingText.h"

namespace game {

class GlitchingTextMeshProUGUI : public GlitchingText {
public:
    bool isScaleText = false;
    bool isOffsetText = false;

    engine::Routine ScaleText() override;
    engine::Routine OffsetText() override;

protected:
    bool MayScale() const override { return !isScaleText; }
    bool MayOffset() const override { return !isOffsetText; }
    engine::Vec3 ReadPosition() const override;
    void WritePosition(engine::Vec3 p) override;
    void RestoreAll() override;
};

}  // namespace game
