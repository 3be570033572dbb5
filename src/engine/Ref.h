// Handles to objects and components that may be destroyed while someone still holds them.
// A Ref reads as empty once its target has been destroyed (after the end-of-frame flush),
// exactly like a remembered scene object that has gone with its room.
#pragma once

#include <memory>

namespace engine {

// Shared between a live thing and every Ref to it; the owner clears `alive` when it goes.
struct LifeToken {
    bool alive = true;
};

// Base of everything a Ref can point at.
class Trackable {
public:
    Trackable() : token_(std::make_shared<LifeToken>()) {}
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() { token_->alive = false; }

    const std::shared_ptr<LifeToken>& Token() const { return token_; }

private:
    std::shared_ptr<LifeToken> token_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: an empty ref reads naturally as nullptr
    Ref(T* p) {             // NOLINT: taking a ref of a live object is the common case
        if (p) {
            ptr_ = p;
            token_ = p->Token();
        }
    }
    template <class U>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.Get())) {}  // NOLINT: upcasts are safe

    T* Get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        ptr_ = nullptr;
        token_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
