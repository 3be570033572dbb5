/*
 * Answers casts and point tests over a world's colliders and turns trigger overlaps into
 * callbacks. Colliders and bodies sit in lists sorted by creation serial; queries walk the
 * collider list from the front, which is what settles ties. FixedStep moves the bodies, then
 * UpdateContacts rebuilds the contact list, merges it with the previous one and passes the
 * differences through Dispatch to Deliver. The two lists hold raw pointers, so a collider or body
 * must be removed before it dies, while contacts and events hold Refs that are checked on use.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/Log.h"
#include "engine/Project.h"
#include "engine/physics/Geometry2D.h"

namespace engine {
namespace {

// Rooms are a few dozen tiles across; an endless ray stops here.
constexpr float ENDLESS_RAY = 1e5f;

template <class T>
auto ByCreation() {
    return [](const T* x, const T* y) { return x->CreationOrder() < y->CreationOrder(); };
}

// lower_bound gives the first item not made before this one: into serials 3, 7, 9 a 5 goes ahead
// of the 7, so an item switched on late returns to its old place.
template <class T>
void InsertInOrder(std::vector<T*>& list, T* item) {
    auto it = std::lower_bound(list.begin(), list.end(), item, ByCreation<T>());
    if (it != list.end() && *it == item) return;
    list.insert(it, item);
}

template <class T>
void EraseInOrder(std::vector<T*>& list, T* item) {
    auto it = std::lower_bound(list.begin(), list.end(), item, ByCreation<T>());
    if (it != list.end() && *it == item) list.erase(it);
}

// The first meeting of a cast with one collider's shape.
std::optional<geometry::CastResult> CastAgainst(const Collider2D& c, const Bounds2D& bounds,
                                                Vec2 start, Vec2 end) {
    if (c.GetShape() == Collider2D::Shape::Box)
        return geometry::CastSegmentAgainstBox(start, end, bounds);
    // Whatever is not a box is taken to be an edge, so a new shape needs its own branch before
    // this cast.
    const auto& points = static_cast<const EdgeCollider2D&>(c).WorldPoints();
    std::optional<geometry::CastResult> best;
    // Written as i + 1 < size because size() - 1 would wrap round on an empty list; none or one
    // point gives no segment and no hit.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        auto r = geometry::CastSegmentAgainstSegment(start, end, points[i], points[i + 1]);
        if (r && (!best || r->t < best->t)) best = r;
    }
    return best;
}

}  // namespace

// Clears the back pointers so that a body outliving the system does not call RemoveBody on it from
// its destructor.
Physics2D::~Physics2D() {
    for (Collider2D* c : colliders_) c->system_ = nullptr;
    for (Rigidbody2D* b : bodies_) b->system_ = nullptr;
}

std::uint64_t Physics2D::NextSerial() {
    static std::uint64_t next = 0;
    return ++next;
}

Physics2D& Physics2D::Of(World& world) {
    if (auto* physics = world.GetSystem<Physics2D>()) return *physics;
    Log("Physics2D: this world had no physics system; one was added (InstallWorldSystems adds it)");
    return world.AddSystem<Physics2D>();
}

Physics2D& Physics2D::Get() {
    return Of(World::Current());
}

// ---------------------------------------------------------------- registration

void Physics2D::AddCollider(Collider2D& c) {
    InsertInOrder(colliders_, &c);
    c.system_ = this;
    c.bodyValid_ = false;
}

void Physics2D::RemoveCollider(Collider2D& c) {
    EraseInOrder(colliders_, &c);
    c.system_ = nullptr;
}

void Physics2D::AddBody(Rigidbody2D& b) {
    InsertInOrder(bodies_, &b);
    b.system_ = this;
    // Changes the value BodyEpoch() reports, so that an answer worked out from the earlier set of
    // bodies can be recognised as stale.
    ++bodyEpoch_;
}

void Physics2D::RemoveBody(Rigidbody2D& b) {
    EraseInOrder(bodies_, &b);
    b.system_ = nullptr;
    ++bodyEpoch_;
}

bool Physics2D::Participates(const Collider2D& c) {
    if (c.gameObject().IsDestroying()) return false;
    const Rigidbody2D* body = c.AttachedRigidbody();
    return !body || body->simulated;
}

// ---------------------------------------------------------------- queries

RaycastHit2D Physics2D::Linecast(Vec2 start, Vec2 end, std::uint32_t layerMask) const {
    const Bounds2D span = Bounds2D::Around(start, end);
    Collider2D* bestCollider = nullptr;
    // Starting at 2, beyond any real fraction, lets a hit at the very end (t = 1) still pass the
    // strict comparison.
    geometry::CastResult best{2, {}};  // fractions run from 0 to 1
    for (Collider2D* c : colliders_) {
        if (c->isTrigger || !(layerMask & LayerMask::Bit(c->gameObject().layer))) continue;
        const Bounds2D bounds = c->Bounds();
        if (!span.Intersects(bounds) || !Participates(*c)) continue;
        auto r = CastAgainst(*c, bounds, start, end);
        // Strictly nearer only: of equal hits the one made first stays.
        if (r && r->t < best.t) {
            best = *r;
            bestCollider = c;
            if (best.t == 0) break;  // nothing can come nearer than the start
        }
    }
    RaycastHit2D hit;
    if (!bestCollider) return hit;
    hit.collider = bestCollider;
    hit.fraction = best.t;
    hit.point = start + (end - start) * best.t;
    hit.distance = (end - start).Length() * best.t;
    hit.normal = best.normal;
    return hit;
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance,
                                std::uint32_t layerMask) const {
    const float length = direction.Length();
    // Avoids dividing by a zero length; the negated test also sends a NaN distance here, along
    // with zero and negative ones. The cast shrinks to a point, which can still hit a box
    // containing the origin.
    if (length == 0 || !(distance > 0)) return Linecast(origin, origin, layerMask);
    // An infinite reach times a zero component would be NaN, which a ray along an axis would run
    // into.
    const float reach = std::isfinite(distance) ? distance : ENDLESS_RAY;
    // Dividing by length makes distance count in world units: direction (3, 4) has length 5, so a
    // distance of 10 ends at origin + (6, 8).
    return Linecast(origin, origin + direction * (reach / length), layerMask);
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, std::uint32_t layerMask) const {
    for (Collider2D* c : colliders_)
        if ((layerMask & LayerMask::Bit(c->gameObject().layer)) && c->OverlapPoint(point) &&
            Participates(*c))
            return c;
    return nullptr;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, std::uint32_t layerMask) const {
    std::vector<Collider2D*> out;
    for (Collider2D* c : colliders_)
        if ((layerMask & LayerMask::Bit(c->gameObject().layer)) && c->OverlapPoint(point) &&
            Participates(*c))
            out.push_back(c);
    return out;
}

// Accepts the two in either order, since serials 9 and 4 become (4, 9); the binary search depends
// on contacts_ being sorted by (lo, hi).
bool Physics2D::IsTouching(const Collider2D& a, const Collider2D& b) const {
    const std::uint64_t lo = std::min(a.serial_, b.serial_), hi = std::max(a.serial_, b.serial_);
    auto it =
        std::lower_bound(contacts_.begin(), contacts_.end(), std::make_pair(lo, hi),
                         [](const Contact& k, const std::pair<std::uint64_t, std::uint64_t>& p) {
                             return std::make_pair(k.lo, k.hi) < p;
                         });
    return it != contacts_.end() && it->lo == lo && it->hi == hi;
}

// ---------------------------------------------------------------- the fixed step

void Physics2D::FixedStep(float dt) {
    // Moving an object runs no game code, so the list cannot change under this loop.
    for (Rigidbody2D* b : bodies_)
        if (b->simulated && !b->gameObject().IsDestroying()) b->Integrate(dt);
    UpdateContacts();
}

bool Physics2D::Overlap(const Collider2D& a, const Collider2D& b) {
    using Shape = Collider2D::Shape;
    if (a.GetShape() == Shape::Box && b.GetShape() == Shape::Box)
        return geometry::BoxesOverlapWithArea(a.Bounds(), b.Bounds(), CONTACT_SLOP);
    if (a.GetShape() == Shape::Edge && b.GetShape() == Shape::Edge) return false;
    const Collider2D& box = a.GetShape() == Shape::Box ? a : b;
    const auto& edge = static_cast<const EdgeCollider2D&>(a.GetShape() == Shape::Edge ? a : b);
    const Bounds2D boxBounds = box.Bounds();
    const auto& points = edge.WorldPoints();
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        if (geometry::SegmentPassesThroughBox(points[i], points[i + 1], boxBounds, CONTACT_SLOP))
            return true;
    return false;
}

void Physics2D::UpdateContacts() {
    struct Part {
        Collider2D* collider;
        const Rigidbody2D* body;
        Bounds2D bounds;
    };
    std::vector<Part> parts;
    parts.reserve(colliders_.size());
    for (Collider2D* c : colliders_) {
        const Rigidbody2D* body = c->AttachedRigidbody();
        if (c->gameObject().IsDestroying() || (body && !body->simulated)) continue;
        parts.push_back({c, body, c->Bounds()});
    }

    // Pairs by index into `parts`, which is in creation order: (i, j) with i < j.
    std::vector<std::pair<std::size_t, std::size_t>> found;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Part& p = parts[i];
        if (!p.body) continue;  // a contact needs a body; look from the side that has one
        // Starts at 0, not i + 1, because a collider without a body is skipped as i: if 0 has no
        // body and 1 has one, the pair turns up only at i = 1, j = 0 and is stored as (0, 1).
        for (std::size_t j = 0; j < parts.size(); ++j) {
            const Part& q = parts[j];
            if (j == i) continue;
            // Two bodies: look once, from the earlier; one body: never with itself.
            if (q.body && (j < i || q.body == p.body)) continue;
            if (!p.collider->isTrigger && !q.collider->isTrigger) continue;
            if (!p.bounds.Intersects(q.bounds) || !Overlap(*p.collider, *q.collider)) continue;
            found.emplace_back(std::min(i, j), std::max(i, j));
        }
    }
    // The scan goes by the side with the body, so it may find (1, 3) before (0, 2). The merge
    // below and IsTouching need ascending pairs, and index order equals serial order because parts
    // keeps the order of colliders_.
    std::sort(found.begin(), found.end());

    std::vector<Contact> next;
    next.reserve(found.size());
    for (auto [i, j] : found)
        next.push_back({parts[i].collider->serial_, parts[j].collider->serial_, parts[i].collider,
                        parts[j].collider});

    std::vector<Event> exits, enters, stays;
    auto before = [](const Contact& x, const Contact& y) {
        return x.lo < y.lo || (x.lo == y.lo && x.hi < y.hi);
    };
    // Walks both sorted lists side by side. Old (1, 4), (2, 5) against new (2, 5), (3, 6) gives an
    // exit for (1, 4), a stay for (2, 5) and an enter for (3, 6).
    std::size_t o = 0, n = 0;
    while (o < contacts_.size() || n < next.size()) {
        if (n == next.size() || (o < contacts_.size() && before(contacts_[o], next[n]))) {
            exits.push_back({Callback::Exit, contacts_[o].a, contacts_[o].b});
            ++o;
        } else if (o == contacts_.size() || before(next[n], contacts_[o])) {
            enters.push_back({Callback::Enter, next[n].a, next[n].b});
            ++n;
        } else {
            stays.push_back({Callback::Stay, next[n].a, next[n].b});
            ++o;
            ++n;
        }
    }
    // Stored before any callback of this step runs, so IsTouching already gives the new answer
    // inside one, and a ForgetContacts made from a callback edits the new list.
    contacts_ = std::move(next);

    exits.insert(exits.end(), enters.begin(), enters.end());
    exits.insert(exits.end(), stays.begin(), stays.end());
    Dispatch(exits);
}

// Pulls the contacts out first and calls back afterwards, so no callback runs while contacts_ is
// being rearranged. The collider must still be reachable through a Ref at that point, or Deliver
// gives up.
void Physics2D::ForgetContacts(Collider2D& c, bool notify) {
    std::vector<Ref<Collider2D>> others;
    const std::uint64_t serial = c.serial_;
    contacts_.erase(std::remove_if(contacts_.begin(), contacts_.end(),
                                   [&](const Contact& k) {
                                       if (k.lo != serial && k.hi != serial) return false;
                                       others.push_back(k.lo == serial ? k.b : k.a);
                                       return true;
                                   }),
                    contacts_.end());
    if (!notify) return;
    const Ref<Collider2D> self(&c);
    for (const auto& other : others) Deliver(Callback::Exit, other, self);
}

// ---------------------------------------------------------------- callbacks

void Physics2D::Dispatch(const std::vector<Event>& events) {
    for (const Event& e : events) {
        Deliver(e.kind, e.a, e.b);
        Deliver(e.kind, e.b, e.a);
    }
}

void Physics2D::Deliver(Callback kind, const Ref<Collider2D>& self, const Ref<Collider2D>& other) {
    Collider2D* receiver = self.Get();
    if (!receiver || !other) return;
    GameObject& object = receiver->gameObject();
    if (object.IsDestroying()) return;
    // Over a copy held by Refs: a callback may add, remove or destroy components.
    std::vector<Ref<Component>> targets;
    for (Component* c : object.GetComponents<Component>()) targets.emplace_back(c);
    // Indexed by Callback, so the names must keep the enum's order: Enter, Stay, Exit.
    static constexpr const char* NAMES[] = {"OnTriggerEnter2D", "OnTriggerStay2D",
                                            "OnTriggerExit2D"};
    for (const auto& target : targets) {
        Component* c = target.Get();
        Collider2D* with = other.Get();
        // Checked afresh for each target, as the callback before may have destroyed either side;
        // that ends the delivery, whereas a single missing component is only passed over.
        if (!with || object.IsDestroying()) return;
        if (!c) continue;
        try {
            switch (kind) {
                case Callback::Enter:
                    c->OnTriggerEnter2D(*with);
                    break;
                case Callback::Stay:
                    c->OnTriggerStay2D(*with);
                    break;
                case Callback::Exit:
                    c->OnTriggerExit2D(*with);
                    break;
            }
        } catch (const std::exception& e) {
            Log(std::string(NAMES[static_cast<int>(kind)]) + " of " + object.name +
                " failed: " + e.what());
        }
    }
}

}  // namespace engine
