// Touch dispatcher: turns the platform's multi-touch state into three class-wide events.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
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

// A handler bound to an object and one of its methods, comparable for removal.
struct OnClickEvent {
    const void* target = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method{};
    std::function<void(SendObject&)> call;

    template <class T>
    static OnClickEvent bind(T* object, void (T::*fn)(SendObject&)) {
        static_assert(sizeof(fn) <= sizeof(method));
        OnClickEvent h;
        h.target = object;
        std::memcpy(h.method.data(), &fn, sizeof(fn));
        h.call = [object, fn](SendObject& args) { (object->*fn)(args); };
        return h;
    }
    bool sameAs(const OnClickEvent& o) const { return target == o.target && method == o.method; }
};

// A multicast list of handlers. Adding and removing build a new list and swap it in whole,
// under a short lock that only guards the swap, so subscribers may change it from any thread
// while the main thread dispatches from the snapshot it took. (libstdc++'s lock-free
// atomic<shared_ptr> is not understood by the thread sanitizer, so the swap takes a mutex.)
class TouchEvent {
  public:
    TouchEvent();
    void add(const OnClickEvent& h);
    // Removes the last added handler that matches; nothing when none does.
    void remove(const OnClickEvent& h);
    template <class T>
    void add(T* object, void (T::*fn)(SendObject&)) {
        add(OnClickEvent::bind(object, fn));
    }
    template <class T>
    void remove(T* object, void (T::*fn)(SendObject&)) {
        remove(OnClickEvent::bind(object, fn));
    }

    // Runs every handler in the order added, each with the same array.
    void invoke(SendObject& args) const;
    bool empty() const;
    size_t size() const;
    void clear();

  private:
    using List = std::vector<OnClickEvent>;
    std::shared_ptr<const List> snapshot() const;
    mutable std::mutex mutex_;
    std::shared_ptr<const List> list_;
};

class TouchScript : public engine::Component {
  public:
    static TouchEvent OnTouchBegin;
    static TouchEvent OnTouchMove;
    static TouchEvent OnTouchEnd;

    void update() override;
    std::string typeName() const override { return "TouchScript"; }

  private:
    // Fingers that went down on an advert: none of their touches reach the game.
    std::vector<int> heldBack_;
};
