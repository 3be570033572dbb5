// The stalker's turn: following, chasing, going to the last sighting and searching, its touch and
// its every-frame bookkeeping. Its timed routines, warning and blood are in
// Adam_SearchingRoutines.cpp.
#include "ghosts/Adam_Searching.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "actors/Player.h"
#include "actors/Torch.h"
#include "board/BoardManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/GameManager.h"
#include "ghosts/StalkerPrey.h"

namespace game {

using engine::GameObject;
using engine::Random;
using engine::Vec2;
using engine::Vec3;

// ---------------------------------------------------------------- small helpers

namespace {
// The whole tile nearest to `p`.
Vec2 OnTheGrid(Vec2 p) {
    // A spot at (4, 6.9) gives the tile (4, 7). Halves round away from zero, so 2.5 becomes 3 and
    // -2.5 becomes -3.
    return {std::round(p.x), std::round(p.y)};
}

// The haunted bed's middle piece, as made from its template (which adds "(Clone)").
bool ContainsBedMiddle(const std::string& name) {
    static const std::string BED = "MidBedHauntedFurnature";
    return name == BED || name == BED + "(Clone)";
}
}  // namespace

bool Adam_Searching::FreeGame() const {
    return GameManager::instance && GameManager::instance->isFreeGame;
}

// With no player object he counts as not hidden. The Player component answers if there is one;
// otherwise the sprite decides, and a missing sprite counts as hidden.
bool Adam_Searching::MarkIsHidden() {
    GameObject* mark = PlayerObject();
    if (!mark) return false;
    if (auto* p = mark->GetComponent<Player>()) return !p->IsSpriteVisible();
    auto* sprite = mark->GetComponent<engine::SpriteRenderer>();
    return !sprite || !sprite->Enabled();
}

void Adam_Searching::SetFlag(bool& flag, const char* name, bool value) {
    // Callers set flags on every turn, so unchanged values return here and the trace gets one
    // entry per real change.
    if (flag == value) return;
    flag = value;
    engine::trace::Emit("flag",
                        engine::Json{{"name", std::string("stalker.") + name}, {"value", value}});
}

void Adam_Searching::SetChasing(bool on) {
    if (animator) animator->SetBool("Chasing", on);
    SetFlag(chasing_, "Chasing", on);
}

void Adam_Searching::SetPushing(bool on) {
    if (animator) animator->SetBool("Pushing", on);
    SetFlag(pushing_, "Pushing", on);
}

void Adam_Searching::Trigger(const char* name) {
    if (animator) animator->SetTrigger(name);
}

// ---------------------------------------------------------------- creation and every frame

void Adam_Searching::Awake() {
    Enemy::Awake();
    GameManager* gm = GameManager::instance;
    if (FreeGame()) {
        StartCoroutine(StartFreeCinematic());
    } else if (gm && gm->isDoorStuck) {
        StartCoroutine(StartCinematic());
    } else {
        StartCoroutine(DissapearForATime());
    }
    // A stalker created after the bedroom ghost's death starts out as the one that killed it,
    // which also decides the clip list PlayKill draws from.
    if (gm && gm->isBedroomGhostDead) {
        Trigger("KillingBedGhost");
        KilledBedGhost = true;
    }
    marksLastPosition = {0, 0, 0};
    currentChanceOfKillingWhileSearching = chanceOfKillingWhileSearching;
    // These values replace ones set just above, so this block has to come after them. Both clip
    // lists get the same single clip, so PlayKill sounds the same whichever list it picks.
    if (FreeGame()) {
        JumpScareSound = {freeJumpscareSound};
        ghostJumpscare = {freeJumpscareSound};
        currentChanceOfKillingWhileSearching = freeChanceOfKillingWhileSearching;
        SetPushing(true);
        if (auto* sprite = Sprite()) sprite->material = freeGlitchMaterial;
        PlayClip(backgroundSound, true, 0);
    }
}

void Adam_Searching::OnEnable() {
    // An id of 0 means not subscribed, so being enabled again does not subscribe twice. The
    // callback holds `this`, which is why OnDestroy has to unsubscribe.
    if (changeRoomSubscription_ != 0) return;
    changeRoomSubscription_ =
        BoardManager::OnChangeRoom.Subscribe([this](Vec2 door) { MarkChangeRoom(door); });
}

void Adam_Searching::OnDestroy() {
    if (changeRoomSubscription_ != 0)
        BoardManager::OnChangeRoom.Unsubscribe(changeRoomSubscription_);
    changeRoomSubscription_ = 0;
    Enemy::OnDestroy();
}

void Adam_Searching::MarkChangeRoom(Vec2) {
    hasMarkChangedRoom = true;
    // Left behind in a room no longer shown.
    GoUnseenOutsideTheShownRoom();
}

// Zero alpha does more than hide the sprite: IsVisableAndHasPath returns false for it, so the
// stalker cannot begin a chase until its alpha is raised again.
void Adam_Searching::GoUnseenOutsideTheShownRoom() {
    if (!StandsInShownRoom())
        if (auto* sprite = Sprite()) sprite->color.a = 0;
}

bool Adam_Searching::StandsInShownRoom() const {
    GameManager* gm = GameManager::instance;
    const auto* board = gm ? gm->gameObject().GetComponent<BoardManager>() : nullptr;
    if (!board) return true;  // no floor to leave it behind in
    const Vec2 from = board->current_screen_start, to = board->current_screen_end;
    const Vec2 at = BodyPosition();
    // In the middle of a step the stalker belongs to the nearest tile, and both edges of the
    // screen count as inside. With a screen ending at x = 7, 7.4 is still in the room and 7.6 is
    // not.
    const float x = std::round(at.x), y = std::round(at.y);
    return x >= from.x && x <= to.x && y >= from.y && y <= to.y;
}

void Adam_Searching::Update() {
    Enemy::Update();
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    // The test of `pushing_` lets this run once. Repeated every frame, it would overwrite the
    // waits that the turn sets for chasing, searching and following.
    if (!pushing_ && gm->isBathroomGhostDead && gm->isBedroomGhostDead) {
        SetPushing(true);
        waitAfterMove = pushWaitAfterMove;
    }
    const bool over = gm->isGameOver || gm->isGameWon;
    if (!hasShutdown && over) {
        StopPlayingClip(backgroundSound);
        hasShutdown = true;
    }
    if (over) return;
    if (!isGivingHeadStart || isHiding || gm->isStartingCutscene || gm->isStartingFreeGameCinematic)
        UpdateEarlyWarning();
    const bool hidden = MarkIsHidden();
    // Hidden last frame and visible now means that Mark has just come out. The raised kill chance
    // and the count of searches start afresh, so `isMarkHiding` may be updated only after this
    // comparison.
    if (isMarkHiding && !hidden) {
        currentChanceOfKillingWhileSearching =
            FreeGame() ? freeChanceOfKillingWhileSearching : chanceOfKillingWhileSearching;
        isMarkHidingConsquitiveSearches = 0;
    }
    isMarkHiding = hidden;
}

// ---------------------------------------------------------------- the turn

void Adam_Searching::CalculateMoveTime() {
    if (isSearching || isBacktracking) {
        moveTime = 2.0f;
        return;
    }
    GameManager* gm = GameManager::instance;
    // Chasing with both reductions takes 0.4 - 0.1 - 0.1 = 0.2, and following with one of the two
    // ghosts dead takes 0.4. Pushing earns both reductions by itself, and dead ghosts add nothing
    // on top of it.
    moveTime = chasing_ ? 0.4f : 0.5f;
    if (pushing_ || (gm && gm->isBathroomGhostDead)) moveTime -= 0.1f;
    if (pushing_ || (gm && gm->isBedroomGhostDead)) moveTime -= 0.1f;
}

// Takes one turn, unless a head start or a step is under way. With a path to Mark, or while
// backtracking, the stalker chases if `SawMark` is set and searches if it is not. With neither, it
// follows his trail, or heads for the last sighting if it had seen him. Every branch ends in the
// wait before the next turn.
void Adam_Searching::MoveEnemy() {
    if (isGivingHeadStart || isMoving) return;
    CalculateMoveTime();
    const bool visible = IsVisableAndHasPath();
    if (visible || isBacktracking) {
        // Sight is tested again because backtracking enters this branch without a path. A hidden
        // Mark cannot start a chase, but hiding does not end one, since `SawMark` stays set.
        if (!chasing_ && !MarkIsHidden() && IsVisableAndHasPath()) {
            SetFlag(SawMark, "SawMark", true);
            SetChasing(true);
            waitAfterMove = FreeGame() ? freeChaseWaitAfterMove : chaseWaitAfterMove;
        }
        if (SawMark) {
            // Renewed on every turn of the chase, so ChaseToLastPosition has the newest tile to
            // head for once the path is lost.
            marksLastPosition = GetCurrentPosition();
            SetFlag(isSearching, "isSearching", false);
            SetFlag(isBacktracking, "isBacktracking", false);
            // Follow and search turns clear `gaveHeadStartOnChase`, so the next chase grants a
            // head start again unless the stalker is pushing.
            if (gaveHeadStartOnChase || pushing_) {
                Chase();
            } else {
                StartCoroutine(GiveHeadStartOnChase());
            }
        } else {
            Search();
            gaveHeadStartOnChase = false;
        }
    } else if (!SawMark) {
        if (chasing_) {
            SetChasing(false);
            waitAfterMove = FreeGame() ? freeFollowWaitAfterMove : followWaitAfterMove;
        }
        SetFlag(isSearching, "isSearching", false);
        Follow();
        gaveHeadStartOnChase = false;
    } else {
        // On arrival ChaseToLastPosition clears `SawMark` itself. A false result with `SawMark`
        // still set therefore means that the way was blocked or missing, and only then does it
        // turn back.
        if (!ChaseToLastPosition() && SawMark) StartBacktracking();
    }
    StartCoroutine(WaitToMove(waitAfterMoveDecrement));
}

void Adam_Searching::StartBacktracking() {
    SetFlag(SawMark, "SawMark", false);
    // With `isSearching` already set, Search skips its setup and keeps the number of backtracks
    // drawn here. `isBacktracking` makes MoveEnemy go on to Search even without a path to Mark.
    SetFlag(isSearching, "isSearching", true);
    CurrentNumBacktracks = 1;
    SetFlag(isBacktracking, "isBacktracking", true);
    SetChasing(false);
    if (FreeGame()) {
        NumBacktracks = Random::Range(FreeMinNumberBacktracks, FreeMaxNumberBacktracks);
        waitAfterMove = freeFollowWaitAfterMove;
    } else {
        NumBacktracks = Random::Range(MinNumberBacktracks, MaxNumberBacktracks);
        waitAfterMove = followWaitAfterMove;
    }
}

namespace {
// The straight direction toward `target`: along y when the two are aligned in x.
void DirectionToward(Vec2 from, Vec2 target, int& xDir, int& yDir) {
    xDir = yDir = 0;
    // The limit is so small that only equal x values count as aligned; 3 and 3.01 do not. When
    // both points are the same, the result is down.
    if (std::fabs(target.x - from.x) < FLT_MIN) {
        yDir = target.y > from.y ? 1 : -1;
    } else {
        xDir = target.x > from.x ? 1 : -1;
    }
}
}  // namespace

bool Adam_Searching::Chase() {
    CalculateMoveTime();
    player.Reset();
    GameObject* mark = PlayerObject();
    if (!mark) return false;
    const Vec2 at = mark->Position().XY();
    const Vec2 here = gameObject().Position().XY();
    DirectionToward(here, at, xDir, yDir);
    if (!(at == here)) {
        // From Mark to the stalker, so that element 1 is the stalker's next tile toward him.
        const std::vector<Vec2> path = FindPath(at, here, true);
        // A path needs at least two tiles to have a next step.
        if (path.size() >= 2 && AttemptMove(path[1])) {
            CreateBloodSpot();
            return true;
        }
    }
    if (isJumpScaring || isGivingHeadStart) CreateBloodSpot();
    return false;
}

bool Adam_Searching::ChaseToLastPosition() {
    const Vec2 last = marksLastPosition.XY();
    Vec2 here = gameObject().Position().XY();
    // Having reached the last sighting, the stalker gives it up and points `current_follow` at
    // this tile of Mark's trail, so Follow goes on from here and not from where it stood before
    // the chase.
    if (last == here) {
        SetFlag(SawMark, "SawMark", false);
        SetFollowToHere();
    }
    CalculateMoveTime();
    DirectionToward(here, last, xDir, yDir);
    if (last == here) return false;
    const std::vector<Vec2> path = FindPath(last, here, false);
    if (path.size() < 2 || !AttemptMove(path[1])) return false;
    CreateBloodSpot();
    return true;
}

void Adam_Searching::Follow() {
    CalculateMoveTime();
    const Vec2 next = GetNextPosition();
    // A result of (0, 0) is taken as nothing to follow, and the turn passes without a step.
    if (next == Vec2(0, 0)) return;
    // One straight step has a squared length of 1, as from (3, 4) to (3, 5), while a diagonal
    // gives 2. Longer gaps, and the very first entry of the trail, are covered by the forced move
    // below.
    if (current_follow != 0 && (BodyPosition() - next).SqrLength() <= 1) {
        if (AttemptMove(next)) {
            ++current_follow;
            CreateBloodSpot();
        } else {
            // Blocked on the trail, it turns back; `current_follow` is left as it was, because the
            // tile was not reached.
            StartBacktracking();
        }
        return;
    }
    // Where Mark went through a door his trail jumps; the stalker follows unseen.
    if (auto* sprite = Sprite()) sprite->color.a = 0;
    ForceMoveParallel(next);
    ++current_follow;
}

// Works over many turns. The first call draws the counts, the next ones take random steps while
// `CurrentNumSearches` lasts, and then the stalker walks back through its own history until
// EndSearch returns it to following.
void Adam_Searching::Search() {
    const bool free = FreeGame();
    if (!isBacktracking) waitAfterMove = free ? freeSearchWaitAfterMove : searchWaitAfterMove;
    if (!isSearching) {
        waitAfterMove = free ? freeSearchWaitAfterMove : searchWaitAfterMove;
        SetFlag(isSearching, "isSearching", true);
        CurrentNumSearches = free ? Random::Range(FreeMinNumberSearches, FreeMaxNumberSearches)
                                  : Random::Range(MinNumberSearches, MaxNumberSearches);
        // The later lines win: pushing replaces this draw with 8, and the free game replaces
        // either one with its own.
        NumBacktracks = Random::Range(MinNumberBacktracks, MaxNumberBacktracks);
        if (pushing_) NumBacktracks = 8;
        if (free) NumBacktracks = Random::Range(FreeMinNumberBacktracks, FreeMaxNumberBacktracks);
        // The random steps lie at the end of the history and have to be walked back first. With 3
        // searches and a draw of 5, the count becomes 8.
        NumBacktracks += CurrentNumSearches;
        // The roll runs from 1 to 99, so a `chanceToHide` of 1 never hides and one of 100 always
        // does.
        const int r = Random::Range(1, 100);
        if (chanceToHide > static_cast<float>(r)) {
            StartCoroutine(HideAndWaitForATime());
            // Hiding leaves out the random steps: with the searches at 0, this same call goes on
            // to the backtracking below.
            CurrentNumBacktracks = 1;
            SetFlag(isBacktracking, "isBacktracking", true);
            CurrentNumSearches = 0;
        }
        if (isMarkHiding) {
            // With a limit of 3, the first three searches during one hiding only count up. The
            // fourth sets `SawMark`, so the next turn with a path goes after Mark although he is
            // hidden.
            if (isMarkHidingConsquitiveSearches < numberSearchesBeforeAlwaysFinding) {
                ++isMarkHidingConsquitiveSearches;
            } else {
                SetFlag(SawMark, "SawMark", true);
            }
        }
    }

    if (CurrentNumSearches <= 0) {
        CalculateMoveTime();
        const Vec2 back = GetNextBacktrackPosition();
        const Vec2 here = gameObject().Position().XY();
        // On the first tile of its own history there is nothing further back, so the search ends
        // whatever the count says.
        if (!movement_history.empty() && back == movement_history.front() &&
            here == movement_history.front()) {
            EndSearch();
            return;
        }
        // A tile more than one step away cannot be reached by an ordinary move, so the stalker is
        // forced there.
        if ((BodyPosition() - back).SqrLength() > 1) {
            ForceMoveParallel(back);
        } else if (AttemptMove(back)) {
            CreateBloodSpot();
        }
        // The count alone does not end the search. Backtracking goes on past it until the stalker
        // stands on a tile of the followed trail, where following can be taken up again.
        if (CurrentNumBacktracks >= NumBacktracks &&
            IsPositionAlongFollow(gameObject().Position().XY())) {
            EndSearch();
            return;
        }
        ++CurrentNumBacktracks;
        return;
    }

    moveTime = 1.0f;
    // Walls, ghost blockers and doors not yet passable stop the random step as furniture does.
    // Added as bits: a layer already in the mask must not be counted twice.
    static const std::uint32_t WIDER =
        engine::LayerMask::GetMask({"BlockingLayer", "GhostBlockingLayer", "PlayerBlockingLayer"});
    // Twenty tries to find a free neighbouring tile. If all fail, the stalker stays where it is
    // and the turn still uses up one search.
    for (int attempt = 0; attempt < 20; ++attempt) {
        xDir = yDir = 0;
        while (xDir == 0 && yDir == 0) {
            // `yDir` is drawn only when `xDir` is 0, so a step is never diagonal. The loop repeats
            // while both are 0, since that would be no step at all.
            xDir = Random::Range(-1, 2);
            if (xDir == 0) yDir = Random::Range(-1, 2);
        }
        const engine::LayerMask saved = furnatureLayer;
        furnatureLayer.value |= WIDER;
        const bool clear = AttemptMove(xDir, yDir);
        // Put back after each try, successful or not, because the other moves use the mask without
        // the added layers.
        furnatureLayer = saved;
        if (clear) {
            CreateBloodSpot();
            break;
        }
    }
    // The value before the decrement is compared, so the last random step, from 1 to 0, is the one
    // that switches to backtracking. The next call finds 0 and starts walking back.
    const int before = CurrentNumSearches--;
    if (before == 1) {
        SetFlag(isBacktracking, "isBacktracking", true);
        CurrentNumBacktracks = 1;
        waitAfterMove = free ? freeBacktrackWaitAfterMove : backtrackWaitAfterMove;
    }
    // Grows with every turn spent on random steps, so a touch late in a search is likelier to
    // kill. Update resets it when Mark comes out of hiding.
    currentChanceOfKillingWhileSearching +=
        free ? freeChanceOfKillingWhileSearchingIncrement : chanceOfKillingWhileSearchingIncrement;
}

void Adam_Searching::EndSearch() {
    SetFlag(isSearching, "isSearching", false);
    SetFlag(isBacktracking, "isBacktracking", false);
    SetClosestPositionAlongFollow();
    NumBacktracks = 0;
    waitAfterMove = FreeGame() ? freeFollowWaitAfterMove : followWaitAfterMove;
}

Vec2 Adam_Searching::GetNextBacktrackPosition() const {
    if (movement_history.empty()) return gameObject().Position().XY();
    // If each step back adds an entry to the history, the target has to fall by one while the
    // length grows by one, hence the factor 2. Length 10 with count 1 gives 9, then 11 with 2
    // gives 8, then 12 with 3 gives 7. An index out of range falls back to the oldest entry.
    int index = current_movement_history - 2 * CurrentNumBacktracks + 1;
    if (index < 0 || index >= static_cast<int>(movement_history.size())) index = 0;
    return movement_history[static_cast<std::size_t>(index)];
}

bool Adam_Searching::SetFollowToHere() {
    MovingObject* mover = PlayerMover();
    if (!mover) return false;
    const Vec2 here = gameObject().Position().XY();
    // Runs from newest to oldest, so where Mark crossed this tile more than once, his latest
    // crossing counts and the loops in between are skipped. If he never stood here,
    // `current_follow` stays unchanged.
    for (int i = static_cast<int>(mover->movement_history.size()) - 1; i >= 0; --i)
        if (mover->movement_history[static_cast<std::size_t>(i)] == here) {
            current_follow = i;
            return true;
        }
    return false;
}

Vec3 Adam_Searching::GetCurrentPosition() const {
    MovingObject* mover = PlayerMover();
    if (mover) {
        // The index is one below the counter: a value of 5 reads entry 4. Without a usable entry
        // the stalker's own position is returned, which ChaseToLastPosition treats as already
        // reached.
        const int index = mover->current_movement_history - 1;
        if (index >= 0 && index < static_cast<int>(mover->movement_history.size())) {
            const Vec2 p = mover->movement_history[static_cast<std::size_t>(index)];
            return {p.x, p.y, 0};
        }
    }
    return gameObject().Position();
}

bool Adam_Searching::IsVisableAndHasPath() {
    GameObject* mark = PlayerObject();
    if (!mark) return false;
    auto* sprite = Sprite();
    // An unseen stalker does not see either, so after a jump through a door it keeps following.
    if (sprite && sprite->color.a == 0) return false;
    return FindPath(mark->Position().XY(), gameObject().Position().XY(), true).size() > 1;
}

float Adam_Searching::DistanceToPlayer(bool& ok) {
    GameObject* mark = PlayerObject();
    // `ok` tells a missing player from a distance of 0, so callers have to test it before they use
    // the result.
    ok = mark != nullptr;
    if (!ok) return 0;
    return (mark->Position() - gameObject().Position()).Length();
}

bool Adam_Searching::IsCloseToPlayer() {
    bool ok = false;
    const float d = DistanceToPlayer(ok);
    // The limit itself is outside: with 5 squares, 4.9 is close and 5 is not.
    return ok && d < static_cast<float>(howManySquaresCloseBeforeWarning);
}

// ---------------------------------------------------------------- contact

bool Adam_Searching::AttemptMove(int x, int y) {
    return Enemy::AttemptMove(x, y);
}

// Reacts to what blocked a step, by tag: Mark may be killed, another ghost becomes prey, and the
// bed's middle piece gets a second attempt in the same direction. Once a jump scare runs, touches
// are ignored.
void Adam_Searching::OnCantMove(GameObject* hitObject) {
    if (isJumpScaring || !hitObject) return;
    GameManager* gm = GameManager::instance;
    if (hitObject->tag == "Player") {
        if (!gm || !gm->playerIsKillable) return;
        if (isSearching && !pushing_) {
            // While it only searches, a touch kills when the roll comes under the chance.
            const int r = Random::Range(1, 100);
            // The roll runs from 1 to 99. A chance of 30 kills on 1 to 29, and one above 99 kills
            // on every touch. A pushing stalker does not roll.
            if (r >= currentChanceOfKillingWhileSearching) return;
        }
        auto* mark = hitObject->GetComponent<Player>();
        if (!mark || mark->changingRoom) return;
        mark->LoseFood(playerDamage, this);
        if (mark->IsDead()) PlayKill();
        return;
    }
    if (hitObject->tag == "Enemy") {
        KillPrey(*hitObject);
        return;
    }
    if (ContainsBedMiddle(hitObject->name)) AttemptMoveNoClip<Player>(xDir, yDir);
}

void Adam_Searching::KillPrey(GameObject& ghost) {
    GameManager* gm = GameManager::instance;
    // The prey is gathered before any of it dies, because a death may remove components while they
    // are being walked through. A reference that has become empty by its turn is skipped.
    std::vector<engine::Ref<engine::Component>> found;
    for (auto* c : ghost.GetComponents<engine::Component>())
        if (dynamic_cast<StalkerPrey*>(c)) found.emplace_back(c);
    for (auto& ref : found) {
        auto* prey = dynamic_cast<StalkerPrey*>(ref.Get());
        if (!prey) continue;
        switch (prey->PreyKind()) {
            case StalkerPrey::Kind::ShowerGhost:
                // Once the game manager has this death on record, another touch changes nothing.
                if (gm && gm->isBathroomGhostDead) break;
                prey->DieByStalker();
                if (animator) {
                    animator->ResetTrigger("FinishedWaiting");
                    animator->SetTrigger("KillingShowerGhost");
                }
                // The kill spot is 0.1 tile below the shower; a mover off the grid has its
                // one-tile steps refused, so it lands on the tile the spot lies in.
                ForceMoveParallel(OnTheGrid(prey->StalkerKillPosition()));
                // MoveEnemy returns at once while this is set, so no turn is taken during the kill
                // and the wait that follows.
                isGivingHeadStart = true;
                ShrinkTorch();
                StartCoroutine(GiveHeadStart2());
                if (gm) gm->SetIsBathroomGhostDead(true);
                break;
            case StalkerPrey::Kind::BedroomGhost:
                // A bedroom ghost in the middle of its own jump scare is left alone, and a later
                // touch can still kill it.
                if ((gm && gm->isBedroomGhostDead) || prey->IsPreyJumpScaring()) break;
                prey->DieByStalker();
                if (animator) {
                    animator->ResetTrigger("FinishedWaiting");
                    animator->SetTrigger("KillingBedGhost");
                }
                ForceMoveParallel(prey->StalkerKillPosition());
                KilledBedGhost = true;
                isGivingHeadStart = true;
                ShrinkTorch();
                SetMaryStruggle(true);
                StartCoroutine(GiveHeadStart2());
                if (gm) gm->SetIsBedroomGhostDead(true);
                break;
            case StalkerPrey::Kind::MirrorGhost:
                prey->DieByStalker();
                break;
        }
    }
}

void Adam_Searching::ShrinkTorch() {
    GameObject* mark = PlayerObject();
    GameObject* torch = mark ? mark->FindChild("Torch") : nullptr;
    if (!torch) return;
    if (auto* t = torch->GetComponent<Torch>()) t->ReduceSize();
}

void Adam_Searching::SetMaryStruggle(bool shown) {
    if (GameObject* mary = gameObject().FindChild("MaryStruggle")) mary->SetActive(shown);
}

void Adam_Searching::PlayKill() {
    // From here on OnCantMove and TouchPlayer return early, so the kill is not played a second
    // time.
    isJumpScaring = true;
    stopMoving = true;
    auto* sprite = Sprite();
    if (sprite) sprite->material = glitchMaterial;
    Trigger("EnemyAttack");
    if (sprite) {
        sprite->sortingOrder = 0;
        sprite->sortingLayerName = "Jumpscare";
    }
    // The list depends on whether this stalker has killed the bedroom ghost. An empty list leaves
    // the kill silent.
    const auto& clips = KilledBedGhost ? JumpScareSound : ghostJumpscare;
    if (!clips.empty())
        PlayClip(clips[static_cast<std::size_t>(Random::Range(0, static_cast<int>(clips.size())))],
                 false, 1.0f);
}

void Adam_Searching::ForceOnCantMove(GameObject* hitObject) {
    OnCantMove(hitObject);
}

// Follows the same rules for Mark as OnCantMove, but without the tag test and the roll, so a
// searching stalker kills here without a chance being drawn.
void Adam_Searching::ForceKillPlayer(GameObject* hitObject) {
    GameManager* gm = GameManager::instance;
    if (!gm || !gm->playerIsKillable || !hitObject) return;
    auto* mark = hitObject->GetComponent<Player>();
    if (!mark || mark->changingRoom) return;
    mark->LoseFood(playerDamage, this);
    if (mark->IsDead()) PlayKill();
}

// False means only that a jump scare is already running. True is returned even when
// ForceKillPlayer spared Mark, for instance while he was changing rooms.
bool Adam_Searching::TouchPlayer(Player& mark) {
    if (isJumpScaring) return false;
    ForceKillPlayer(&mark.gameObject());
    return true;
}

}  // namespace game
