// Emma, Mark's companion: the mirror ghost he carries as a child. She never hunts. She stays
// hidden until both haunted-room ghosts are dead (or the opening cut-scene calls her out), then
// floats at his side, drifting to a side as he turns, pulsing between faint and visible. She
// hides with him, runs away in the opening cut-scene and leaves him at the exit. Mark calls her
// operations by name (MoveUp, MoveDown, MoveLeft, MoveRight, Hide, Show, Die, RunAway).
#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/Routine.h"
#include "ghosts/Enemy.h"

namespace game {

class PushingMirrorGhost : public Enemy {
public:
    float fadeSpeed = 1.0f;         // opacity per second of a normal pulse
    float currentFadeSpeed = 1.0f;  // the speed in use (100 while hidden with Mark)
    float maxAlpha = 0.95f;
    float minAlpha = 0.25f;
    float secondsBetweenFades = 1.0f;  // the rest at the faint end of each pulse
    float floatSpeed = 0.5f;           // share of the way to `destination` per second of drift
    bool isHiding = false;
    engine::Vec3 destination{};  // where she drifts to, in Mark's space
    bool isForceFadeOut = false;

    bool IsFadingInAndOut() const { return isFadingInAndOut; }
    bool IsFadingOut() const { return isFadingOut; }
    bool IsFadingIn() const { return isFadingIn; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void MoveEnemy() override;

    // --- drifts, as Mark turns ---
    void MoveLeft();
    void MoveRight();
    void MoveUp();
    void MoveDown();
    void MoveFarLeft();
    void MoveFarRight();
    void SnapBack();

    void Hide();
    void Show();
    void RunAway();
    void Die();

    engine::Routine FloatMovement(engine::Vec3 stored_destination);
    engine::Routine FadeInAndOut();
    engine::Routine ForceFadeOut();

    // Never saved with a room (she goes with Mark), but she is of the mirror ghosts' kind.
    std::string PrefabName() const override { return "MirrorGhost"; }

    static constexpr const char* TRACE_NAME = "Emma";

private:
    void DriftTo(engine::Vec3 offset, int sortingOrder);
    float Opacity() const;
    void SetOpacity(float alpha);
    bool SpriteOn() const;
    void SetSpriteOn(bool on);
    bool StartingDeath() const;
    void Appear();

    bool isFadingInAndOut = false;
    bool isFadingOut = false;
    bool isFadingIn = false;
    bool traced_ = false;  // the run trace has heard she appeared
};

}  // namespace game
