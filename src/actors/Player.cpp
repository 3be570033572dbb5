// The player's creation, per-frame input, turning and stepping, facing and vision cone. Trigger
// reactions, room changes and damage are in PlayerEvents.cpp; speech in PlayerSpeech.cpp.
#include "actors/Player.h"

#include <cmath>
#include <regex>

#include "actors/ArcCollider2D.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/GameManager.h"
#include "flow/SoundManager.h"

namespace game {

using engine::GameObject;
using engine::Log;
using engine::Vec2;

namespace {

const char* FacingBool(Player::Direction d) {
    switch (d) {
        case Player::Direction::Up:
            return "MarkUp";
        case Player::Direction::Down:
            return "MarkDown";
        case Player::Direction::Left:
            return "MarkLeft";
        case Player::Direction::Right:
            return "MarkRight";
    }
    return "MarkDown";
}

// The unturned cone looks down. Down turns by one degree, not none, as the game always has.
float ConeRotation(Player::Direction d) {
    switch (d) {
        case Player::Direction::Up:
            return 180;
        case Player::Direction::Left:
            return -90;
        case Player::Direction::Right:
            return 90;
        case Player::Direction::Down:
            return 1;
    }
    return 1;
}

// What the mirror companion is told when the player turns: it mirrors left and right.
const char* CompanionTurn(Player::Direction d) {
    switch (d) {
        case Player::Direction::Up:
            return "MoveUp";
        case Player::Direction::Down:
            return "MoveDown";
        case Player::Direction::Left:
            return "MoveRight";
        case Player::Direction::Right:
            return "MoveLeft";
    }
    return "MoveDown";
}

const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}

// Half the width of the middle section and half the height of the side sections' middle band,
// in world units from the camera.
constexpr float SECTION_HALF_WIDTH = 3;
constexpr float SECTION_HALF_HEIGHT = 1;
// Biases of a middle-section tap while standing in a locked doorway: they lean the reading away
// from the door the player came through.
constexpr float DOOR_BIAS_VERTICAL = 0.33f;
constexpr float DOOR_BIAS_HORIZONTAL = 0.25f;
constexpr float TURN_SECONDS = 0.07f;

}  // namespace

bool Player::IsDoorName(const std::string& name) {
    static const std::regex DOOR("TopDoor(.*)?|RightDoor(.*)?|LeftDoor(.*)?|BotDoor(.*)?",
                                 std::regex::icase);
    return std::regex_search(name, DOOR);
}

// ---------------------------------------------------------------- creation

void Player::Awake() {
    animator_ = gameObject().GetComponent<engine::Animator>();
    GameManager* gm = GameManager::instance;
    if (gm) food = gm->playerFoodPoints;
    LookUpChildren();
    if (animator_) animator_->SetBool("MarkDown", false);
    if (vision_box) {
        vision_box->offsetRotation = 230;
        if (vision_update) vision_update->SetPoints(vision_box->getPoints({0, 0}));
    }
    MovingObject::Awake();
    // In the story the sprite stays as the template has it (hidden) until the wake-up shows it.
    if (gm && gm->isFreeGame)
        if (auto* r = Renderer()) r->SetEnabled(true);
    spriteWasVisible_ = IsSpriteVisible();
}

void Player::OnDisable() {
    if (GameManager::instance) GameManager::instance->playerFoodPoints = food;
}

void Player::LookUpChildren() {
    bool emmaFound = false;
    for (GameObject* child : gameObject().Children()) {
        if (child->tag == "Vision") {
            if (auto* arc = child->GetComponent<ArcCollider2D>()) {
                vision_box = arc;
                vision_transform = child;
                vision_update = child->GetComponent<engine::EdgeCollider2D>();
            }
        } else if (child->tag == "Enemy" && !emmaFound) {
            emmaFound = true;
            for (auto* c : child->GetComponents<engine::Component>())
                if (c->Type() && c->Type()->name == "PushingMirrorGhost") Emma = c;
        }
    }
}

bool Player::VisionReady() const {
    return vision_box && vision_transform && vision_update;
}

engine::SpriteRenderer* Player::Renderer() const {
    return gameObject().GetComponent<engine::SpriteRenderer>();
}

bool Player::IsSpriteVisible() const {
    auto* r = Renderer();
    return r && r->Enabled();
}

void Player::TellEmma(const char* operation) {
    if (Emma) Emma->CallOperation(operation);
}

// ---------------------------------------------------------------- per frame

void Player::Update() {
    // Whoever switches the sprite (the wake-up, furniture he hides in), the trace hears it here.
    if (const bool visible = IsSpriteVisible(); visible != spriteWasVisible_) {
        spriteWasVisible_ = visible;
        engine::trace::Emit(visible ? "shown" : "hidden");
    }
    // The walk cycle shows while a step is under way (a turn also counts as moving, but stands).
    if (animator_)
        animator_->SetBool("MarkWalking", isMoving && rb2D && !(rb2D->velocity == Vec2{}));
    // The cone's picture and light are seen only while he is (not in bed, not hiding).
    if (vision_transform) {
        if (auto* cone = vision_transform->GetComponent<engine::SpriteRenderer>())
            cone->SetEnabled(IsSpriteVisible());
        if (auto* sight = vision_transform->GetComponent<engine::Light2D>())
            sight->SetEnabled(IsSpriteVisible());
    }

    if (changingRoom || isForceMoving || !IsSpriteVisible() || food < 1 || isBeingControlled)
        return;
    if (!VisionReady()) {
        LookUpChildren();
        return;
    }
    // Only while he stands on the door's own tile: leaving it is reported at the next physics
    // step, which may not have come yet.
    if (doorUnderfoot_ && food > 0 && BodyPosition() == doorUnderfoot_->Position().XY()) {
        StayInDoor(*doorUnderfoot_);
        if (changingRoom) return;
    }
    DrawSectionGuides();

    Request request;
    if (!ReadTap(request)) request = ReadKeys();

    if (ApplyTurns(request)) {
        if (request.y == -1) {
            botMovementLocked = false;
        } else if (request.y == 1) {
            topMovementLocked = false;
        } else if (request.x == -1) {
            leftMovementLocked = false;
        } else if (request.x == 1) {
            rightMovementLocked = false;
        }
        // The first press in a new direction only turns him; the step waits for the turn.
        isMoving = true;
        StartCoroutine(Turn(TURN_SECONDS));
    } else {
        int xDir = request.x;
        int yDir = xDir != 0 ? 0 : request.y;
        if ((xDir != 0 || yDir != 0) && !LockFor(xDir, yDir) && !isMoving && !isForceMoving) {
            if (AttemptMove(xDir, yDir)) {
                isInDoor = false;
                ClearLocks();
            } else if (playKnockbackAnimation && animator_) {
                animator_->SetTrigger("MarkCantMove");
            }
        }
    }
    RefreshVision();
}

engine::Routine Player::Turn(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    isMoving = false;
}

void Player::DrawSectionGuides() const {
    GameManager* gm = GameManager::instance;
    if (!gm || !gm->isDebugMode) return;
    auto* render = engine::RenderSystem::Of(GetWorld());
    GameObject* camera = GetWorld().Find("Main Camera");
    if (!render || !camera) return;
    const Vec2 c = camera->Position().XY();
    const engine::Color guide{1, 1, 0, 1};
    const float w = SECTION_HALF_WIDTH, h = SECTION_HALF_HEIGHT, far = 100;
    for (float y : {c.y + h, c.y - h}) {
        render->DrawLine(Vec2(c.x + w, y), Vec2(c.x + far, y), guide);
        render->DrawLine(Vec2(c.x - w, y), Vec2(c.x - far, y), guide);
    }
    for (float x : {c.x - w, c.x + w})
        render->DrawLine(Vec2(x, c.y - far), Vec2(x, c.y + far), guide);
}

Vec2 Player::TouchDetection() const {
    engine::World& world = GetWorld();
    engine::Input& input = engine::Input::Of(world);
    // Two fingers at once are a gesture (furniture reads those), never a tap.
    if (input.TouchCount() == 2) return {};
    engine::Camera* camera = engine::Camera::Main(world);
    auto toWorld = [camera](Vec2 screen) {
        return camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 0}).XY() : Vec2{};
    };
    Vec2 tap{};
    for (const engine::Touch& t : input.Touches())
        if (t.phase == engine::TouchPhase::Ended) tap = toWorld(t.position);
    const auto platform = world.app.platform;
    const bool phone = platform == engine::RuntimePlatform::Android ||
                       platform == engine::RuntimePlatform::IPhonePlayer;
    if (tap == Vec2{} && !phone && input.GetMouseButtonDown(0))
        tap = toWorld(input.MousePosition());
    return tap;
}

bool Player::ReadTap(Request& request) const {
    const Vec2 t = TouchDetection();
    if (t == Vec2{}) return false;
    Log(std::string("isInDoor:") + TrueFalse(isInDoor));
    Log(std::string("topMovementLocked: ") + TrueFalse(topMovementLocked));
    Log(std::string("leftMovementLocked: ") + TrueFalse(leftMovementLocked));
    Log(std::string("rightMovementLocked: ") + TrueFalse(rightMovementLocked));
    Log(std::string("botMovementLocked: ") + TrueFalse(botMovementLocked));
    GameObject* camera = GetWorld().Find("Main Camera");
    if (!camera) {
        Log("Player: no object named \"Main Camera\" to read the tap against; add the camera");
        return false;
    }
    const Vec2 c = camera->Position().XY();
    const bool right = t.x >= c.x + SECTION_HALF_WIDTH;
    const bool left = !right && t.x <= c.x - SECTION_HALF_WIDTH;
    if (right || left) {
        Log(right ? "RIGHT SECTTION" : "LEFT SECTION");
        Request r;
        if (t.y > c.y + SECTION_HALF_HEIGHT) {
            Log("UP");
            r.y = 1;
        } else if (t.y < c.y - SECTION_HALF_HEIGHT) {
            Log("DOWN");
            r.y = -1;
        } else {
            Log(right ? "RIGHT" : "LEFT");
            r.x = right ? 1 : -1;
        }
        // In a doorway only the way along the door or back into the room counts.
        if (isInDoor) {
            if (r.y != 0 && (rightMovementLocked || leftMovementLocked)) return false;
            if (r.x != 0 && (topMovementLocked || botMovementLocked)) return false;
        }
        request = r;
        return true;
    }
    Log("MIDDLE SECTION");
    const Vec2 p = gameObject().Position().XY();
    bool vertical;
    float bias = 0;
    if (isInDoor && topMovementLocked) {
        vertical = true;
        bias = -DOOR_BIAS_VERTICAL;
    } else if (isInDoor && botMovementLocked) {
        vertical = true;
        bias = DOOR_BIAS_VERTICAL;
    } else if (isInDoor && rightMovementLocked) {
        vertical = false;
        bias = -DOOR_BIAS_HORIZONTAL;
    } else if (isInDoor && leftMovementLocked) {
        vertical = false;
        bias = DOOR_BIAS_HORIZONTAL;
    } else {
        vertical = std::fabs(t.x - p.x) < std::fabs(t.y - p.y);
    }
    Request r;
    if (vertical) {
        r.y = p.y + bias < t.y ? 1 : -1;
    } else {
        r.x = p.x + bias < t.x ? 1 : -1;
    }
    request = r;
    return true;
}

Player::Request Player::ReadKeys() const {
    engine::Input& input = engine::Input::Of(GetWorld());
    Request r;
    r.x = static_cast<int>(input.GetAxisRaw("Horizontal"));
    r.y = static_cast<int>(input.GetAxisRaw("Vertical"));
    return r;
}

// ---------------------------------------------------------------- turning and stepping

bool Player::IsFacing(Direction direction) const {
    return animator_ && animator_->GetBool(FacingBool(direction));
}

void Player::Face(Direction direction) {
    if (!animator_) return;
    for (Direction d : {Direction::Up, Direction::Down, Direction::Left, Direction::Right})
        animator_->SetBool(FacingBool(d), d == direction);
}

void Player::TurnTo(Direction direction) {
    Face(direction);
    OrientVision(direction);
    TellEmma(CompanionTurn(direction));
}

bool Player::ApplyTurns(Request request) {
    const bool before[] = {IsFacing(Direction::Up), IsFacing(Direction::Down),
                           IsFacing(Direction::Left), IsFacing(Direction::Right)};
    if (request.x == 1 && !IsFacing(Direction::Right)) {
        TurnTo(Direction::Right);
    } else if (request.x == -1 && !IsFacing(Direction::Left)) {
        TurnTo(Direction::Left);
    }
    if (request.y == 1 && !IsFacing(Direction::Up)) {
        TurnTo(Direction::Up);
    } else if (request.y == -1 && !IsFacing(Direction::Down)) {
        TurnTo(Direction::Down);
    }
    // A turn is a change of facing over the whole frame: holding two keys turns him to the
    // second once, and from then on the step goes ahead.
    const bool after[] = {IsFacing(Direction::Up), IsFacing(Direction::Down),
                          IsFacing(Direction::Left), IsFacing(Direction::Right)};
    for (int i = 0; i < 4; ++i)
        if (before[i] != after[i]) return true;
    return false;
}

bool Player::LockFor(int xDir, int yDir) const {
    if (xDir > 0) return rightMovementLocked;
    if (xDir < 0) return leftMovementLocked;
    if (yDir > 0) return topMovementLocked;
    if (yDir < 0) return botMovementLocked;
    return false;
}

void Player::ClearLocks() {
    topMovementLocked = rightMovementLocked = leftMovementLocked = botMovementLocked = false;
}

bool Player::AttemptMove(int xDir, int yDir) {
    GameObject* hit = nullptr;
    const bool started = Move(xDir, yDir, hit);
    if (started) {
        if (SoundManager::instance) {
            std::vector<engine::AudioClipRef> steps;
            for (const auto* s : {&moveSound1, &moveSound2})
                if (!s->Empty()) steps.push_back(*s);
            SoundManager::instance->RandomizeSfx(steps);
        }
    } else if (hit) {
        OnCantMove(hit);
    }
    return started;
}

// ---------------------------------------------------------------- vision

void Player::OrientVision(Direction direction) {
    if (vision_transform) vision_transform->SetLocalRotationZ(ConeRotation(direction));
}

void Player::RefreshVision() {
    if (vision_box && vision_update) vision_update->SetPoints(vision_box->getPoints({0, 0}));
}

void Player::ForceVisionDirection(Direction direction) {
    if (!VisionReady()) {
        LookUpChildren();
        return;
    }
    OrientVision(direction);
    RefreshVision();
}

void Player::ForceDirection(Direction direction) {
    if (!VisionReady()) {
        LookUpChildren();
        return;
    }
    if (!IsFacing(direction)) {
        Face(direction);
        OrientVision(direction);
    }
    RefreshVision();
}

}  // namespace game
