// The ghost base. Every ghost kind is a tile mover that the game controller drives turn by
// turn: it registers itself on creation, and from then on the controller calls MoveEnemy once a
// frame unless the ghost is pausing between moves (isWaitingToMove). What all kinds share lives
// here: the pause after a move, the head start, the default touch that hurts Mark, the ghost's
// own sound source, its saved position, questions about Mark's trail and a short path search
// over the floor's saved tiles.
//
// Virtual slots after the mover's: MoveEnemy, GiveHeadStart, LoadState and SaveState (final:
// the position is all a ghost saves), WaitToMove, PrefabName.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "actors/MovingObject.h"
#include "board/StateLoadable.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"

namespace engine {
class Animator;
class AudioSource;
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace game {

class Enemy : public MovingObject, public StateLoadable {
public:
    // Index into Mark's movement history of the next trail point this ghost will step to.
    int current_follow = 0;
    int playerDamage = 1;
    engine::Animator* animator = nullptr;  // found on creation and again on a load
    engine::Ref<engine::GameObject> player;
    // While set the ghost does not step; kinds test it first in their turn.
    bool isGivingHeadStart = true;
    float headStartAmmount = 0.5f;  // seconds
    float ghost_min_alpha = 0.2f;   // the opacity a faint ghost is drawn at when revealed
    float GhostKillThreshold = 0.95f;
    // The lines the game-over screen picks from when this ghost ends a story run.
    std::vector<std::string> GameOverText;
    bool isJumpScaring = false;
    float waitAfterMove = 1.0f;  // seconds; a decrement passed to WaitToMove stays in it
    float minWaitAfterMove = 0.1f;
    std::vector<engine::AudioClipRef> DeathSound;
    std::vector<engine::AudioClipRef> JumpScareSound;
    engine::AudioSource* efxSource = nullptr;  // the AudioSource on the ghost's own object
    // True while the ghost pauses between moves; the turn loop skips it then.
    bool isWaitingToMove = false;

    // --- turns ---
    // One turn: decide and start a move. Called at most once per frame by the controller.
    virtual void MoveEnemy() {}
    // Waits headStartAmmount seconds, then lets the ghost move.
    virtual engine::Routine GiveHeadStart();
    // The pause after a move: waitAfterMove shrinks by `decrement` (never below the minimum)
    // and keeps the shrunk value, then the ghost waits that long.
    virtual engine::Routine WaitToMove(float decrement);

    // --- the mover's slots ---
    void Awake() override;
    // The run trace hears of the ghost's arrival (where its saved state put it), of every step
    // it completes and of its going; kinds that have an Update of their own call this one.
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    bool AttemptMove(int xDir, int yDir) override;
    using MovingObject::AttemptMove;
    // The touch that hurts Mark: LoseFood, the attack picture, then the ghost stops for good.
    // Nothing while he is between rooms.
    void OnCantMove(engine::GameObject* hitObject) override;

    // --- saved state: the position only ---
    bool LoadState(const States& states) final;
    States SaveState() final;
    // Kinds that are saved with a room give the template they are made from again.
    std::string PrefabName() const override { return {}; }
    // "(12.0, 7.0, 0.0)" back into a position; absent when it is not that shape.
    static std::optional<engine::Vec3> ConvertToVector3(const std::string& rString);

    // --- Mark's trail ---
    engine::Vec2 GetNextPosition();
    bool IsPositionAlongFollow(engine::Vec2 position) const;
    bool SetClosestPositionAlongFollow();
    engine::Vec2 GetLastPosition() const;
    virtual bool IsCloseToPlayer();
    bool IsPositionCloseToPlayer(engine::Vec2 position) const;

    // --- path search and tile kinds ---
    // Up to 20 expansions over the floor's saved tiles; the path runs from `end` back to
    // `start`, both included. Empty when there is none within reach or anything fails.
    std::vector<engine::Vec2> FindPath(engine::Vec2 start, engine::Vec2 end,
                                       bool onlyLoadedTiles) const;
    static bool IsFloor(const std::optional<std::string>& tileType);
    static bool IsWall(const std::optional<std::string>& tileType);
    static bool IsDoor(const std::optional<std::string>& door_type);
    static bool IsFurnature(const std::optional<std::string>& type);

    // --- sound, all on efxSource ---
    void PlayClip(const engine::AudioClipRef& clip, bool loop, float volume);
    void StopPlayingClip(const engine::AudioClipRef& clip);
    void StopPlaying();
    void IncreaseVolume(float volume);
    void DecreaseVolume(float volume);

    // --- appearance ---
    void Hide();
    bool EnemyIsBlockingMovements() const;
    bool GetIsJumpScaring() const { return isJumpScaring; }

protected:
    engine::SpriteRenderer* Sprite() const;
    // Mark's object, looked up again when the one known has gone or was never found (a ghost
    // made before Mark).
    engine::GameObject* PlayerObject();
    // The mover on Mark's object: his trail.
    MovingObject* PlayerMover() const;
    // Moves the object and its body onto `position` at once.
    void PlaceAt(engine::Vec3 position);
    // The name the run trace knows this ghost by: its PrefabName.
    std::string TraceName() const { return PrefabName(); }
    bool ReportsOwnSteps() const override { return true; }

private:
    int tracedSteps_ = 0;  // completed steps already reported
    bool spawned_ = false;
};

}  // namespace game
