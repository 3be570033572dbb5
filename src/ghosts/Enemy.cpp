/*
 * Gives a ghost its base behaviour: it finds Mark, reports its own steps to the trace, saves and
 * loads its position, and attacks when a move runs into him. Mark's movement_history is the shared
 * trail: SetClosestPositionAlongFollow picks an index into it as current_follow, and
 * GetNextPosition reads the point there. FindPath wraps the tile search and answers a failure with
 * an empty path. Awake comes first, since it fills player, animator and efxSource, which the other
 * methods check before use. Start turns the tracing on, and Update and OnDestroy stay quiet until
 * it has.
 */
#include "ghosts/Enemy.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <exception>

#include "actors/Player.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/GameManager.h"
#include "ghosts/PathSearch.h"

namespace game {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {
constexpr int CLOSE_TILES = 8;  // Mark counts as near under this many tiles on both axes
}  // namespace

// ---------------------------------------------------------------- creation and turns

void Enemy::Awake() {
    if (GameManager::instance) GameManager::instance->AddEnemyToList(this);
    animator = gameObject().GetComponent<engine::Animator>();
    efxSource = gameObject().GetComponent<engine::AudioSource>();
    // Several objects may carry the tag for a moment (a reload); the last one found is Mark.
    auto marks = GetWorld().FindGameObjectsWithTag("Player");
    if (!marks.empty()) player = marks.back();
    MovingObject::Awake();
}

void Enemy::Start() {
    const std::string who = TraceName();
    tracedSteps_ = current_movement_history;
    // An object without a trace name stays silent for good: spawned_ stays false, and Update and
    // OnDestroy ask it first.
    if (who.empty()) return;
    spawned_ = true;
    const Vec3 at = gameObject().Position();
    engine::trace::Emit("spawn",
                        engine::Json{{"who", who}, {"at", engine::trace::Tile(at.x, at.y)}});
}

void Enemy::Update() {
    if (!spawned_) return;
    const std::string who = TraceName();
    // Catches up on each step since the last frame: with tracedSteps_ at 3 and the count at 5,
    // entries 3 and 4 are sent.
    for (; tracedSteps_ < current_movement_history; ++tracedSteps_) {
        const std::size_t i = static_cast<std::size_t>(tracedSteps_);
        if (i >= movement_history.size()) break;
        const Vec2 to = movement_history[i];
        engine::trace::Emit("step",
                            engine::Json{{"who", who}, {"to", engine::trace::Tile(to.x, to.y)}});
    }
    // Also needed when the count has gone down: from 5 back to 2 the loop sends nothing, and the
    // next step is traced from entry 2.
    tracedSteps_ = current_movement_history;
}

void Enemy::OnDestroy() {
    if (!spawned_) return;
    const Vec3 at = gameObject().Position();
    engine::trace::Emit(
        "despawn", engine::Json{{"who", TraceName()}, {"at", engine::trace::Tile(at.x, at.y)}});
}

engine::Routine Enemy::GiveHeadStart() {
    // It only ends the hold; isGivingHeadStart must already be set when this starts.
    co_await engine::WaitForSeconds(headStartAmmount);
    isGivingHeadStart = false;
}

engine::Routine Enemy::WaitToMove(float decrement) {
    isWaitingToMove = true;
    waitAfterMove -= decrement;
    if (waitAfterMove < minWaitAfterMove) waitAfterMove = minWaitAfterMove;
    co_await engine::WaitForSeconds(waitAfterMove);
    isWaitingToMove = false;
}

bool Enemy::AttemptMove(int xDir, int yDir) {
    return MovingObject::AttemptMove(xDir, yDir);
}

void Enemy::OnCantMove(GameObject* hitObject) {
    if (!hitObject || hitObject->tag != "Player") return;
    if (auto* mark = hitObject->GetComponent<Player>()) {
        // Mark is left alone between rooms, and the return comes before stopMoving is set, so this
        // contact does not halt the ghost.
        if (mark->changingRoom) return;
        mark->LoseFood(playerDamage, this);
    }
    if (animator) animator->SetTrigger("EnemyAttack");
    if (auto* sprite = Sprite()) {
        sprite->sortingOrder = 1;
        sprite->sortingLayerName = "Vision";
    }
    stopMoving = true;
}

// ---------------------------------------------------------------- saved state

bool Enemy::LoadState(const States& states) {
    animator = gameObject().GetComponent<engine::Animator>();
    auto it = states.find("position");
    // No saved position is not an error. Each way out returns true, so a bad one cannot fail the
    // load either.
    if (it == states.end()) return true;
    if (auto p = ConvertToVector3(it->second)) {
        PlaceAt(*p);
    } else {
        // A damaged save must not cost the ghost its room: it keeps where its template put it.
        engine::Log("Enemy: ignoring saved position \"" + it->second + "\" of " +
                    gameObject().name + ": expected (x, y, z)");
    }
    return true;
}

States Enemy::SaveState() {
    return {{"position", StatePosition(gameObject().Position())}};
}

std::optional<Vec3> Enemy::ConvertToVector3(const std::string& rString) {
    if (rString.size() < 2 || rString.front() != '(' || rString.back() != ')') return std::nullopt;
    const std::string inner = rString.substr(1, rString.size() - 2);
    float v[3] = {0, 0, 0};
    std::size_t from = 0;
    for (int i = 0; i < 3; ++i) {
        std::size_t comma = inner.find(',', from);
        // The first two parts must end in a comma and the third must not: "1,2" fails at i = 1,
        // "1,2,3,4" at i = 2.
        if ((i < 2) != (comma != std::string::npos)) return std::nullopt;  // not three parts
        std::string part = inner.substr(from, i < 2 ? comma - from : std::string::npos);
        const char* s = part.c_str();
        char* stop = nullptr;
        // strtof sets errno on a range error but does not clear it on success, so an old value
        // would reject a good number.
        errno = 0;
        v[i] = std::strtof(s, &stop);
        if (stop == s || errno == ERANGE || !std::isfinite(v[i])) return std::nullopt;
        while (*stop == ' ') ++stop;
        if (*stop != '\0') return std::nullopt;
        from = comma + 1;
    }
    return Vec3{v[0], v[1], v[2]};
}

void Enemy::PlaceAt(Vec3 position) {
    // Object and physics body are both moved, so neither is left at the old place.
    gameObject().SetPosition(position);
    if (rb2D) rb2D->SetPosition(position.XY());
}

// ---------------------------------------------------------------- Mark's trail

GameObject* Enemy::PlayerObject() {
    if (!player) {
        auto marks = GetWorld().FindGameObjectsWithTag("Player");
        if (!marks.empty()) player = marks.back();
    }
    return player.Get();
}

MovingObject* Enemy::PlayerMover() const {
    // Unlike PlayerObject this does not look for Mark, so it gives null until he has been found;
    // GetNextPosition therefore calls PlayerObject first.
    GameObject* mark = player.Get();
    return mark ? mark->GetComponent<MovingObject>() : nullptr;
}

Vec2 Enemy::GetNextPosition() {
    PlayerObject();
    MovingObject* mover = PlayerMover();
    if (!mover || mover->movement_history.empty()) return {0, 0};
    const int last = static_cast<int>(mover->movement_history.size()) - 1;
    // The index is brought back into the trail and kept so: with 5 points, 7 becomes 4. A missing
    // or empty trail gave (0, 0) above.
    if (current_follow > last) current_follow = last;
    if (current_follow < 0) current_follow = 0;
    return mover->movement_history[static_cast<std::size_t>(current_follow)];
}

bool Enemy::IsPositionAlongFollow(Vec2 position) const {
    MovingObject* mover = PlayerMover();
    if (!mover) return false;
    for (const Vec2& p : mover->movement_history)
        if (p == position) return true;
    return false;
}

bool Enemy::SetClosestPositionAlongFollow() {
    MovingObject* mover = PlayerMover();
    current_follow = 0;
    if (!mover || mover->movement_history.empty()) return false;
    const Vec2 here = gameObject().Position().XY();
    // Sideways and upright distance added: 3 over and 1 up make 4.
    auto distance = [&here](Vec2 p) { return std::fabs(p.x - here.x) + std::fabs(p.y - here.y); };
    const auto& trail = mover->movement_history;
    int best = 0;
    // The first point sets the distance to beat. When none beats it, the answer is false and
    // current_follow is 0. With distances 6, 4, 4 and Mark far off, the answer is true and the
    // index 1.
    float bestDistance = distance(trail[0]);
    bool found = false;
    for (std::size_t i = 0; i < trail.size(); ++i) {
        const float d = distance(trail[i]);
        // Strictly nearer only: of two equally near points the earlier one is kept.
        if (d < bestDistance && !IsPositionCloseToPlayer(trail[i])) {
            best = static_cast<int>(i);
            bestDistance = d;
            found = true;
        }
    }
    current_follow = best;
    return found;
}

Vec2 Enemy::GetLastPosition() const {
    MovingObject* mover = PlayerMover();
    if (!mover) return {0, 0};
    // The entry just before the count: at 5 it is index 4, at 0 there is none and the answer is
    // (0, 0).
    const int index = mover->current_movement_history - 1;
    if (index < 0 || index >= static_cast<int>(mover->movement_history.size())) return {0, 0};
    return mover->movement_history[static_cast<std::size_t>(index)];
}

bool Enemy::IsCloseToPlayer() {
    // PlayerObject is called for its search too, because IsPositionCloseToPlayer reads only the
    // reference already held.
    GameObject* mark = PlayerObject();
    return mark && IsPositionCloseToPlayer(gameObject().Position().XY());
}

bool Enemy::IsPositionCloseToPlayer(Vec2 position) const {
    GameObject* mark = player.Get();
    if (!mark) return false;
    const Vec2 at = mark->Position().XY();
    // This is a square, not a circle: 7 across and 7 up is near, 8 across and 0 up is not.
    return std::fabs(at.x - position.x) < CLOSE_TILES && std::fabs(at.y - position.y) < CLOSE_TILES;
}

// ---------------------------------------------------------------- path search

std::vector<Vec2> Enemy::FindPath(Vec2 start, Vec2 end, bool onlyLoadedTiles) const {
    GameManager* gm = GameManager::instance;
    if (!gm) return {};
    PathQuery query;
    query.savedStaticObjects = gm->GetSavedStaticObjects();
    query.loadedObjects_0 = gm->GetLoadedObjects_0();
    query.onlyLoadedTiles = onlyLoadedTiles;
    std::vector<std::pair<Vec2, Vec2>> rejected;
    if (gm->isDebugMode) query.rejected = &rejected;
    std::vector<Vec2> path;
    try {
        path = FindTilePath(start, end, query);
    } catch (const std::exception& e) {
        // A turn must survive its search; no path is the answer every caller handles.
        engine::Log(std::string("Enemy: path search failed: ") + e.what());
        return {};
    }
    if (gm->isDebugMode)
        if (auto* render = engine::RenderSystem::Of(GetWorld())) {
            // Starts at 1 because each line joins a point to the one before it; an empty path or a
            // single point draws nothing.
            for (std::size_t i = 1; i < path.size(); ++i)
                render->DrawLine({path[i - 1].x, path[i - 1].y, 0}, {path[i].x, path[i].y, 0},
                                 {0, 1, 0, 1});
            for (auto& [from, to] : rejected)
                render->DrawLine({from.x, from.y, 0}, {to.x, to.y, 0}, {1, 0, 0, 1});
        }
    return path;
}

bool Enemy::IsFloor(const std::optional<std::string>& t) {
    return IsFloorName(t);
}
bool Enemy::IsWall(const std::optional<std::string>& t) {
    return IsWallName(t);
}
bool Enemy::IsDoor(const std::optional<std::string>& t) {
    return IsDoorTypeName(t);
}
bool Enemy::IsFurnature(const std::optional<std::string>& t) {
    return IsFurnatureName(t);
}

// ---------------------------------------------------------------- sound

void Enemy::PlayClip(const engine::AudioClipRef& clip, bool loop, float volume) {
    if (!efxSource) return;
    efxSource->volume = volume;
    efxSource->Stop();
    efxSource->loop = loop;
    efxSource->SetClip(clip);
    efxSource->Play();
}

void Enemy::StopPlayingClip(const engine::AudioClipRef& clip) {
    // Only the named clip is stopped; a different one on the same source plays on.
    if (efxSource && efxSource->clip.name == clip.name) efxSource->Stop();
}

void Enemy::StopPlaying() {
    if (efxSource) efxSource->Stop();
}

void Enemy::IncreaseVolume(float volume) {
    // The value replaces the source's volume rather than being added to it.
    if (efxSource) efxSource->volume = volume;
}

void Enemy::DecreaseVolume(float volume) {
    if (efxSource) efxSource->volume = volume;
}

// ---------------------------------------------------------------- appearance

engine::SpriteRenderer* Enemy::Sprite() const {
    return gameObject().GetComponent<engine::SpriteRenderer>();
}

void Enemy::Hide() {
    if (auto* sprite = Sprite()) sprite->color = {1, 1, 1, 0};
}

bool Enemy::EnemyIsBlockingMovements() const {
    auto* sprite = Sprite();
    // Strictly above the threshold, and an object without a sprite does not block.
    return sprite && sprite->color.a > GhostKillThreshold;
}

}  // namespace game
