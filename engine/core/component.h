// Components: behaviour attached to a scene object, with the game-engine lifecycle.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/block_pool.h"
#include "engine/core/description.h"
#include "engine/core/math.h"
#include "engine/core/message.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/unshared.h"

namespace engine {

class SceneObject;
class World;
class Transform;
class Collider;

// One contact of a pointer or finger with the screen, in screen pixels, y up.
struct PointerEvent {
    Vec2 position;
    Vec2 delta;
    int fingerId = 0;
    Vec2 pressPosition;
};

namespace detail {
// A dense number per component type, handed out on first use: getComponent<T> answers from
// a table indexed by it instead of a dynamic_cast (which compares type names as it fails).
int nextComponentTypeIndex();
template <class T>
int componentTypeIndex() {
    static const int index = nextComponentTypeIndex();
    return index;
}
}  // namespace detail

class Component {
  public:
    Component() = default;
    // Copies carry the designer-set values but none of the run-time state (the fields held
    // in Unshared): the copy belongs to no object until it is added, has not awoken, and runs
    // no routines. Components keep their own run-time fields in Unshared too, so their copy
    // constructors stay defaulted and a designer field is never left out of a clone.
    Component(const Component&) = default;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // Components live in the block pool (a board's thousands are made and dropped together);
    // a delete through Component* frees the most-derived type's size.
    static void* operator new(std::size_t bytes) { return pool::allocate(bytes); }
    static void operator delete(void* p, std::size_t bytes) noexcept { pool::release(p, bytes); }
    static void* operator new(std::size_t bytes, std::align_val_t a) {
        return ::operator new(bytes, a);
    }
    static void operator delete(void* p, std::size_t bytes, std::align_val_t a) noexcept {
        ::operator delete(p, bytes, a);
    }

    // Lifecycle, called by the world.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    // True for a component that must go on updating while its scene is paused (one that keeps
    // track of fingers, say): it is then its own business to do nothing else meanwhile.
    virtual bool updatesWhilePaused() const { return false; }
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Input hooks: UI pointer events on this object's widget, presses on its collider,
    // and trigger contacts of its colliders.
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerClick(const PointerEvent&) {}
    virtual void onMouseDown() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    // Whether this component wants UI pointer events (the UI asks before routing to it).
    virtual bool handlesPointer() const { return false; }
    // The tint of this object, and of everything drawn under it, while a press holds it:
    // buttons and hold controls darken; white (the default) for no change.
    virtual Color pressedLook() const { return Color::white(); }

    // Called once when the component is attached to its object (also for copies), before
    // any lifecycle call; lets a component register itself with its object.
    virtual void onAttached() {}
    // Called once when the component leaves its object (destroyed alone or with the object),
    // whether or not it ever woke; undoes what onAttached registered.
    virtual void onDetached() {}

    // A short description of the component's own state for the headless dump ("" for none).
    virtual std::string describe() const { return {}; }
    // Structured state for the headless dump: widgets add their text, fill, colour or texture,
    // controllers their lock, counters and round values. By default, describe() as "state".
    virtual void describeFields(Description& out) const {
        if (std::string s = describe(); !s.empty()) out.add("state", std::move(s));
    }
    // Type name for dumps and logs.
    virtual std::string typeName() const;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    World& world() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isActiveAndEnabled() const;
    // A type with neither start nor update of its own has nothing to wait for: it counts as
    // started as soon as it is first enabled in an active object.
    bool hasStarted() const { return started_; }
    // Expires when this component leaves its object (detached or destroyed); Ref<T> holds it.
    // Made on first use, so components nobody refers to pay nothing.
    std::weak_ptr<const char> lifeToken() const;

    // Routines. startRoutine() runs the routine at once up to its first wait.
    void startRoutine(Routine r) { startRoutine(std::string(), std::move(r)); }
    void startRoutine(const std::string& name, Routine r);
    void stopRoutine(const std::string& name);
    void stopAllRoutines();
    bool isRoutineRunning(const std::string& name) const;
    // Calls the no-argument message handler `method` after `seconds` (a routine of that name).
    void invoke(const std::string& method, double seconds);
    void cancelInvoke(const std::string& method) { stopRoutine(method); }
    bool isInvoking(const std::string& method) const { return isRoutineRunning(method); }

    static WaitSeconds wait(double seconds) { return WaitSeconds{seconds}; }
    static WaitSeconds nextFrame() { return WaitSeconds{0}; }
    static WaitPhysicsStep physicsStep() { return WaitPhysicsStep{}; }

    // Messages: register a member function as the handler of a name.
    template <class C>
    void onMessage(std::string name, void (C::*fn)());
    template <class C, class A>
    void onMessage(std::string name, void (C::*fn)(A));
    const MessageTable& messages() const { return messages_; }

    // The most-derived type's detail::componentTypeIndex (-1 before addComponent).
    int typeIndex() const { return typeIndex_; }

    // Copy of the most-derived type, set by SceneObject::addComponent.
    std::unique_ptr<Component> clone() const { return cloner_(*this); }

  private:
    friend class SceneObject;
    friend class World;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    // Laid out small: a board holds a component per cell, wall and trail piece.
    Unshared<SceneObject*> object_;
    Cloner cloner_ = nullptr;  // the most-derived type's copy, the same for every copy
    int typeIndex_ = -1;       // the most-derived type's componentTypeIndex (copied with it)
    Unshared<uint32_t> updateIndex_;
    // Which of the lifecycle calls (update, awake, onEnable, onDisable, onDestroy, onAttached,
    // onDetached, start) the most-derived type has its own body for (detail::kHook*); a world
    // making or walking thousands of components calls only those.
    // Every bit is set for a component not made by addComponent.
    uint8_t hooks_ = 0xff;
    bool enabled_ = true;
    Unshared<bool> awoken_;
    Unshared<bool> enableCalled_;  // onEnable ran and onDisable has not yet
    Unshared<bool> started_;
    Unshared<bool> destroyed_;
    // Set once this component owns a routine or has a frame on one: a teardown of thousands
    // of components that never did skips the scheduler's list.
    Unshared<bool> inRoutines_;
    MessageTable messages_;
    mutable LifeToken life_;  // a copy has a life of its own
};

namespace detail {
inline constexpr uint8_t kHookUpdate = 1;
inline constexpr uint8_t kHookDisable = 2;
inline constexpr uint8_t kHookDestroy = 4;
inline constexpr uint8_t kHookDetached = 8;
inline constexpr uint8_t kHookAwake = 16;
inline constexpr uint8_t kHookEnable = 32;
inline constexpr uint8_t kHookAttached = 64;
inline constexpr uint8_t kHookStart = 128;

// Whether T (or a class between it and Component) declares the hook: &T::hook then names that
// class's member, not Component's. A hook T hides from here (declared private) counts as its own.
#define MINDORA_OWN_HOOK(hook)                                                 \
    template <class T>                                                         \
    constexpr bool own_##hook() {                                              \
        if constexpr (requires { &T::hook; })                                  \
            return !std::is_same_v<decltype(&T::hook), void (Component::*)()>; \
        else                                                                   \
            return true;                                                       \
    }
MINDORA_OWN_HOOK(update)
MINDORA_OWN_HOOK(onDisable)
MINDORA_OWN_HOOK(onDestroy)
MINDORA_OWN_HOOK(onDetached)
MINDORA_OWN_HOOK(awake)
MINDORA_OWN_HOOK(onEnable)
MINDORA_OWN_HOOK(onAttached)
MINDORA_OWN_HOOK(start)
#undef MINDORA_OWN_HOOK

template <class T>
constexpr uint8_t hooksOf() {
    return static_cast<uint8_t>(
        (own_update<T>() ? kHookUpdate : 0) | (own_onDisable<T>() ? kHookDisable : 0) |
        (own_onDestroy<T>() ? kHookDestroy : 0) | (own_onDetached<T>() ? kHookDetached : 0) |
        (own_awake<T>() ? kHookAwake : 0) | (own_onEnable<T>() ? kHookEnable : 0) |
        (own_onAttached<T>() ? kHookAttached : 0) | (own_start<T>() ? kHookStart : 0));
}
}  // namespace detail

template <class C>
void Component::onMessage(std::string name, void (C::*fn)()) {
    static_assert(std::is_base_of_v<Component, C>);
    messages_.add(std::move(name), [fn](Component& self, const MessageArg&) {
        (static_cast<C&>(self).*fn)();
        return true;
    });
}

template <class C, class A>
void Component::onMessage(std::string name, void (C::*fn)(A)) {
    static_assert(std::is_base_of_v<Component, C>);
    using Arg = std::remove_cvref_t<A>;
    messages_.add(std::move(name), [fn](Component& self, const MessageArg& arg) {
        Arg value{};
        if (!detail::argAs<Arg>(arg, value)) return false;
        (static_cast<C&>(self).*fn)(value);
        return true;
    });
}

}  // namespace engine
