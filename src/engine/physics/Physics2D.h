// The world's 2D physics: queries (line casts, point tests) over the colliders that are switched
// on, and trigger contacts worked out at each fixed step. Not a rigid-body engine: bodies only
// follow their velocity, and nothing pushes anything; the game moves tile by tile and asks here
// what is in the way.
//
// Each fixed step (after every component's FixedUpdate):
//   1. every simulated body moves: to its MovePosition target, else by velocity * dt;
//   2. contacts are found afresh from where everything now is, and compared with the last step's;
//   3. callbacks go out: first every OnTriggerExit2D, then every OnTriggerEnter2D, then every
//      OnTriggerStay2D (so a body passing from one trigger into the next hears the exit first).
//      Within each group pairs go in creation order of their colliders; for one pair the side
//      made first hears first. Each side's callbacks go to every component of that collider's own
//      object, with the other collider as argument.
//
// A pair is in contact when one of the two is a trigger, at least one has an attached (simulated)
// Rigidbody2D, they do not share that body, and their shapes overlap:
//   - box and box: the overlap has area, more than CONTACT_SLOP deep on both axes; boxes that
//     only share an edge or a corner (neighbouring tiles) do not touch;
//   - edge and box: some segment of the edge passes through the box's interior (the box shrunk
//     by CONTACT_SLOP); an edge along a box's side or through its corner does not touch;
//   - edge and edge: never (an edge has no area).
//
// Ending a contact. When a collider is switched off or its object hidden, its contacts end at the
// next fixed step, and both sides hear OnTriggerExit2D then (every enter is answered by an exit on
// each side that still exists). Switching a collider off and on again between two fixed steps,
// as a caster does around its own Linecast, ends nothing. When a collider is destroyed (its object
// or itself), the other side of each of its contacts hears the exit at once, from the collider's
// OnDestroy at the end of the frame, while it can still be named; the destroyed collider's own
// object hears nothing. An object queued for destruction already counts as gone: it hears no
// more callbacks and is out of queries and contacts. Callbacks may destroy, hide, move or switch
// anything: events are gathered first and every target is held by a Ref and checked before use;
// what they change is seen from the next fixed step. An exception from a callback is logged.
//
// Queries see the current state at once: positions (world shapes are cached on each object's
// transform version), enabled flags, layers. Colliders are kept in creation order, so equal
// answers are always broken the same way: the collider made first wins. A brute-force pass over
// the colliders with cached bounds: a room has about 200 colliders and a few bodies.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

// What a cast hit. Reads as false when it hit nothing.
struct RaycastHit2D {
    Ref<Collider2D> collider;
    Vec2 point{};        // where the cast first met the collider (its start when it began inside)
    Vec2 normal{};       // the face met, pointing back along the cast; reversed cast when inside
    float distance = 0;  // world units from the cast's start to `point`
    float fraction = 0;  // distance / length of the cast

    explicit operator bool() const { return static_cast<bool>(collider); }
    // The hit collider's object, or null.
    GameObject* gameObject() const { return collider ? &collider->gameObject() : nullptr; }
};

class Physics2D : public System {
public:
    static constexpr std::uint32_t ALL_LAYERS = 0xFFFFFFFFu;
    // Every layer but 2, "Ignore Raycast": the mask a query uses when none is given.
    static constexpr std::uint32_t DEFAULT_RAYCAST_LAYERS = ~(1u << 2);
    // How deep an overlap must be to count as a contact, in tiles. Absorbs the rounding of
    // positions reached by velocity steps, so a body stopping on a whole coordinate does not
    // touch the tiles beside it.
    static constexpr float CONTACT_SLOP = 1e-4f;

    Physics2D() = default;
    ~Physics2D() override;
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    // The physics of a world; game code reaches it as Physics2D::Of(GetWorld()).
    static Physics2D& Of(World& world);
    // The physics of World::Current().
    static Physics2D& Get();

    // --- queries (layers: the object's layer bit must be in the mask) ---
    // The first solid collider (not a trigger, switched on, object shown, layer in the mask)
    // along start -> end, closed shapes: a box touched at its edge or corner is hit, and one
    // that contains `start` is hit at distance 0. Nearest wins; ties go to the earlier made.
    RaycastHit2D Linecast(Vec2 start, Vec2 end,
                          std::uint32_t layerMask = DEFAULT_RAYCAST_LAYERS) const;
    // The same along `direction` (need not be unit length) for `distance` world units.
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction,
                         float distance = std::numeric_limits<float>::infinity(),
                         std::uint32_t layerMask = DEFAULT_RAYCAST_LAYERS) const;
    // The earliest-made collider holding `point` (box edges included). Triggers count here, as
    // they do in the Unity-like model the game was written for: a tap on a piece of furniture
    // lands on its trigger area, and the caller filters by layer or tag. Edges hold no points.
    Collider2D* OverlapPoint(Vec2 point, std::uint32_t layerMask = DEFAULT_RAYCAST_LAYERS) const;
    // Every collider holding `point`, in creation order.
    std::vector<Collider2D*> OverlapPointAll(
        Vec2 point, std::uint32_t layerMask = DEFAULT_RAYCAST_LAYERS) const;

    // Whether the two were in contact at the last fixed step.
    bool IsTouching(const Collider2D& a, const Collider2D& b) const;
    // Colliders switched on and shown; bodies switched on; contacts of the last fixed step.
    std::size_t ColliderCount() const { return colliders_.size(); }
    std::size_t BodyCount() const { return bodies_.size(); }
    std::size_t ContactCount() const { return contacts_.size(); }

    void FixedStep(float dt) override;

private:
    friend class Collider2D;
    friend class Rigidbody2D;

    struct Contact {
        std::uint64_t lo = 0, hi = 0;  // creation order of the two colliders, lo < hi
        Ref<Collider2D> a, b;          // a is the one made first
    };
    enum class Callback { Enter, Stay, Exit };
    struct Event {
        Callback kind;
        Ref<Collider2D> a, b;
    };

    static std::uint64_t NextSerial();
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    // Drops the contacts of a collider that is going; tells the other sides when `notify`.
    void ForgetContacts(Collider2D& c, bool notify);
    void AddBody(Rigidbody2D& b);
    void RemoveBody(Rigidbody2D& b);
    unsigned BodyEpoch() const { return bodyEpoch_; }

    // Whether a registered collider takes part now: its object is not going and its body, if
    // any, is simulated.
    static bool Participates(const Collider2D& c);
    static bool Overlap(const Collider2D& a, const Collider2D& b);
    void UpdateContacts();
    void Dispatch(const std::vector<Event>& events);
    static void Deliver(Callback kind, const Ref<Collider2D>& self, const Ref<Collider2D>& other);

    std::vector<Collider2D*> colliders_;  // registered, in creation order
    std::vector<Rigidbody2D*> bodies_;    // registered, in creation order
    std::vector<Contact> contacts_;       // of the last fixed step, by (lo, hi)
    unsigned bodyEpoch_ = 0;
};

}  // namespace engine
