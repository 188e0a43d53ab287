// Timed routines: C++20 coroutines resumed by the frame loop.
#pragma once

#include <coroutine>
#include <exception>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Component;
class World;
struct RoutineEntry;

// A timed routine. A component method returns one; startRoutine() runs it at once up to its
// first wait, and the frame loop resumes it afterwards. Awaiting a Routine from another routine
// runs it as a nested step and carries on when it ends.
class [[nodiscard]] Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineEntry* entry = nullptr;
        std::coroutine_handle<> continuation;
        // The component whose method made this routine (its frame holds that `this`), when
        // the routine is a member function of a component or takes one as its first
        // parameter. The routine stops when that component dies, whoever started it.
        Component* creator = nullptr;

        promise_type() = default;
        template <class Self, class... Rest>
        explicit promise_type(Self& self, Rest&...) noexcept {
            if constexpr (std::is_base_of_v<Component, std::remove_cvref_t<Self>>) creator = &self;
        }
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

    // Nested routine: `co_await other();`
    struct NestedAwaiter;
    NestedAwaiter operator co_await() && noexcept;

    Handle handle() const { return handle_; }

  private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

struct Routine::NestedAwaiter {
    Routine child;
    bool await_ready() noexcept { return !child.handle_ || child.handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() noexcept {}
};

inline Routine::NestedAwaiter Routine::operator co_await() && noexcept {
    return NestedAwaiter{std::move(*this)};
}

enum class WaitKind { None, Seconds, PhysicsStep };

// Bookkeeping of one started routine, owned by the world's scheduler.
struct RoutineEntry {
    Component* owner = nullptr;
    // Other components whose frames are on this routine's stack (it was made by one component
    // and started on another, or awaits another's routine): it stops when any of them dies.
    std::vector<Component*> ties;
    std::string name;
    Routine routine;
    std::coroutine_handle<> leaf;  // the innermost coroutine that is waiting
    WaitKind kind = WaitKind::None;
    double wakeTime = 0;
    long long waitFrame = 0;
    long long waitStep = 0;
    bool running = false;
    bool finished = false;
    bool stopped = false;
    bool failed = false;  // a step threw: the whole routine ends, no parent carries on
};

// Awaiters. A wait of 0 lasts one frame; a wait of s resumes on the first frame at or after
// (time of the call + s), scaled time.
struct WaitSeconds {
    double seconds;
    bool await_ready() noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() noexcept {}
};

struct WaitPhysicsStep {
    bool await_ready() noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() noexcept {}
};

inline WaitSeconds wait(double seconds) {
    return WaitSeconds{seconds};
}
inline WaitSeconds nextFrame() {
    return WaitSeconds{0};
}
inline WaitPhysicsStep physicsStep() {
    return WaitPhysicsStep{};
}

}  // namespace engine
