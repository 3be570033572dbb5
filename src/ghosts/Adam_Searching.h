// The stalker, the one ghost not tied to a room. It walks Mark's trail from room to room
// (repeating his door crossings as invisible jumps), chases him along a short path when it sees
// him, walks to where it last saw him, and otherwise searches: a hiding wait or a random walk,
// then a walk back along its own steps until it stands on his trail again. Its touch kills him
// (while it only searches, with a small chance that grows), and it kills the shower, bedroom and
// mirror ghosts it runs into. Around the turns: opening routines, the head starts that hold it
// still, the early warning (its breathing louder and Mark's heartbeat faster as it nears) and
// the blood it leaves behind.
//
// Every pause and head start works by holding isGivingHeadStart, which makes the turn do
// nothing; the routines and the turn share only the flags below.
#pragma once

#include <string>
#include <vector>

#include "actors/ContactKiller.h"
#include "engine/FieldCodec.h"
#include "engine/Ref.h"
#include "ghosts/Enemy.h"

namespace game {

class Throb;

class Adam_Searching : public Enemy, public ContactKiller {
public:
    // --- pauses after a move (story / free game) ---
    float searchWaitAfterMove = 2.0f, freeSearchWaitAfterMove = 2.0f;
    float backtrackWaitAfterMove = 1.0f, freeBacktrackWaitAfterMove = 1.0f;
    float followWaitAfterMove = 1.0f, freeFollowWaitAfterMove = 1.0f;
    float chaseWaitAfterMove = 0.4f, freeChaseWaitAfterMove = 0.5f;
    float pushWaitAfterMove = 0.2f;
    float waitAfterMoveDecrement = 0.001f;

    // --- search lengths; each (min, max) pair is drawn from min to max - 1 ---
    int MinNumberSearches = 2, MaxNumberSearches = 6;
    int FreeMinNumberSearches = 2, FreeMaxNumberSearches = 6;
    int MinNumberBacktracks = 8, MaxNumberBacktracks = 16;
    int FreeMinNumberBacktracks = 4, FreeMaxNumberBacktracks = 8;
    int NumBacktracks = 1;         // walk-back steps this search asks for
    int CurrentNumSearches = 0;    // random steps left in this search
    int CurrentNumBacktracks = 0;  // walk-back step counter, from 1
    int numberSearchesBeforeAlwaysFinding = 1;
    float chanceToHide = 100;  // percent

    // --- killing while searching (percent) ---
    int chanceOfKillingWhileSearching = 5, freeChanceOfKillingWhileSearching = 50;
    int chanceOfKillingWhileSearchingIncrement = 1, freeChanceOfKillingWhileSearchingIncrement = 5;
    int currentChanceOfKillingWhileSearching = 5;

    // --- state ---
    bool SawMark = false;  // chasing him, or walking to where he was seen
    bool isSearching = false;
    bool isBacktracking = false;
    bool isHiding = false;
    bool gaveHeadStartOnChase = false;
    bool hasMarkChangedRoom = false;
    bool isMarkHiding = false;  // his sprite was off at the last frame
    int isMarkHidingConsquitiveSearches = 0;
    bool hasShutdown = false;
    bool KilledBedGhost = false;
    bool isStartFreeCinematic = false;
    engine::Vec3 marksLastPosition{0, 0, 0};
    int xDir = 0, yDir = 0;  // the last straight direction, for the step over the haunted bed
    float timer = 0;         // the shared wait clock: starts at creation and is never reset

    // --- warning, sound and looks ---
    int howManySquaresCloseBeforeWarning = 8;
    engine::AudioClipRef backgroundSound;
    engine::AudioClipRef freeBackgroundSound;
    float backgoundSoundMaxVolume = 0.3f;
    float backgoundSoundMinVolume = 0;
    float backgoundSoundVolume = 0;
    float backgoundSoundVolumeIncrement = 0.00001f;  // per frame
    float backgoundSoundVolumeDecrement = 0.00001f;  // per frame
    std::vector<engine::AudioClipRef> ghostJumpscare;
    engine::AudioClipRef freeJumpscareSound;
    std::string glitchMaterial;
    std::string freeGlitchMaterial;
    float headStartMin = 0.3f, headStartMax = 1.5f;  // seconds
    float WaitAfterKillingGhost = 8.0f;              // seconds

    // --- blood ---
    std::vector<engine::Ref<engine::GameObject>> bloodSpots;
    int bloodSpotDropPercentChance = 30;
    std::vector<engine::TemplateRef> BloodSpotTiles;
    bool createBloodSpots = false;

    // --- the turn ---
    void MoveEnemy() override;
    void CalculateMoveTime();
    void StartBacktracking();
    void Search();
    void Follow();
    bool Chase();
    bool ChaseToLastPosition();
    bool SetFollowToHere();
    engine::Vec2 GetNextBacktrackPosition() const;
    engine::Vec3 GetCurrentPosition() const;
    bool IsVisableAndHasPath();
    // Straight-line distance to Mark under howManySquaresCloseBeforeWarning.
    bool IsCloseToPlayer() override;
    void MarkChangeRoom(engine::Vec2 new_door_position);
    bool IsChasing() const { return chasing_; }
    bool IsPushing() const { return pushing_; }

    // --- contact ---
    bool AttemptMove(int xDir, int yDir) override;
    using Enemy::AttemptMove;
    void OnCantMove(engine::GameObject* hitObject) override;
    // The shower ghost and the bedroom ghost run this when they touch the stalker.
    void ForceOnCantMove(engine::GameObject* hitObject);
    // Mark's own touch: no chance roll.
    void ForceKillPlayer(engine::GameObject* hitObject);
    bool TouchPlayer(Player& player) override;

    // --- pauses, head starts, openings ---
    engine::Routine WaitToMove(float decrement) override;
    engine::Routine StartCinematic();
    engine::Routine StartFreeCinematic();
    engine::Routine DissapearForATime();
    engine::Routine WaitForATime();
    bool IsCloseToPlayerButNotTooClose();
    engine::Routine HideAndWaitForATime();
    engine::Routine GiveHeadStartOnChase();
    engine::Routine GiveHeadStart2();

    // --- warning and blood ---
    void UpdateEarlyWarning();
    void CreateBloodSpot();
    void HideBlood();

    std::string PrefabName() const override { return "Adam_Searching"; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool FreeGame() const;
    bool MarkIsHidden();
    float DistanceToPlayer(bool& ok);
    void SetFlag(bool& flag, const char* name, bool value);
    void SetChasing(bool on);
    void SetPushing(bool on);
    void EndSearch();
    // On the tiles of the room on show (current_screen_start to current_screen_end).
    bool StandsInShownRoom() const;
    // Outside the room on show it would stand in the dark beside it: it goes unseen there, as
    // after a jump, until a shown floor shows it again.
    void GoUnseenOutsideTheShownRoom();
    void KillPrey(engine::GameObject& ghost);
    void PlayKill();
    void ShowBody(bool shown);
    // One step of the story opening's scripted walk.
    void CutsceneStep(int xDir, int yDir);
    void ShrinkTorch();
    void SetMaryStruggle(bool shown);
    void Trigger(const char* name);
    // The early warning's volume: moved toward a bound, clamped there, stored and applied.
    void RaiseVolume(float step);
    void LowerVolume(float step);
    void ApplyVolume();
    Throb* PlayerThrob();
    static void SpeedUpPulse(Throb& throb, float startInterval);
    static void SetPulseInterval(Throb& throb, float seconds);

    bool chasing_ = false;  // the animator's "Chasing", kept here too for an object without one
    bool pushing_ = false;  // likewise "Pushing"
    int changeRoomSubscription_ = 0;
    int reportedVolumeStep_ = 0;  // the loop's volume as last reported, in steps of 0.05
};

}  // namespace game
