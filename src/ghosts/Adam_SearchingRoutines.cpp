// The stalker's timed routines (openings, head starts, the hiding wait, the wait after killing a
// haunted ghost), its early warning and its blood.
#include <algorithm>
#include <cmath>

#include "actors/Player.h"
#include "board/BoardManager.h"
#include "effects/Throb.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "ghosts/Adam_Searching.h"

namespace game {

using engine::GameObject;
using engine::Random;
using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float VOLUME_REPORT_STEP = 0.05f;
}  // namespace

// Sprite and collider go on and off together, so while it is unseen there is also no collider to
// run into. This does not stop its turn; isGivingHeadStart does that.
void Adam_Searching::ShowBody(bool shown) {
    if (auto* sprite = Sprite()) sprite->SetEnabled(shown);
    if (boxCollider) boxCollider->SetEnabled(shown);
}

// ---------------------------------------------------------------- openings

void Adam_Searching::CutsceneStep(int xDir, int yDir) {
    // The opening's walk crosses the tile in front of the starting cupboard, where Mark stands
    // while he hides in it. Hidden, he is inside the cupboard, not in the walk's way: his body is
    // left out of the step's casts, so the walk goes on past him rather than ending in a kill
    // of a player who did what the game asked. Seen, he is in the way as always.
    Player* hidden = nullptr;
    if (GameObject* mark = PlayerObject(); mark && MarkIsHidden())
        hidden = mark->GetComponent<Player>();
    engine::BoxCollider2D* body = hidden ? hidden->boxCollider : nullptr;
    // The collider's state is remembered, so one that was already off stays off. It is off only
    // for this one call, and later casts find Mark again.
    const bool wasOn = body && body->Enabled();
    if (wasOn) body->SetEnabled(false);
    AttemptMove(xDir, yDir);
    if (wasOn) body->SetEnabled(true);
}

// Mark's distance is asked only every 5 seconds, so it stays away for at least 5 and comes back on
// a check that finds him far enough. If he leaves at second 6, it returns at second 10.
engine::Routine Adam_Searching::DissapearForATime() {
    StopPlayingClip(backgroundSound);
    isGivingHeadStart = true;
    ShowBody(false);
    co_await engine::WaitForSeconds(5);
    while (IsCloseToPlayer()) co_await engine::WaitForSeconds(5);
    isGivingHeadStart = false;
    ShowBody(true);
    SetFlag(SawMark, "SawMark", false);
    Trigger("FinishedWaiting");
    if (!GameManager::instance || !GameManager::instance->isGameOver)
        PlayClip(backgroundSound, true, backgoundSoundMinVolume);
}

// isGivingHeadStart is held through the whole walk, so no turn of its own mixes with the scripted
// steps. WaitForATime, started at the end, lets it go.
engine::Routine Adam_Searching::StartCinematic() {
    StopPlayingClip(backgroundSound);
    isGivingHeadStart = true;
    ShowBody(false);
    co_await engine::WaitUntil(
        [] { return GameManager::instance && GameManager::instance->isStartingCutscene; });
    co_await engine::WaitForSeconds(1);
    PlayClip(backgroundSound, true, backgoundSoundMinVolume);
    co_await engine::WaitForSeconds(4);
    ShowBody(true);
    if (GameObject* mark = PlayerObject())
        if (auto* p = mark->GetComponent<Player>()) p->EmmaRunsAway();
    co_await engine::WaitForSeconds(1);
    CutsceneStep(0, 1);
    co_await engine::WaitForSeconds(2);
    CutsceneStep(1, 0);
    co_await engine::WaitForSeconds(1);
    ShowBody(false);
    // From here UpdateEarlyWarning leaves its cutscene case and goes by Mark's distance again,
    // though the walk still has steps to take.
    if (GameManager::instance) GameManager::instance->isStartingCutscene = false;
    CutsceneStep(1, 0);
    co_await engine::WaitForSeconds(0.5f);
    CutsceneStep(1, 0);
    co_await engine::WaitForSeconds(0.5f);
    CutsceneStep(1, 0);
    co_await engine::WaitForSeconds(0.5f);
    ShowBody(true);
    CutsceneStep(1, 0);
    co_await engine::WaitForSeconds(0.5f);
    // The walk ends in the room beside the one Mark hides in, which is not on show.
    GoUnseenOutsideTheShownRoom();
    SetFlag(SawMark, "SawMark", false);
    marksLastPosition = GetCurrentPosition();
    StartCoroutine(WaitForATime());
}

engine::Routine Adam_Searching::StartFreeCinematic() {
    co_await engine::WaitUntil(
        [] { return GameManager::instance && GameManager::instance->isStartingFreeGameCinematic; });
    co_await engine::WaitUntil([this] {
        auto* sprite = Sprite();
        return sprite && sprite->Enabled();
    });
    // While isStartingFreeGameCinematic is set, UpdateEarlyWarning does nothing until this flag is
    // up, so breathing and heartbeat begin to rise only here.
    isStartFreeCinematic = true;
    if (SoundManager* sound = SoundManager::instance) {
        sound->backgroundVolume = 0.5f;
        sound->RandomizeLoopingBackground({freeBackgroundSound});
    }
    co_await engine::WaitForSeconds(3);
    // Each step nearer the camera, it grows.
    AttemptMove(0, -1);
    gameObject().SetLocalScale({1.5f, 1.5f, 0});
    co_await engine::WaitForSeconds(0.2f);
    AttemptMove(1, 0);
    gameObject().SetLocalScale({2.0f, 2.0f, 0});
    co_await engine::WaitForSeconds(0.2f);
    AttemptMove(1, 0);
    gameObject().SetLocalScale({2.5f, 2.5f, 0});
    co_await engine::WaitForSeconds(0.2f);
    AttemptMove(1, 0);
    gameObject().SetLocalScale({3.0f, 3.0f, 0});
    SetFlag(SawMark, "SawMark", false);
    isStartFreeCinematic = false;
    marksLastPosition = GetCurrentPosition();
    StartCoroutine(WaitForATime());
    gameObject().SetLocalScale({1, 1, 0});
}

// ---------------------------------------------------------------- waits and head starts

bool Adam_Searching::IsCloseToPlayerButNotTooClose() {
    // The question also moves the shared clock on, so it must be asked once a frame; twice would
    // count the same frame double.
    timer += GetWorld().time.deltaTime;
    bool ok = false;
    const float d = DistanceToPlayer(ok);
    // True only between 1 tile and the warning distance, both ends left out, and while the clock
    // has not passed 10. Started with timer at 7, a wait lasts about 3 more seconds at most.
    // Without a distance (ok false) the wait ends at once.
    return ok && d > 1 && d < static_cast<float>(howManySquaresCloseBeforeWarning) && timer <= 10;
}

engine::Routine Adam_Searching::WaitForATime() {
    isGivingHeadStart = true;
    while (IsCloseToPlayerButNotTooClose()) co_await engine::NextFrame();
    isGivingHeadStart = false;
    Trigger("FinishedWaiting");
    StartBacktracking();
    // The free game's stalker starts out as if it had just seen him.
    if (FreeGame()) SetFlag(SawMark, "SawMark", true);
}

// It sits still until the clock passes 5 or isMarkHiding is off, then turns to the walk back.
engine::Routine Adam_Searching::HideAndWaitForATime() {
    SetFlag(isHiding, "isHiding", true);
    isGivingHeadStart = true;
    for (;;) {
        timer += GetWorld().time.deltaTime;
        if (timer > 5 || !isMarkHiding) break;
        co_await engine::NextFrame();
    }
    isGivingHeadStart = false;
    Trigger("FinishedWaiting");
    SetFlag(isBacktracking, "isBacktracking", true);
    CurrentNumBacktracks = 1;
    SetFlag(isSearching, "isSearching", true);
    SetChasing(false);
    // While isHiding is set, UpdateEarlyWarning lets the breathing fade however near Mark is, the
    // openings aside; clearing it lets the warning rise again.
    SetFlag(isHiding, "isHiding", false);
    waitAfterMove = followWaitAfterMove;
}

engine::Routine Adam_Searching::GiveHeadStartOnChase() {
    isGivingHeadStart = true;
    co_await engine::WaitForSeconds(Random::Range(headStartMin, headStartMax));
    gaveHeadStartOnChase = true;
    isGivingHeadStart = false;
}

engine::Routine Adam_Searching::GiveHeadStart2() {
    // Cleared first, so only a room change during this wait cuts it short; an earlier one does not
    // count. The hold itself is not taken here: the caller must have set isGivingHeadStart.
    hasMarkChangedRoom = false;
    float clock = 0;
    while (!hasMarkChangedRoom && clock < WaitAfterKillingGhost) {
        clock += GetWorld().time.deltaTime;
        co_await engine::NextFrame();
    }
    isGivingHeadStart = false;
    Trigger("FinishedWaiting");
    AttemptMoveNoClip<Player>(0, -1);
    SetMaryStruggle(false);
}

engine::Routine Adam_Searching::WaitToMove(float decrement) {
    isWaitingToMove = true;
    // The shorter wait is kept for the next move too: 2.0 less 0.001 is 1.999, then 1.998, never
    // below minWaitAfterMove.
    waitAfterMove = std::max(waitAfterMove - decrement, minWaitAfterMove);
    float remaining = waitAfterMove;
    for (;;) {
        // A searching stalker that catches sight of him acts on the next frame.
        if (remaining <= 0 || (isSearching && !MarkIsHidden() && IsVisableAndHasPath())) break;
        remaining -= GetWorld().time.deltaTime;
        co_await engine::NextFrame();
    }
    isWaitingToMove = false;
}

// ---------------------------------------------------------------- early warning

Throb* Adam_Searching::PlayerThrob() {
    GameObject* mark = PlayerObject();
    GameObject* child = mark ? mark->FindChild("Throb") : nullptr;
    return child ? child->GetComponent<Throb>() : nullptr;
}

void Adam_Searching::SetPulseInterval(Throb& throb, float seconds) {
    throb.SetSecondsBetweenThrobs(seconds);  // held to the heartbeat's own bounds
}

void Adam_Searching::SpeedUpPulse(Throb& throb, float startInterval) {
    // startInterval counts only when the heartbeat was still. After that each call takes 0.001
    // seconds off, so 100 calls from 1.0 lead to about 0.9 if the bounds allow it.
    if (!throb.isGoing) {
        throb.isGoing = true;
        SetPulseInterval(throb, startInterval);
    }
    SetPulseInterval(throb, throb.SecondsBetweenThrobs() - 0.001f);
}

void Adam_Searching::RaiseVolume(float step) {
    backgoundSoundVolume = std::min(backgoundSoundVolume + step, backgoundSoundMaxVolume);
    ApplyVolume();
}

void Adam_Searching::LowerVolume(float step) {
    // At the bottom std::max gives back the minimum itself, which is why UpdateEarlyWarning can
    // compare the two floats with ==.
    backgoundSoundVolume = std::max(backgoundSoundVolume - step, backgoundSoundMinVolume);
    ApplyVolume();
}

void Adam_Searching::ApplyVolume() {
    if (efxSource) efxSource->volume = backgoundSoundVolume;
    // The small addition keeps rounding from losing a step: 0.15 / 0.05 can come out just under 3
    // and would floor to 2. A volume of 0.17 gives step 3 as well, so nothing new is reported.
    const int step =
        static_cast<int>(std::floor(backgoundSoundVolume / VOLUME_REPORT_STEP + 1e-4f));
    if (step == reportedVolumeStep_) return;
    reportedVolumeStep_ = step;
    // The volume is built from the whole step, 3 * 5 / 100 = 0.15, so VOLUME_REPORT_STEP and this
    // sum must be changed together.
    engine::trace::Emit("sound", engine::Json{{"clip", backgroundSound.name},
                                              {"source", "Adam Searching"},
                                              {"volume", static_cast<double>(step) * 5 / 100}});
}

void Adam_Searching::UpdateEarlyWarning() {
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    Throb* throb = PlayerThrob();
    // The openings are asked about first and return, so distance and sight play no part while one
    // runs.
    if (gm->isStartingFreeGameCinematic) {
        if (!isStartFreeCinematic) return;
        RaiseVolume(0.01f);
        if (throb) SpeedUpPulse(*throb, 1.0f);
        return;
    }
    if (gm->isStartingCutscene) {
        RaiseVolume(backgoundSoundVolumeIncrement);
        if (throb) SpeedUpPulse(*throb, 1.0f);
        return;
    }
    const bool close = IsCloseToPlayer();
    // In plain sight the pulse jumps to 0.25 at once. Near but held still or without a path, it
    // quickens bit by bit from 0.5 instead.
    if (close && !isGivingHeadStart && !isHiding && IsVisableAndHasPath()) {
        RaiseVolume(backgoundSoundVolumeIncrement);
        if (throb) {
            SetPulseInterval(*throb, 0.25f);
            throb->isGoing = true;
        }
    } else if (close && !isHiding) {
        RaiseVolume(backgoundSoundVolumeIncrement + 0.01f);
        if (throb) SpeedUpPulse(*throb, 0.5f);
    } else {
        LowerVolume(isHiding ? 0.00001f : backgoundSoundVolumeDecrement);
        if (throb) {
            SetPulseInterval(*throb, throb->SecondsBetweenThrobs() + 0.001f);
            // The heartbeat slows while the breathing fades and stops only when the volume has
            // reached its minimum.
            if (backgoundSoundVolume == backgoundSoundMinVolume) throb->isGoing = false;
        }
    }
}

// ---------------------------------------------------------------- blood

void Adam_Searching::CreateBloodSpot() {
    if (!createBloodSpots) return;
    // Rolls run from 0 to 99, so a chance of 30 lets 0 to 29 through.
    if (Random::Range(0, 100) >= bloodSpotDropPercentChance) return;
    GameManager* gm = GameManager::instance;
    const auto* tiles = gm ? gm->GetSavedStaticObjects() : nullptr;
    if (!tiles) return;
    const Vec3 here = gameObject().Position();
    const tile* under =
        tiles->Get(static_cast<int>(std::trunc(here.x)), static_cast<int>(std::trunc(here.y)));
    if (!under || !IsFloor(under->layer_0)) return;
    if (BloodSpotTiles.empty()) return;  // the template's load check asks for one
    const auto& pick = BloodSpotTiles[static_cast<std::size_t>(
        Random::Range(0, static_cast<int>(BloodSpotTiles.size())))];
    const float dx = Random::Range(-0.5f, 0.6f);
    const float dy = Random::Range(-0.5f, 0.6f);
    GameObject* spot = GetWorld().Instantiate(std::string(BoardManager::PREFABS_PATH) + pick.name,
                                              Vec3{here.x + dx, here.y + dy, 0});
    if (!spot) return;
    // It starts unseen; the floor under it shows it (VisableOnFloor on the template).
    if (auto* sprite = spot->GetComponent<engine::SpriteRenderer>()) sprite->color = {1, 1, 1, 0};
    bloodSpots.emplace_back(spot);
}

// The spots stay in the list and in the world with alpha 0; entries whose object is gone are
// skipped.
void Adam_Searching::HideBlood() {
    for (auto& spot : bloodSpots)
        if (spot)
            if (auto* sprite = spot->GetComponent<engine::SpriteRenderer>())
                sprite->color = {1, 1, 1, 0};
}

}  // namespace game
