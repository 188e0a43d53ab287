// Touch dispatcher: turns the platform's multi-touch state into three class-wide events.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

// The argument array of a touch event: element 0 the screen position (pixels, y up),
// element 1 the finger id. One array serves every touch of a frame: copy what you keep.
using SendObject = std::array<std::variant<engine::Vec2, int>, 2>;

inline engine::Vec2 touchPosition(const SendObject& a) {
    return std::get<engine::Vec2>(a[0]);
}
inline int touchFinger(const SendObject& a) {
    return std::get<int>(a[1]);
}

// A handler bound to an object and one of its methods, comparable for removal. A component
// handler also holds its owner's life token: once the owner is detached or destroyed the
// handler is never called again and drops out of the list.
struct OnClickEvent {
    const void* target = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method{};
    std::function<void(SendObject&)> call;
    bool owned = false;
    std::weak_ptr<const char> ownerLife;
    uint64_t id = 0;

    template <class T>
    static OnClickEvent bind(T* object, void (T::*fn)(SendObject&)) {
        static_assert(sizeof(fn) <= sizeof(method));
        OnClickEvent h;
        h.target = object;
        std::memcpy(h.method.data(), &fn, sizeof(fn));
        h.call = [object, fn](SendObject& args) { (object->*fn)(args); };
        if constexpr (std::is_base_of_v<engine::Component, T>) {
            h.owned = true;
            h.ownerLife = object->lifeToken();
        }
        return h;
    }
    bool sameAs(const OnClickEvent& o) const { return target == o.target && method == o.method; }
    bool ended() const { return owned && ownerLife.expired(); }
};

class TouchEvent;

// What subscribing returns. The subscription ends by itself when its owner component is
// detached or destroyed; end() ends it sooner. Subscriptions of objects that are not
// components last until removed.
class TouchSubscription {
  public:
    TouchSubscription() = default;
    void end();
    bool active() const;

  private:
    friend class TouchEvent;
    TouchSubscription(TouchEvent* event, uint64_t id) : event_(event), id_(id) {}
    TouchEvent* event_ = nullptr;
    uint64_t id_ = 0;
};

// A multicast list of handlers. Adding and removing build a new list and swap it in whole,
// under a short lock that only guards the swap, so subscribers may change it from any thread
// while the main thread dispatches from the snapshot it took. (libstdc++'s lock-free
// atomic<shared_ptr> is not understood by the thread sanitizer, so the swap takes a mutex.)
class TouchEvent {
  public:
    TouchEvent();
    TouchSubscription add(OnClickEvent h);
    // Removes the last added handler that matches; nothing when none does.
    void remove(const OnClickEvent& h);
    // Subscribes a method of `object`; a component's subscription ends with it.
    template <class T>
    TouchSubscription add(T* object, void (T::*fn)(SendObject&)) {
        return add(OnClickEvent::bind(object, fn));
    }
    template <class T>
    void remove(T* object, void (T::*fn)(SendObject&)) {
        remove(OnClickEvent::bind(object, fn));
    }

    // Runs every live handler in the order added, each with the same array; handlers whose
    // owner has gone are dropped.
    void invoke(SendObject& args);
    // Live handlers only.
    bool empty() const;
    size_t size() const;
    void clear();

  private:
    friend class TouchSubscription;
    using List = std::vector<OnClickEvent>;
    std::shared_ptr<const List> snapshot() const;
    void removeId(uint64_t id);
    bool hasId(uint64_t id) const;
    void dropEnded();
    mutable std::mutex mutex_;
    std::shared_ptr<const List> list_;
    uint64_t nextId_ = 1;
};

class TouchScript : public engine::Component {
  public:
    static TouchEvent OnTouchBegin;
    static TouchEvent OnTouchMove;
    static TouchEvent OnTouchEnd;

    void update() override;
    // Fingers that go down while the scene is paused under an advert are held back after it.
    bool updatesWhilePaused() const override { return true; }
    std::string typeName() const override { return "TouchScript"; }

  private:
    // Fingers that went down on an advert or on an interactive UI element (a button, the
    // home button, an overlay's backdrop): none of their touches reach the game.
    std::vector<int> heldBack_;
};
