// Coroutine plumbing of timed routines: nesting, completion and the wait awaiters.
#include "engine/core/routine.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.entry && p.creator) {
        auto& ties = p.entry->ties;
        if (auto it = std::find(ties.begin(), ties.end(), p.creator); it != ties.end())
            ties.erase(it);
    }
    // A nested step that threw does not hand back to its parent, which would go on as if the
    // step had done its work; the whole routine ends with the one line already logged.
    if (p.continuation && !(p.entry && p.entry->failed)) {
        if (p.entry) p.entry->leaf = p.continuation;
        return p.continuation;
    }
    if (p.entry) p.entry->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
    // A routine that throws ends there, with its parents; the game goes on.
    if (entry) entry->failed = true;
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::error("Routine ", entry ? entry->name : std::string(), " threw: ", e.what());
    } catch (...) {
        Log::error("Routine ", entry ? entry->name : std::string(), " threw an unknown exception");
    }
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    auto& cp = child.handle_.promise();
    cp.entry = parent.promise().entry;
    cp.continuation = parent;
    if (cp.entry) {
        cp.entry->leaf = child.handle_;
        if (cp.creator && cp.creator != cp.entry->owner) {
            cp.entry->ties.push_back(cp.creator);
            World::tieToRoutine(*cp.creator);
        }
    }
    return child.handle_;
}

void WaitSeconds::await_suspend(Routine::Handle h) noexcept {
    RoutineEntry* e = h.promise().entry;
    if (!e) return;
    World* w = World::current();
    e->leaf = h;
    e->kind = WaitKind::Seconds;
    e->wakeTime = (w ? w->time() : 0.0) + (seconds > 0 ? seconds : 0.0);
    e->waitFrame = w ? w->frameCount() : 0;
}

void WaitPhysicsStep::await_suspend(Routine::Handle h) noexcept {
    RoutineEntry* e = h.promise().entry;
    if (!e) return;
    World* w = World::current();
    e->leaf = h;
    e->kind = WaitKind::PhysicsStep;
    e->waitStep = w ? w->fixedStepCount() : 0;
}

}  // namespace engine
