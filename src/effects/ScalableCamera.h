// Keeps the main camera's view fitted to the screen: on screens at least as wide as the design
// the visible height is fixed; on narrower ones it grows so the visible width stays the same.
#pragma once

#include "engine/Component.h"

namespace game {

class ScalableCamera : public engine::Component {
public:
    enum class ScreenOrientation { Portrait, LandscapeLeft };

    float TargetWidth = 960;   // design width, pixels
    float TargetHeight = 540;  // design height, pixels
    int PixelsToUnits = 30;    // pixels per world unit of the design
    ScreenOrientation LastScreenOrientation = ScreenOrientation::LandscapeLeft;

    void Start() override { SetCameraScale(); }
    void Update() override { SetCameraScale(); }
    void SetCameraScale();
};

// Outlines this object's colliders while debug drawing is on: edges in yellow, boxes in red.
class CBoundary : public engine::Component {
public:
    bool DrawBox = true;
    void Update() override;
};

}  // namespace game
