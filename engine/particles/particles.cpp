// Particle emission and simulation.
#include "engine/particles/particles.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/assets/texture_library.h"
#include "engine/core/clock.h"
#include "engine/core/scene_object.h"
#include "engine/render/mesh.h"

namespace engine {

namespace {
// Emits, moves and draws short-lived particles for one emitter. Play seeds the generator once and
// resets the cycle; each update then runs simulate, which ages the live particles, drops the
// expired ones and, while emitting, turns elapsed time into a count for emit. Particles are stored
// in world space, so draw builds their triangles without the emitter's transform and sends them in
// one call. The cycle time, fractional debt and burst index carry over between steps, and only a
// new play or a cycle end rewinds them. Stopping leaves live particles to run out, while clearing
// removes them at once.
uint32_t fnv1a(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}
}  // namespace

// Takes a member pointer so that play, stop and clear share one walk over the hierarchy.
void ParticleEmitter::forEachEmitter(bool withChildren, void (ParticleEmitter::*fn)()) {
    if (!withChildren) {
        (this->*fn)();
        return;
    }
    // This emitter and every emitter below it, active or not, like a particle system with
    // sub-systems.
    for (ParticleEmitter* e : object().getComponentsInChildren<ParticleEmitter>(true)) (e->*fn)();
}

void ParticleEmitter::play(bool withChildren) {
    forEachEmitter(withChildren, &ParticleEmitter::playSelf);
}
void ParticleEmitter::stop(bool withChildren) {
    forEachEmitter(withChildren, &ParticleEmitter::stopSelf);
}
void ParticleEmitter::clear(bool withChildren) {
    forEachEmitter(withChildren, &ParticleEmitter::clearSelf);
}

void ParticleEmitter::playSelf() {
    // Seeded on the first play only, so later plays continue the random sequence instead of
    // repeating it. A zero seed falls back to a hash of the object's path.
    if (!seeded_) {
        rng_.seed(seed != 0 ? seed : fnv1a(object().path()));
        seeded_ = true;
    }
    // Playing while already emitting carries on with the current cycle.
    if (emitting_) return;
    emitting_ = true;
    cycleTime_ = 0;
    pending_ = 0;
    nextBurst_ = 0;
    // simulate walks the bursts with one rising index, so they must be in ascending time; the
    // stable sort keeps bursts of equal time in their listed order.
    std::stable_sort(bursts.begin(), bursts.end(),
                     [](const Burst& a, const Burst& b) { return a.time < b.time; });
}

void ParticleEmitter::onEnable() {
    // Children are left out because each emitter below gets its own onEnable and follows its own
    // flag.
    if (playOnEnable) play(false);
}

void ParticleEmitter::update() {
    simulate(Time::deltaTime());
}

float ParticleEmitter::unitScale() const {
    // Only the x scale counts. Its absolute value keeps mirrored objects working, and a zero scale
    // counts as 1.
    const float k = std::fabs(transform().lossyScale().x);
    return k > 0 ? k : 1.0f;
}

void ParticleEmitter::emit(int count) {
    const Vec2 origin = transform().position().xy();
    const float k = unitScale();
    const Color fallback = Color::white();
    // Particles beyond maxParticles are dropped, not postponed: simulate has already taken them
    // off the debt.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        const Vec2 offset{rng_.range(-emitArea.x, emitArea.x), rng_.range(-emitArea.y, emitArea.y)};
        p.position = origin + offset * k;
        const float angle = (direction + rng_.range(-spread, spread)) * kDegToRad;
        const float v = rng_.range(speed.x, speed.y) * k;
        p.velocity = {std::cos(angle) * v, std::sin(angle) * v};
        // The floor keeps the age / lifetime divisions in colorOf and sizeOf finite.
        p.lifetime = std::max(rng_.range(lifetime.x, lifetime.y), 1e-3f);
        p.size = rng_.range(size.x, size.y) * k;
        p.rotation = rng_.range(0.0f, 360.0f);
        p.spin = rng_.range(spin.x, spin.y);
        p.color = startColors.empty()
                      ? fallback
                      : startColors[rng_.range(0, static_cast<int>(startColors.size()))];
        particles_.push_back(p);
    }
}

void ParticleEmitter::simulate(float dt) {
    if (dt <= 0) return;
    // Age and move what is alive first, so particles born this step start at the emitter.
    const float damping = drag > 0 ? std::exp(-drag * dt) : 1.0f;
    const Vec2 g = gravity * unitScale();
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position: at 200 up with gravity -300, no drag and a 0.02 s
        // step, it becomes 194 and the particle rises 3.88.
        p.velocity += g * dt;
        p.velocity = p.velocity * damping;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!emitting_) return;
    float remaining = dt;
    // A zero duration would give empty slices, and the loop below would never use up the step.
    const float cycle = duration > 0 ? duration : 1e-3f;
    // Walk the step through cycle ends, so a long step still emits every cycle's bursts.
    while (remaining > 0 && emitting_) {
        // With a cycle of 1 s at 0.9, a 0.3 s step splits into slices of 0.1 and 0.2.
        const float slice = std::min(remaining, cycle - cycleTime_);
        const float end = cycleTime_ + slice;
        pending_ += rate * slice;
        int count = static_cast<int>(pending_);
        // The fraction is kept: at rate 30 and 0.02 s slices, 0.6 emits nothing, then 1.2 emits
        // one and leaves 0.2.
        pending_ -= static_cast<float>(count);
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= end)
            count += std::max(bursts[nextBurst_++].count, 0);
        emit(count);
        cycleTime_ = end;
        remaining -= slice;
        if (cycleTime_ >= cycle) {
            if (looping) {
                cycleTime_ = 0;
                nextBurst_ = 0;
            } else {
                // Ends the loop too, so the rest of the step emits nothing.
                emitting_ = false;
            }
        }
    }
}

Color ParticleEmitter::colorOf(const Particle& p) const {
    if (colorOverLife.empty()) return p.color;
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    Color m = colorOverLife.front().second;
    if (t >= colorOverLife.back().first) {
        m = colorOverLife.back().second;
    } else {
        for (size_t i = 1; i < colorOverLife.size(); ++i) {
            const auto& [t1, c1] = colorOverLife[i];
            if (t > t1) continue;
            const auto& [t0, c0] = colorOverLife[i - 1];
            // Before the first key u clamps to 0, giving the first colour; keys at equal times
            // take the later colour instead of dividing by zero.
            const float u = t1 > t0 ? std::clamp((t - t0) / (t1 - t0), 0.0f, 1.0f) : 1.0f;
            m = {c0.r + (c1.r - c0.r) * u, c0.g + (c1.g - c0.g) * u, c0.b + (c1.b - c0.b) * u,
                 c0.a + (c1.a - c0.a) * u};
            break;
        }
    }
    return {p.color.r * m.r, p.color.g * m.g, p.color.b * m.b, p.color.a * m.a};
}

float ParticleEmitter::sizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // Linear over life: size 10 with endSize 0 is 5 at half life.
    return p.size * (1 + (endSize - 1) * t);
}

void ParticleEmitter::draw(UiDrawContext& ctx) const {
    if (particles_.empty()) return;
    Mesh& m = ctx.scratch;
    m.clear();
    const Color base = drawColor(ctx);
    constexpr int kCircleSegments = 12;
    for (const Particle& p : particles_) {
        const Color c0 = colorOf(p);
        const Color c{c0.r * base.r, c0.g * base.g, c0.b * base.b, c0.a * base.a};
        if (c.a <= 0) continue;
        const float half = sizeOf(p) * 0.5f;
        const float a = p.rotation * kDegToRad;
        const Vec2 ax{std::cos(a), std::sin(a)};
        const Vec2 ay{-ax.y, ax.x};
        auto at = [&](float x, float y) { return p.position + ax * x + ay * y; };
        // A texture overrides the shape, so even circles and stars become quads.
        if (texture || shape == ParticleShape::Square) {
            mesh::addQuad(m, {at(-half, -half), at(half, -half), at(half, half), at(-half, half)},
                          Rect{0, 0, 1, 1}, c);
            continue;
        }
        // A fan around the centre: a circle, or a five-pointed star (inner radius 0.45).
        const int centre = static_cast<int>(m.vertices.size());
        m.vertices.push_back({p.position, {0.5f, 0.5f}, c});
        const int n = shape == ParticleShape::Circle ? kCircleSegments : 10;
        for (int i = 0; i < n; ++i) {
            // Starts at the particle's own up direction; for a star, even steps are tips and odd
            // ones inner corners.
            const float t = static_cast<float>(i) / static_cast<float>(n) * 2 * kPi + kPi / 2;
            const float r = (shape == ParticleShape::Star && i % 2 == 1) ? half * 0.45f : half;
            m.vertices.push_back({at(std::cos(t) * r, std::sin(t) * r), {0.5f, 0.5f}, c});
        }
        for (int i = 0; i < n; ++i) {
            m.indices.push_back(centre);
            m.indices.push_back(centre + 1 + i);
            // The modulo closes the fan: with 12 segments, the last triangle returns to the first
            // rim vertex.
            m.indices.push_back(centre + 1 + (i + 1) % n);
        }
    }
    if (!m.empty()) {
        if (texture) texture->ready();  // art made on first draw
        ctx.renderer.drawTriangles(texture, m.vertices, m.indices);
    }
    m.clear();
}

std::string ParticleEmitter::describe() const {
    std::ostringstream out;
    out << "particles=" << particles_.size() << (emitting_ ? " emitting" : "");
    return out.str();
}

}  // namespace engine
