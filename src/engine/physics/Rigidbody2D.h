// A body that moves its object by velocity at each fixed step, and the reason its colliders'
// trigger contacts are noticed at all (a contact needs a body on one side). There is no gravity
// and no collision response: the game moves tile by tile and asks the queries what is in the way.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/Component.h"
#include "engine/FieldCodec.h"
#include "engine/Math.h"

namespace engine {

class Physics2D;

// Dynamic and Kinematic bodies both follow their velocity (nothing pushes either); Static ones
// never move by themselves. The kinds are kept so templates say what the body is meant to be.
enum class RigidbodyType2D { Dynamic, Kinematic, Static };

template <>
struct FieldCodec<RigidbodyType2D> {
    static const char* Name() { return "body type"; }
    static RigidbodyType2D Parse(const Json& v, const LoadContext& ctx) {
        if (v == "Dynamic") return RigidbodyType2D::Dynamic;
        if (v == "Kinematic") return RigidbodyType2D::Kinematic;
        if (v == "Static") return RigidbodyType2D::Static;
        ctx.Fail(v, "expected \"Dynamic\", \"Kinematic\" or \"Static\"");
    }
    static Json Write(RigidbodyType2D t) {
        return t == RigidbodyType2D::Dynamic     ? "Dynamic"
               : t == RigidbodyType2D::Kinematic ? "Kinematic"
                                                 : "Static";
    }
};

class Rigidbody2D : public Component {
public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    Vec2 velocity{};  // tiles per second of game time
    RigidbodyType2D bodyType = RigidbodyType2D::Kinematic;
    // A body that is not simulated neither moves nor lets its colliders be seen: they are out
    // of every query and every contact until it is simulated again.
    bool simulated = true;

    // The object's world position (x, y).
    Vec2 position() const;
    // Moves the object there now; queries see it at once.
    void SetPosition(Vec2 p);
    // Moves the object there at the next fixed step, in place of that step's velocity move.
    // The last call before the step wins.
    void MovePosition(Vec2 p);
    // Where the next fixed step will put it in place of its velocity move, if anywhere.
    const std::optional<Vec2>& PendingMove() const { return pendingMove_; }
    bool IsKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
    std::uint64_t CreationOrder() const { return serial_; }

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class Physics2D;

    // One fixed step of movement.
    void Integrate(float dt);

    std::uint64_t serial_;
    Physics2D* system_ = nullptr;  // set while registered with the world's physics
    std::optional<Vec2> pendingMove_;
};

}  // namespace engine
