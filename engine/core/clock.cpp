// System clock and the Time facade over the running world.
#include "engine/core/clock.h"

#include <chrono>

#include "engine/core/world.h"

namespace engine {

double SystemClock::nowMilliseconds() const {
    using namespace std::chrono;
    // The floating-point duration keeps the fraction of a millisecond that an integer count would
    // cut off.
    return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

namespace {
// Looked up again on each call, so the facade follows whichever world is current; null means there
// is none, and the getters fall back to neutral values.
World* w() {
    return World::current();
}
}  // namespace

float Time::deltaTime() {
    return w() ? static_cast<float>(w()->deltaTime()) : 0.0f;
}
float Time::unscaledDeltaTime() {
    return w() ? static_cast<float>(w()->unscaledDeltaTime()) : 0.0f;
}
double Time::time() {
    return w() ? w()->time() : 0.0;
}
long long Time::frameCount() {
    return w() ? w()->frameCount() : 0;
}
float Time::fixedDeltaTime() {
    return static_cast<float>(World::kFixedStep);
}
float Time::timeScale() {
    return w() ? w()->timeScale() : 1.0f;
}
void Time::setTimeScale(float scale) {
    // Without a world the scale is dropped, not kept for the next one.
    if (w()) w()->setTimeScale(scale);
}
double Time::wallMilliseconds() {
    if (w()) return w()->clock().nowMilliseconds();
    return SystemClock{}.nowMilliseconds();
}

}  // namespace engine
