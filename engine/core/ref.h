// Ref<T>: a handle to a scene object or component that reads empty once its target is gone.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

// The owner's side of a life token: empty until the first Ref asks, one pointer wide (every
// scene object and component carries one, and most are never referred to). A copy starts
// empty: a copied component or object has a life of its own.
class LifeToken {
  public:
    LifeToken() = default;
    LifeToken(const LifeToken&) {}
    LifeToken& operator=(const LifeToken&) = delete;
    ~LifeToken() { reset(); }

    // The token to watch, made on first use.
    std::weak_ptr<const char> watch() {
        if (!alive_) alive_ = new std::shared_ptr<const char>(std::make_shared<const char>('\0'));
        return *alive_;
    }
    // Expires every watcher. Inline for the common owner, which never had one.
    void reset() {
        if (alive_) expire();
    }

  private:
    [[gnu::noinline]] void expire() {
        delete alive_;
        alive_ = nullptr;
    }
    std::shared_ptr<const char>* alive_ = nullptr;
};

// A raw pointer kept across frames dangles when its object is destroyed at the end of a frame
// or by a scene load. A Ref holds the pointer together with the target's life token: once the
// target leaves the world (a component detached or destroyed, an object destroyed), get()
// returns nullptr and the Ref compares equal to nullptr, so the holder skips it instead of
// touching freed memory. T is SceneObject or a Component type (anything with lifeToken()).
//
// Cost: the target makes its token on the first Ref to it (one allocation per target, never
// per frame); a check is one atomic load; a copy one atomic increment.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: reads like a pointer
    Ref(T* target)          // NOLINT: a Ref is made where a pointer was kept
        : target_(target) {
        if (target) life_ = target->lifeToken();
        if (life_.expired()) target_ = nullptr;
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(
        const Ref<U>& o)  // NOLINT: a Ref<Derived> is a Ref<Base>
        : target_(o.get()), life_(o.token()) {}

    // The target, or nullptr once it is gone.
    T* get() const { return life_.expired() ? nullptr : target_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        target_ = nullptr;
        life_.reset();
    }

    // Whether the Ref was given a target that has gone since (false for a Ref never set).
    bool expired() const { return target_ != nullptr && life_.expired(); }
    const std::weak_ptr<const char>& token() const { return life_; }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  private:
    T* target_ = nullptr;
    std::weak_ptr<const char> life_;
};

}  // namespace engine
