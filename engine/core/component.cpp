// Component state and the routine and enable helpers that forward to the world.
#include "engine/core/component.h"

#include <atomic>

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

// Carries a component's enable and routine calls to the world of its object, after checking that
// there is an object. The plain accessors make no such check, so they need an attached component.
// A delayed message call is itself a routine named after its handler, so stopping that name
// cancels it.
int detail::nextComponentTypeIndex() {
    static std::atomic<int> next{0};
    return next++;
}

Transform& Component::transform() const {
    return object_->transform();
}
World& Component::world() const {
    return object_->world();
}
const std::string& Component::name() const {
    return object_->name();
}

std::string Component::typeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && demangled ? demangled : mangled;
    // The demangler allocates its result with malloc, so it is freed here once copied; on failure
    // this frees null, which does nothing.
    std::free(demangled);
    if (out.rfind("engine::", 0) == 0) out.erase(0, 8);
    return out;
}

std::weak_ptr<const char> Component::lifeToken() const {
    // An empty token counts as expired at once.
    if (destroyed_) return {};
    return life_.watch();
}

void Component::setEnabled(bool e) {
    if (enabled_ == e) return;
    // Stored before the world is told, so code it runs already reads the new value.
    enabled_ = e;
    if (object_) world().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

void Component::startRoutine(const std::string& name, Routine r) {
    if (!object_) return;
    world().startRoutine(*this, name, std::move(r));
}

void Component::stopRoutine(const std::string& name) {
    if (object_) world().stopRoutines(*this, &name);
}

void Component::stopAllRoutines() {
    if (object_) world().stopRoutines(*this, nullptr);
}

bool Component::isRoutineRunning(const std::string& name) const {
    return object_ && world().isRoutineRunning(*this, name);
}

namespace {
// The method name is taken by value because the coroutine outlives the caller's string.
Routine invokeLater(Component& self, std::string method, double seconds) {
    co_await wait(seconds);
    if (self.messages().dispatch(self, method, {}) == 0)
        Log::error("invoke: ", self.typeName(), " has no method ", method);
}
}  // namespace

void Component::invoke(const std::string& method, double seconds) {
    // Reports an unknown name at the call; the routine checks again, since a registered handler
    // can still decline the empty argument.
    if (!messages_.has(method)) {
        Log::error("invoke: ", typeName(), " has no method ", method);
        return;
    }
    startRoutine(method, invokeLater(*this, method, seconds));
}

}  // namespace engine
