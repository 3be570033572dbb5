// Mark, the player character. Turns taps (read by screen section) and the keyboard axes into
// turns and one-tile steps, keeps the four direction locks that govern doorways, starts the room
// change when he stands in a door, reacts to exits, pickups and ghosts, carries his hit points
// (`food`) and runs the scripted first moments of a free game. His vision cone (a fan-shaped
// edge trigger that ghosts see) and his spoken thoughts (the typewriter on "NewWords") are driven
// from here too. Found by everyone through the tag "Player".
//
// Later parts join by name, and every call to them is skipped while they are absent: the mirror
// companion (the first child tagged "Enemy", its `PushingMirrorGhost` operations MoveUp,
// MoveDown, MoveLeft, MoveRight, Hide, Show, Die, RunAway), the shower ghost's TeleportToMiddle,
// the stuck doors' MakeSound, and ghosts that kill on touch (ContactKiller).
//
// Layers (assets/templates/actors/Mark.json): his body is on "Units", which ghosts cast against.
// His steps are stopped by walls ("BlockingLayer"), furniture ("Furniture") and doors that are
// not passable yet ("PlayerBlockingLayer"), and by ghosts ("Units"); door tiles are on
// "PassableDoor", which he walks onto. His sprite starts hidden: the story's wake-up shows it, the
// free game shows it at creation. The vision cone is an 80-degree fan, 5 tiles deep, the size of
// its picture ("VisionCone").
#pragma once

#include <string>
#include <vector>

#include "actors/MovingObject.h"
#include "board/BoardManager.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"

namespace engine {
class Animator;
class Collider2D;
class EdgeCollider2D;
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace game {

class ArcCollider2D;
class Enemy;
class TypeWriterEffect;

class Player : public MovingObject, public TeleportTarget {
public:
    enum class Direction { Up = 0, Down = 1, Left = 2, Right = 3 };

    // The door pattern, matched anywhere in a name, ignoring case.
    static bool IsDoorName(const std::string& name);

    // --- control ---
    float restartLevelDelay = 1;  // seconds from an exit to the reload (or the win)
    int pointsPerFood = 10;
    int pointsPerSoda = 20;
    engine::AudioClipRef moveSound1, moveSound2;
    engine::AudioClipRef gameOverSound;
    int food = 1;  // hit points; at or below zero he is dead
    bool playKnockbackAnimation = true;
    bool changingRoom = false;  // from the start of a door change until the new room is ready
    engine::Ref<engine::Component> Emma;  // the mirror companion's component, when he has one
    bool isBeingControlled = false;       // a script drives him: input and doors are ignored
    bool isInDoor = false;
    bool topMovementLocked = false;
    bool rightMovementLocked = false;
    bool leftMovementLocked = false;
    bool botMovementLocked = false;
    bool hasTriggerFreeCinematic = false;

    // --- vision ---
    engine::Ref<ArcCollider2D> vision_box;
    engine::Ref<engine::GameObject> vision_transform;
    engine::Ref<engine::EdgeCollider2D> vision_update;

    // --- speech ---
    std::vector<std::string> WordsOnDoorStuck, WordsOnWakeUp, WordsOnDrop, WordsOnDeath,
        WordsOnSubsequentWakeUp, LastWordsOnWakeUp, WordsOnStartingTVOn, WordsOnStartingTVOff,
        WordsOnBedroomTVOn;
    int chanceOfWordsOnSubsequentWakeUp = 50;
    int chanceOfWordsOnStartingTVOn = 5;
    int chanceOfWordsOnStartingTVOff = 5;
    int chanceOfWordsOnBedroomTVOn = 5;
    int currentWordsOnDrop = 0;
    int currentWordsOnDeath = 0;
    int currentWordsOnWakeUp = 0;

    // --- called by other parts ---
    // The floor generator puts him on the arrival door (ignored once he is dead).
    void TeleportMark(engine::Vec2 position) override;
    void LoseFood(int loss, Enemy* attacker);
    bool IsDead() const { return food <= 0; }
    void Hide();
    void Show();
    void ForceDirection(Direction direction);
    void ForceVisionDirection(Direction direction);
    void EmmaRunsAway();
    void TurnOffLight();
    void TurnOnLight();
    void TriggerFreeCinematic();
    void BeQuiet();
    void OKToTalk();
    void SaySomthingOnWakeUp();
    void SaySomthingAboutTheStuckDoor();
    void SaySomthingAboutTheStartingTVOn();
    void SaySomthingAboutTheStartingTVOff();
    void SaySomthingAboutTheBedroomTVOn();

    // --- facing (held in the animator's four bools) ---
    bool IsFacing(Direction direction) const;
    // Whether the sprite shows: hidden in furniture, or before the story's wake-up, it does not.
    bool IsSpriteVisible() const;
    // A tap of this frame as a world point, or the zero vector when there is none.
    engine::Vec2 TouchDetection() const;

    // --- the mover's slots ---
    bool AttemptMove(int xDir, int yDir) override;
    using MovingObject::AttemptMove;
    void OnCantMove(engine::GameObject* hitObject) override;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    struct Request {
        int x = 0;  // -1 left, +1 right
        int y = 0;  // -1 down, +1 up
    };

    void LookUpChildren();
    bool VisionReady() const;
    void DrawSectionGuides() const;
    // Reads a tap by screen section; false when there was none or its request was dropped.
    bool ReadTap(Request& request) const;
    Request ReadKeys() const;
    // Faces the requested directions (horizontal first); true when the facing changed.
    bool ApplyTurns(Request request);
    void Face(Direction direction);
    void OrientVision(Direction direction);
    void RefreshVision();
    void TurnTo(Direction direction);  // facing, cone and the companion, as input turns do
    bool LockFor(int xDir, int yDir) const;
    void ClearLocks();
    void SetLock(const std::string& tag);
    void TellEmma(const char* operation);
    engine::SpriteRenderer* Renderer() const;
    void SetRunTextEnabled(bool enabled);

    void EnterExit(bool burned);
    void EnterEnemy(engine::GameObject& ghost);
    void StayInDoor(engine::GameObject& door);
    // The door he stands in, while its area holds him. Contacts are reported at the physics
    // step, which a fast display outruns: a held key would start the next step before a step
    // came to tell him he stood in the door, and he would walk on through it. So the door is
    // also looked at every frame, before he moves.
    engine::Ref<engine::GameObject> doorUnderfoot_;
    void Restart();
    void WinGame();

    engine::Routine Turn(float seconds);
    engine::Routine ChangeRoom(engine::Ref<engine::GameObject> door, float delay);
    engine::Routine FadeOutPlayer();
    engine::Routine StartFreeCinematic();

    // Speech.
    TypeWriterEffect* Words() const;
    bool Say(const std::string& text);
    void SayFresh(const std::vector<std::string>& table, std::vector<int>& used);
    engine::Routine SaySubsequentWordsOnWakeUp();
    engine::Routine SaySubsequentWordsOnFalling();
    engine::Routine SaySubsequentWordsOnDying();
    engine::Routine SaySubsequentWords(const std::vector<std::string>* table, int* cursor,
                                       float wait);

    engine::Animator* animator_ = nullptr;
    bool spriteWasVisible_ = false;  // as last told to the run trace ("hidden" / "shown")
};

}  // namespace game
