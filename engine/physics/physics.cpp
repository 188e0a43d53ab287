// The Box2D wrapper: scene units to metres, lazy creation of bodies and shapes, trigger delivery.
#include "engine/physics/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/input/touch_input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "engine/world2d/camera.h"

namespace engine {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Shapes whose body-local vertices moved less than this (metres) are not rebuilt; it absorbs
// the rounding of going through world space and back.
constexpr float kShapeEpsilon = 1e-4f;
// Callbacks may disable colliders, which reports more exits; they are delivered in the same
// step, but a handler that keeps toggling cannot hold the frame forever.
constexpr int kMaxTriggerRounds = 8;

float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    return d;
}

b2BodyType toB2(BodyType t) {
    switch (t) {
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

Collider* colliderOf(b2Fixture* f) {
    return f ? reinterpret_cast<Collider*>(f->GetUserData().pointer) : nullptr;
}

// Sibling indices from the root down, so a lexicographic comparison gives the drawing order
// (a parent is drawn before its children, earlier siblings before later ones).
std::vector<int> drawPath(const SceneObject& o) {
    std::vector<int> path;
    for (const SceneObject* p = &o; p; p = p->parent()) path.push_back(p->siblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

// Equal bits are equal floats but for NaN (kept out of the snapshots that use this); unequal
// bits of equal floats (0 and -0) only send a collider through the full check. A few wide
// compares instead of one branch per coordinate: hundreds of colliders at rest are checked
// every step.
bool sameBits(const Vec3& a, const Vec3& b) {
    return std::memcmp(&a, &b, sizeof(Vec3)) == 0;
}
bool sameBits(const Vec2& a, const Vec2& b) {
    return std::memcmp(&a, &b, sizeof(Vec2)) == 0;
}
bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof(float)) == 0;
}
bool hasNaN(Vec3 v) {
    return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z);
}
bool hasNaN(Vec2 v) {
    return std::isnan(v.x) || std::isnan(v.y);
}

}  // namespace

namespace detail {

bool chainMatches(const Transform& t, const TransformChain& chain) {
    size_t i = 0;
    for (const Transform* p = &t; p; p = p->parent(), ++i) {
        if (i >= chain.size()) return false;
        const TransformLink& l = chain[i];
        if (l.transform != p || !(l.position == p->localPosition) ||
            !(l.euler == p->localEulerAngles) || !(l.scale == p->localScale))
            return false;
    }
    return i == chain.size();
}

void captureChain(const Transform& t, TransformChain& chain) {
    chain.clear();
    for (const Transform* p = &t; p; p = p->parent())
        chain.push_back({p, p->localPosition, p->localEulerAngles, p->localScale});
}

}  // namespace detail

// --- Box2D side ---------------------------------------------------------------------------

// A transform as the previous sync pass saw it. Walls by the thousand share a few parents, so
// "has anything above this collider moved" is answered once per parent per pass; colliders and
// records keep the index of their parent's record, so a pass at rest looks nothing up.
struct TransformMemo {
    const Transform* transform = nullptr;
    const Transform* parent = nullptr;  // as seen at `pass`
    uint32_t parentMemo = UINT32_MAX;   // a hint, checked before use
    uint64_t pass = 0;
    bool valid = false;      // seen at `pass`, without a NaN
    bool unchanged = false;  // itself and every parent, since the pass before `pass`
    Vec3 position, euler, scale;
};

struct PhysicsSystem::Impl : b2ContactListener {
    explicit Impl(PhysicsSystem& s) : self(s), world(b2Vec2(0, -9.81f)) {
        world.SetContactListener(this);
        // Nothing applies forces, so clearing them after each step would only walk every body.
        world.SetAutoClearForces(false);
        b2BodyDef def;
        ground = world.CreateBody(&def);
    }
    ~Impl() override { world.SetContactListener(nullptr); }

    std::vector<TransformMemo> memos;
    std::unordered_map<const Transform*, uint32_t> memoIndex;
    uint64_t pass = 0;
    void clearMemos() {
        memos.clear();
        memoIndex.clear();
    }

    void BeginContact(b2Contact* c) override { report(c, true); }
    void EndContact(b2Contact* c) override { report(c, false); }
    void report(b2Contact* c, bool enter) {
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        if (!fa->IsSensor() && !fb->IsSensor()) return;
        self.queueTrigger(colliderOf(fa), colliderOf(fb), enter);
    }

    // Box2D only updates contacts of awake bodies, so a shape that appears, goes or jumps
    // wakes whatever rests around it (a ball sitting where a trigger is switched on).
    void wakeAround(b2Fixture* f) {
        struct Waker : b2QueryCallback {
            bool ReportFixture(b2Fixture* other) override {
                if (other->GetBody()->GetType() != b2_staticBody) other->GetBody()->SetAwake(true);
                return true;
            }
        } waker;
        world.QueryAABB(&waker, f->GetAABB(0));
    }

    PhysicsSystem& self;
    b2World world;
    b2Body* ground = nullptr;  // the fixed end of target joints
};

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>(*this)) {
    setGravity(gravity_);
}

PhysicsSystem::~PhysicsSystem() {
    // The world takes its objects down before its systems; anything still registered here
    // only loses its Box2D handles, which die with the b2World.
    for (PhysicsBody* b : bodies_) {
        b->body_.value = nullptr;
        b->system_.value = nullptr;
    }
    for (Collider* c : liveColliders()) {
        c->fixture_.value = nullptr;
        c->ownBody_.value = nullptr;
        c->system_.value = nullptr;
    }
    for (TargetJoint* j : joints_) {
        j->joint_.value = nullptr;
        j->system_.value = nullptr;
    }
}

PhysicsSystem& PhysicsSystem::of(World& world) {
    if (PhysicsSystem* s = world.system<PhysicsSystem>()) return *s;
    PhysicsSystem* s = world.addSystem(std::make_unique<PhysicsSystem>());
    s->world_ = &world;
    return *s;
}

void PhysicsSystem::setGravity(Vec2 g) {
    gravity_ = g;
    impl_->world.SetGravity(b2Vec2(g.x / unitsPerMetre_, g.y / unitsPerMetre_));
    box2dChanged_ = true;
}

void PhysicsSystem::sceneUnloaded(World&) {
    pendingPresses_.clear();
    impl_->clearMemos();
    // Objects that survive the load are rebuilt at the default scale.
    setUnitsPerMetre(kDefaultUnitsPerMetre);
    setGravity(kDefaultGravity);
}

void PhysicsSystem::setUnitsPerMetre(float units) {
    if (!(units > 0) || units == unitsPerMetre_) return;
    // Everything is rebuilt lazily at the new scale; bodies keep their velocities.
    for (Collider* c : liveColliders()) {
        releaseFixture(*c);
        if (c->ownBody_.value) {
            box2dChanged_ = true;
            impl_->world.DestroyBody(c->ownBody_.value);
            c->ownBody_.value = nullptr;
        }
        c->hasOwner_.value = false;
    }
    for (PhysicsBody* b : bodies_) {
        if (!b->body_.value) continue;
        b->velocity_ = b->velocity();
        b->angularVelocity_ = b->angularVelocity();
        releaseBody(*b);
    }
    unitsPerMetre_ = units;
    setGravity(gravity_);
}

// --- Registration ----------------------------------------------------------------------------

void PhysicsSystem::addBody(PhysicsBody& b) {
    if (std::find(bodies_.begin(), bodies_.end(), &b) == bodies_.end()) bodies_.push_back(&b);
    ++bodyVersion_;
    layoutStale_ = true;
}

void PhysicsSystem::removeBody(PhysicsBody& b) {
    releaseBody(b);
    std::erase(bodies_, &b);
    ++bodyVersion_;
}

const std::vector<Collider*>& PhysicsSystem::liveColliders() const {
    if (removedColliders_ > 0) {
        std::erase(colliders_, nullptr);
        for (size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->slot_.value = i;
        removedColliders_ = 0;
    }
    return colliders_;
}

void PhysicsSystem::addCollider(Collider& c) {
    const size_t slot = c.slot_.value;
    if (slot >= colliders_.size() || colliders_[slot] != &c) {
        c.slot_.value = colliders_.size();
        colliders_.push_back(&c);
    }
    c.hasOwner_.value = false;
    layoutStale_ = true;
}

void PhysicsSystem::removeCollider(Collider& c) {
    releaseFixture(c);
    if (c.ownBody_.value) {
        box2dChanged_ = true;
        impl_->world.DestroyBody(c.ownBody_.value);
        c.ownBody_.value = nullptr;
    }
    c.owner_.value = nullptr;
    c.hasOwner_.value = false;
    if (const size_t slot = c.slot_.value; slot < colliders_.size() && colliders_[slot] == &c) {
        colliders_[slot] = nullptr;
        ++removedColliders_;
    }
}

void PhysicsSystem::forgetCollider(Collider& c) {
    for (TriggerEvent& e : batch_)
        if (e.a == &c || e.b == &c) e.a = e.b = nullptr;
    std::erase_if(triggers_, [&](const TriggerEvent& e) { return e.a == &c || e.b == &c; });
}

void PhysicsSystem::addJoint(TargetJoint& j) {
    if (std::find(joints_.begin(), joints_.end(), &j) == joints_.end()) joints_.push_back(&j);
}

void PhysicsSystem::removeJoint(TargetJoint& j) {
    releaseJoint(j);
    std::erase(joints_, &j);
}

// --- Bodies ------------------------------------------------------------------------------

void PhysicsSystem::createBody(PhysicsBody& b) {
    const Transform& t = b.transform();
    const Vec3 p = t.position();
    b2BodyDef def;
    def.type = toB2(b.type_);
    def.position.Set(p.x / unitsPerMetre_, p.y / unitsPerMetre_);
    def.angle = t.eulerAngles().z * kDegToRad;
    def.linearVelocity.Set(b.velocity_.x / unitsPerMetre_, b.velocity_.y / unitsPerMetre_);
    def.angularVelocity = b.angularVelocity_ * kDegToRad;
    def.linearDamping = b.linearDrag_;
    def.angularDamping = b.angularDrag_;
    def.gravityScale = b.gravityScale_;
    def.fixedRotation = b.freezeRotation_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&b);
    b.body_.value = impl_->world.CreateBody(&def);
    box2dChanged_ = true;
    b.massDirty_.value = true;
    detail::captureChain(t, b.chain_);
    ++bodyVersion_;
}

void PhysicsSystem::releaseBody(PhysicsBody& b) {
    b2Body* body = b.body_.value;
    if (!body) return;
    // Box2D would free the shapes and joints with the body; let their owners drop them first
    // so no collider or joint keeps a dangling handle.
    for (Collider* c : liveColliders()) {
        if (c->fixture_.value && c->fixture_.value->GetBody() == body) releaseFixture(*c);
        if (c->owner_.value == &b) {
            c->owner_.value = nullptr;
            c->hasOwner_.value = false;
        }
    }
    for (TargetJoint* j : joints_)
        if (j->jointBody_.value == body) releaseJoint(*j);
    impl_->world.DestroyBody(body);
    box2dChanged_ = true;
    b.body_.value = nullptr;
    ++bodyVersion_;
}

void PhysicsSystem::syncBody(PhysicsBody& b) {
    if (!b.body_.value) {
        createBody(b);
        return;
    }
    const Transform& t = b.transform();
    if (detail::chainMatches(t, b.chain_)) return;
    // Something other than the simulation moved the object: teleport the body there.
    const Vec3 p = t.position();
    box2dChanged_ = true;
    b.body_.value->SetTransform(b2Vec2(p.x / unitsPerMetre_, p.y / unitsPerMetre_),
                                t.eulerAngles().z * kDegToRad);
    b.body_.value->SetAwake(true);
    detail::captureChain(t, b.chain_);
}

void PhysicsSystem::applyMass(PhysicsBody& b) {
    b.massDirty_.value = false;
    b2Body* body = b.body_.value;
    if (!body || body->GetType() != b2_dynamicBody) return;
    b2MassData md;
    body->GetMassData(&md);
    const float target = b.mass_ > 0 ? b.mass_ : 1.0f;
    if (md.mass > 0) {
        // GetMassData's inertia is about the body origin, which is what SetMassData expects.
        md.I *= target / md.mass;
    } else {
        md.center.SetZero();
        md.I = 0;
    }
    md.mass = target;
    body->SetMassData(&md);
    box2dChanged_ = true;
}

void PhysicsSystem::writeBack() {
    for (PhysicsBody* b : bodies_) {
        b2Body* body = b->body_.value;
        if (!body || body->GetType() == b2_staticBody || !body->IsAwake()) continue;
        Transform& t = b->transform();
        const b2Vec2 p = body->GetPosition();
        const Vec3 cur = t.position();
        t.setPosition({p.x * unitsPerMetre_, p.y * unitsPerMetre_, cur.z});
        if (!b->freezeRotation_) {
            Vec3 e = t.eulerAngles();
            const float z = wrapDegrees(body->GetAngle() * kRadToDeg);
            if (std::fabs(e.z - z) > 1e-4f) {
                e.z = z;
                t.setEulerAngles(e);
            }
        }
        detail::captureChain(t, b->chain_);
    }
}

// --- Colliders -----------------------------------------------------------------------------

void PhysicsSystem::releaseFixture(Collider& c) {
    b2Fixture* f = c.fixture_.value;
    if (!f) return;
    c.fixture_.value = nullptr;
    c.built_.valid = false;
    box2dChanged_ = true;
    if (PhysicsBody* owner = c.owner_.value) owner->massDirty_.value = true;
    impl_->wakeAround(f);
    // Destroying the fixture reports the end of its touching contacts (trigger exits).
    f->GetBody()->DestroyFixture(f);
}

void PhysicsSystem::prefetchCollider(const Collider& c) {
    // Its object link and settings, what the last pass saw, and a box's size after them all.
    __builtin_prefetch(&c.isTrigger);
    __builtin_prefetch(&c.seen_);
    __builtin_prefetch(&c.fixture_);
    __builtin_prefetch(reinterpret_cast<const char*>(&c) + sizeof(Collider));
}

void PhysicsSystem::prefetchObject(const Collider& c) {
    // The object up to its transform's end: the link to the parent and the local values.
    const SceneObject& o = c.object();
    const char* end = reinterpret_cast<const char*>(&o.transform() + 1);
    for (const char* p = reinterpret_cast<const char*>(&o); p < end; p += 64) __builtin_prefetch(p);
}

bool PhysicsSystem::sameSettings(const Collider& c) {
    const Collider::LocalShape shape = c.localShape();
    const Collider::Built& built = c.built_;
    return built.shape.circle == shape.circle && built.shape.center == shape.center &&
           built.shape.halfSize == shape.halfSize && built.shape.radius == shape.radius &&
           built.isTrigger == c.isTrigger && built.friction == c.friction &&
           built.bounciness == c.bounciness && built.density == c.density;
}

uint32_t PhysicsSystem::memoOf(const Transform* t, uint32_t hint) {
    std::vector<TransformMemo>& memos = impl_->memos;
    if (hint < memos.size() && memos[hint].transform == t) return hint;
    const auto [it, inserted] =
        impl_->memoIndex.try_emplace(t, static_cast<uint32_t>(memos.size()));
    if (inserted) memos.push_back({.transform = t});
    return it->second;
}

bool PhysicsSystem::unchangedSinceLastPass(uint32_t i) {
    // Indices, not references: recording a parent may grow the list.
    std::vector<TransformMemo>& memos = impl_->memos;
    if (memos[i].pass == impl_->pass) return memos[i].unchanged;
    const Transform* t = memos[i].transform;
    const Transform* parent = t->parent();
    // The parents first, always, so each of them is recorded at every pass.
    bool above = true;
    if (parent) {
        uint32_t p = memos[i].parentMemo;
        if (p >= memos.size() || memos[p].transform != parent) {
            p = memoOf(parent, p);
            memos[i].parentMemo = p;
        }
        above = memos[p].pass == impl_->pass ? memos[p].unchanged : unchangedSinceLastPass(p);
    }
    TransformMemo& m = memos[i];
    const bool same = m.valid && m.pass + 1 == impl_->pass && m.parent == parent &&
                      sameBits(m.position, t->localPosition) &&
                      sameBits(m.euler, t->localEulerAngles) && sameBits(m.scale, t->localScale);
    m.pass = impl_->pass;
    m.unchanged = above && same;
    if (same) return m.unchanged;  // the same bits: nothing to record again
    m.valid = !hasNaN(t->localPosition) && !hasNaN(t->localEulerAngles) && !hasNaN(t->localScale);
    m.parent = parent;
    m.position = t->localPosition;
    m.euler = t->localEulerAngles;
    m.scale = t->localScale;
    return m.unchanged;
}

bool PhysicsSystem::seenUnchanged(const Collider& c, const Transform& t, const Transform* parent) {
    const Collider::Seen& seen = c.seen_;
    return seen.parent == parent && sameBits(seen.position, t.localPosition) &&
           sameBits(seen.euler, t.localEulerAngles) && sameBits(seen.scale, t.localScale);
}

void PhysicsSystem::see(Collider& c, const Transform& t, const Transform* parent) {
    Collider::Seen& seen = c.seen_;
    seen.parent = parent;
    seen.position = t.localPosition;
    seen.euler = t.localEulerAngles;
    seen.scale = t.localScale;
    seen.shape = c.localShape();
    seen.isTrigger = c.isTrigger;
    seen.friction = c.friction;
    seen.bounciness = c.bounciness;
    seen.density = c.density;
    seen.valid = !hasNaN(seen.position) && !hasNaN(seen.euler) && !hasNaN(seen.scale) &&
                 !hasNaN(seen.shape.center) && !hasNaN(seen.shape.halfSize) &&
                 !std::isnan(seen.shape.radius) && !std::isnan(seen.friction) &&
                 !std::isnan(seen.bounciness) && !std::isnan(seen.density);
}

void PhysicsSystem::syncCollider(Collider& c) {
    const Transform& t = c.object().transform();
    // A collider synced at the previous pass matched its chain as it was then; when its own
    // transform and every parent are still as they were, the full comparison is not needed.
    const Transform* parent = t.parent();
    bool aboveUnchanged = true;
    if (parent) {
        uint32_t& hint = c.parentMemo_.value;
        const std::vector<TransformMemo>& memos = impl_->memos;
        if (hint >= memos.size() || memos[hint].transform != parent) hint = memoOf(parent, hint);
        // A sibling may have asked first in this pass.
        aboveUnchanged =
            memos[hint].pass == impl_->pass ? memos[hint].unchanged : unchangedSinceLastPass(hint);
    }
    const Collider::Seen& seen = c.seen_;
    const bool known = aboveUnchanged && seen.valid && c.syncPass_.value + 1 == impl_->pass &&
                       seenUnchanged(c, t, parent);
    c.syncPass_.value = impl_->pass;
    // At rest: nothing moved, the body it belongs to is the same, and its settings are those
    // the last pass built (or found built) its shape from.
    if (known && c.hasOwner_.value && c.ownerVersion_.value == bodyVersion_ && c.fixture_.value) {
        const Collider::LocalShape shape = c.localShape();
        if (shape.circle == seen.shape.circle && sameBits(shape.center, seen.shape.center) &&
            sameBits(shape.halfSize, seen.shape.halfSize) &&
            sameBits(shape.radius, seen.shape.radius) && c.isTrigger == seen.isTrigger &&
            sameBits(c.friction, seen.friction) && sameBits(c.bounciness, seen.bounciness) &&
            sameBits(c.density, seen.density))
            return;
    }
    resyncCollider(c, t, parent, known);
}

void PhysicsSystem::resyncCollider(Collider& c, const Transform& t, const Transform* parent,
                                   bool known) {
    see(c, t, parent);
    const bool moved = !known && !detail::chainMatches(t, c.chain_);

    // Which body does this collider move with: the nearest enabled PhysicsBody on its object or
    // an ancestor, else a static body of its own.
    if (moved || !c.hasOwner_.value || c.ownerVersion_.value != bodyVersion_) {
        PhysicsBody* owner = nullptr;
        for (SceneObject* o = &c.object(); o && !owner; o = o->parent())
            for (PhysicsBody* b : o->getComponents<PhysicsBody>())
                if (b->system_.value == this && b->body_.value && b->isActiveAndEnabled()) {
                    owner = b;
                    break;
                }
        if (owner != c.owner_.value || !c.hasOwner_.value) {
            releaseFixture(c);
            if (owner && c.ownBody_.value) {
                box2dChanged_ = true;
                impl_->world.DestroyBody(c.ownBody_.value);
                c.ownBody_.value = nullptr;
            }
            c.owner_.value = owner;
        }
        c.hasOwner_.value = true;
        c.ownerVersion_.value = bodyVersion_;
    }

    PhysicsBody* owner = c.owner_.value;
    b2Body* body = owner ? owner->body_.value : c.ownBody_.value;
    if (!body) {
        const Vec3 p = t.position();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(p.x / unitsPerMetre_, p.y / unitsPerMetre_);
        def.angle = t.eulerAngles().z * kDegToRad;
        body = c.ownBody_.value = impl_->world.CreateBody(&def);
        box2dChanged_ = true;
    } else if (!owner && moved) {
        const Vec3 p = t.position();
        box2dChanged_ = true;
        if (c.fixture_.value) impl_->wakeAround(c.fixture_.value);
        body->SetTransform(b2Vec2(p.x / unitsPerMetre_, p.y / unitsPerMetre_),
                           t.eulerAngles().z * kDegToRad);
        if (c.fixture_.value) impl_->wakeAround(c.fixture_.value);
    }

    const Collider::LocalShape shape = c.localShape();
    Collider::Built& built = c.built_;
    const bool sameSettings = built.valid && c.fixture_.value && PhysicsSystem::sameSettings(c);
    if (sameSettings && !moved) return;
    if (moved) detail::captureChain(t, c.chain_);

    // The shape in the body's frame, in metres.
    Collider::Built want;
    want.valid = true;
    want.shape = shape;
    want.isTrigger = c.isTrigger;
    want.friction = c.friction;
    want.bounciness = c.bounciness;
    want.density = c.density;
    const float k = 1.0f / unitsPerMetre_;
    const bool sameObject = !owner || &owner->object() == &c.object();
    const Vec3 scale = t.lossyScale();
    auto toBody = [&](Vec2 local) -> b2Vec2 {
        if (sameObject) return b2Vec2(local.x * scale.x * k, local.y * scale.y * k);
        const Vec3 w = t.transformPoint(Vec3(local));
        return body->GetLocalPoint(b2Vec2(w.x * k, w.y * k));
    };
    bool degenerate = false;
    if (shape.circle) {
        const b2Vec2 cpt = toBody(shape.center);
        want.verts[0] = cpt.x;
        want.verts[1] = cpt.y;
        want.radius = shape.radius * std::max(std::fabs(scale.x), std::fabs(scale.y)) * k;
        degenerate = !(want.radius > 0);
    } else {
        const Vec2 h = shape.halfSize;
        const Vec2 corners[4] = {{shape.center.x - h.x, shape.center.y - h.y},
                                 {shape.center.x + h.x, shape.center.y - h.y},
                                 {shape.center.x + h.x, shape.center.y + h.y},
                                 {shape.center.x - h.x, shape.center.y + h.y}};
        for (int i = 0; i < 4; ++i) {
            const b2Vec2 v = toBody(corners[i]);
            want.verts[2 * i] = v.x;
            want.verts[2 * i + 1] = v.y;
        }
        // Box2D cannot build a polygon thinner than its welding distance; such a collider
        // (a zero size or a zero scale while something pops in) takes part in nothing.
        const float ex = std::hypot(want.verts[2] - want.verts[0], want.verts[3] - want.verts[1]);
        const float ey = std::hypot(want.verts[6] - want.verts[0], want.verts[7] - want.verts[1]);
        degenerate = !(ex > b2_linearSlop) || !(ey > b2_linearSlop);
    }

    if (sameSettings) {
        bool same = std::fabs(want.radius - built.radius) <= kShapeEpsilon;
        for (int i = 0; i < 8 && same; ++i)
            same = std::fabs(want.verts[i] - built.verts[i]) <= kShapeEpsilon;
        if (same) return;
    }

    releaseFixture(c);
    if (degenerate) return;

    b2FixtureDef def;
    b2CircleShape circle;
    b2PolygonShape polygon;
    if (shape.circle) {
        circle.m_p.Set(want.verts[0], want.verts[1]);
        circle.m_radius = want.radius;
        def.shape = &circle;
    } else {
        b2Vec2 v[4];
        for (int i = 0; i < 4; ++i) v[i].Set(want.verts[2 * i], want.verts[2 * i + 1]);
        polygon.Set(v, 4);
        def.shape = &polygon;
    }
    def.isSensor = c.isTrigger;
    def.friction = c.friction;
    def.restitution = c.bounciness;
    def.density = c.density > 0 ? c.density : 1.0f;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c.fixture_.value = body->CreateFixture(&def);
    box2dChanged_ = true;
    c.built_ = want;
    impl_->wakeAround(c.fixture_.value);
    if (owner) owner->massDirty_.value = true;
}

// --- Joints ------------------------------------------------------------------------------

void PhysicsSystem::releaseJoint(TargetJoint& j) {
    if (j.joint_.value) {
        impl_->world.DestroyJoint(j.joint_.value);
        box2dChanged_ = true;
    }
    j.joint_.value = nullptr;
    j.jointBody_.value = nullptr;
}

void PhysicsSystem::syncJoint(TargetJoint& j) {
    PhysicsBody* pb = nullptr;
    for (PhysicsBody* b : j.object().getComponents<PhysicsBody>())
        if (b->system_.value == this && b->body_.value && b->isActiveAndEnabled()) pb = b;
    if (!pb || pb->type_ != BodyType::Dynamic) {
        if (!j.warned_.value)
            Log::warning("TargetJoint on ", j.object().name(), " needs a dynamic PhysicsBody");
        j.warned_.value = true;
        releaseJoint(j);
        return;
    }
    b2Body* body = pb->body_.value;
    if (j.joint_.value && j.jointBody_.value != body) releaseJoint(j);

    const float k = 1.0f / unitsPerMetre_;
    const float freq = std::max(j.frequency, 0.0f);
    const float ratio = std::max(j.dampingRatio, 0.0f);
    const float force = std::max(j.maxForce, 0.0f) * k;
    if (!j.joint_.value) {
        const Vec3 a = j.transform().transformPoint(Vec3(j.anchor));
        if (!j.hasTarget_) j.target_ = a.xy();
        b2MouseJointDef def;
        def.bodyA = impl_->ground;
        def.bodyB = body;
        def.target.Set(a.x * k, a.y * k);  // fixes the pulled point on the body
        def.maxForce = force;
        b2LinearStiffness(def.stiffness, def.damping, freq, ratio, impl_->ground, body);
        auto* joint = static_cast<b2MouseJoint*>(impl_->world.CreateJoint(&def));
        box2dChanged_ = true;
        joint->SetTarget(b2Vec2(j.target_.x * k, j.target_.y * k));
        j.joint_.value = joint;
        j.jointBody_.value = body;
        j.builtMass_.value = body->GetMass();
        j.builtFrequency_.value = freq;
        j.builtDamping_.value = ratio;
        j.builtMaxForce_.value = force;
        return;
    }
    auto* joint = static_cast<b2MouseJoint*>(j.joint_.value);
    joint->SetTarget(b2Vec2(j.target_.x * k, j.target_.y * k));  // wakes the body on a change
    if (j.builtMass_.value != body->GetMass() || j.builtFrequency_.value != freq ||
        j.builtDamping_.value != ratio || j.builtMaxForce_.value != force) {
        float stiffness = 0, damping = 0;
        b2LinearStiffness(stiffness, damping, freq, ratio, impl_->ground, body);
        box2dChanged_ = true;
        joint->SetStiffness(stiffness);
        joint->SetDamping(damping);
        joint->SetMaxForce(force);
        j.builtMass_.value = body->GetMass();
        j.builtFrequency_.value = freq;
        j.builtDamping_.value = ratio;
        j.builtMaxForce_.value = force;
    }
}

// --- Stepping ------------------------------------------------------------------------------

void PhysicsSystem::sync() {
    ++impl_->pass;
    // Records of transforms that are gone only cost memory: drop them all now and then (the
    // next pass compares in full once).
    if (impl_->memos.size() > 4 * colliders_.size() + 256) impl_->clearMemos();
    for (PhysicsBody* b : bodies_) syncBody(*b);
    // Colliders and their objects lie apart in memory: fetching a few ahead overlaps the
    // waits, which are most of the cost of a large board at rest.
    const std::vector<Collider*>& colliders = liveColliders();
    const size_t n = colliders.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + 8 < n) prefetchCollider(*colliders[i + 8]);
        if (i + 4 < n) prefetchObject(*colliders[i + 4]);
        syncCollider(*colliders[i]);
    }
    for (PhysicsBody* b : bodies_)
        if (b->massDirty_.value) applyMass(*b);
    for (TargetJoint* j : joints_) syncJoint(*j);
}

void PhysicsSystem::fixedStep(World& world, double dt) {
    world_ = &world;
    // UI objects get their places in the layout pass at the end of a frame; shapes that joined
    // since then (a board just built, its cells not yet placed by their grid) would otherwise
    // enter the simulation where their transforms were before layout.
    if (layoutStale_) {
        layoutStale_ = false;
        if (UiSystem* ui = world.system<UiSystem>()) ui->layoutNow(world);
    }
    sync();
    // Box2D simulates awake bodies only and leaves contacts between sleeping and static ones
    // as they are, so a world asleep and untouched since its last step of the same length
    // would come out of this one as it went in; at rest the step is most of the cost.
    if (box2dChanged_ || dt != steppedDt_ || anyBodyAwake()) {
        impl_->world.Step(static_cast<float>(dt), kVelocityIterations, kPositionIterations);
        box2dChanged_ = false;
        steppedDt_ = dt;
    }
    ++steps_;
    writeBack();
    deliverTriggers();
}

bool PhysicsSystem::anyBodyAwake() const {
    for (const PhysicsBody* b : bodies_)
        if (b->body_.value && b->body_.value->IsAwake()) return true;
    return false;
}

void PhysicsSystem::queueTrigger(Collider* a, Collider* b, bool enter) {
    if (!a || !b) return;
    triggers_.push_back({a, b, enter});
}

void PhysicsSystem::deliverTriggers() {
    if (delivering_) return;
    delivering_ = true;
    auto deliver = [](Collider* self, Collider* other, bool enter) {
        SceneObject& o = self->object();
        if (!o.activeInHierarchy()) return;
        // Every component of the object hears its collider's contacts, enabled or not, so a
        // disabled behaviour can switch itself on in response.
        for (Component* comp : o.getComponents<Component>()) {
            if (enter)
                comp->onTriggerEnter(*other);
            else
                comp->onTriggerExit(*other);
        }
    };
    for (int round = 0; round < kMaxTriggerRounds && !triggers_.empty(); ++round) {
        batch_.swap(triggers_);
        for (size_t i = 0; i < batch_.size(); ++i) {
            // An entry is cleared when a callback destroys one of its colliders.
            if (batch_[i].a) deliver(batch_[i].a, batch_[i].b, batch_[i].enter);
            if (batch_[i].a) deliver(batch_[i].b, batch_[i].a, batch_[i].enter);
        }
        batch_.clear();
    }
    delivering_ = false;
}

// --- Presses -------------------------------------------------------------------------------

namespace {
// The nearest collider under `p` (smallest z, then the one drawn last), among those `accept`s.
template <class Accept>
Collider* nearestAt(const std::vector<Collider*>& colliders, Vec2 p, Accept accept) {
    Collider* best = nullptr;
    float bestZ = 0;
    for (Collider* c : colliders) {
        if (!c->isActiveAndEnabled() || !accept(*c) || !c->overlapPoint(p)) continue;
        const float z = c->transform().position().z;
        if (!best || z < bestZ ||
            (z == bestZ && drawPath(best->object()) <= drawPath(c->object()))) {
            best = c;
            bestZ = z;
        }
    }
    return best;
}
}  // namespace

Collider* PhysicsSystem::colliderAt(Vec2 p) const {
    return nearestAt(liveColliders(), p, [](const Collider&) { return true; });
}

Collider* PhysicsSystem::colliderAtScreen(Vec2 screen) const {
    if (!world_) return nullptr;
    // Canvas colliders first: the UI is drawn over the world. Canvases draw by sorting order,
    // then by hierarchy.
    Collider* best = nullptr;
    std::pair<int, std::vector<int>> bestKey;
    for (Collider* c : liveColliders()) {
        if (!c->isActiveAndEnabled() || !c->object().rect() || !c->overlapPoint(screen)) continue;
        const SceneObject* root = &c->object();
        while (root->parent()) root = root->parent();
        const Canvas* canvas = root->getComponent<Canvas>();
        std::pair<int, std::vector<int>> key{canvas ? canvas->sortingOrder : 0,
                                             drawPath(c->object())};
        if (!best || bestKey <= key) {
            best = c;
            bestKey = std::move(key);
        }
    }
    if (best) return best;
    if (const UiSystem* ui = world_->system<UiSystem>(); ui && ui->raycast(*world_, screen))
        return nullptr;
    Vec2 p = screen;
    if (const Camera* cam = Camera::main(*world_)) p = cam->screenToWorldPoint(Vec3(screen)).xy();
    return nearestAt(liveColliders(), p, [](const Collider& c) { return !c.object().rect(); });
}

SceneObject* PhysicsSystem::press(Collider* c) {
    if (!c) return nullptr;
    // A handler may end the object or its neighbours (a scene load, a destroy run at once by
    // a test); each is checked through its Ref before it is called.
    Ref<SceneObject> o = &c->object();
    std::vector<Ref<Component>> handlers;
    handlers.reserve(o->components().size());
    for (const auto& comp : o->components()) handlers.emplace_back(comp.get());
    for (const Ref<Component>& comp : handlers)
        if (comp && comp->isActiveAndEnabled()) comp->onMouseDown();
    return o.get();
}

SceneObject* PhysicsSystem::pressAt(Vec2 worldPoint) {
    return press(colliderAt(worldPoint));
}

SceneObject* PhysicsSystem::pressAtScreen(Vec2 screenPoint) {
    return press(colliderAtScreen(screenPoint));
}

void PhysicsSystem::queuePress(Vec2 screenPoint) {
    pendingPresses_.push_back(screenPoint);
}

void PhysicsSystem::dispatchInput(World& world) {
    world_ = &world;
    std::vector<Vec2> presses;
    if (const TouchInput* input = world.system<TouchInput>())
        for (const Touch& t : input->touches())
            if (t.phase == TouchPhase::Began) presses.push_back(t.position);
    presses.insert(presses.end(), pendingPresses_.begin(), pendingPresses_.end());
    pendingPresses_.clear();
    // A paused scene (under an advert) takes no presses on its colliders.
    if (world.scenePaused()) return;
    for (Vec2 p : presses) pressAtScreen(p);
}

// --- PhysicsBody ------------------------------------------------------------------------------

void PhysicsBody::onEnable() {
    system_.value = &PhysicsSystem::of(world());
    system_.value->addBody(*this);
}

void PhysicsBody::onDisable() {
    if (PhysicsSystem* s = system_.value) {
        if (body_.value) {
            velocity_ = velocity();
            angularVelocity_ = angularVelocity();
        }
        s->removeBody(*this);
    }
    system_.value = nullptr;
}

void PhysicsBody::setBodyType(BodyType type) {
    type_ = type;
    if (b2Body* b = body_.value) {
        system_.value->box2dChanged_ = true;
        b->SetType(toB2(type));
        massDirty_.value = true;
    }
}

void PhysicsBody::setGravityScale(float scale) {
    gravityScale_ = scale;
    if (b2Body* b = body_.value) {
        system_.value->box2dChanged_ = true;
        b->SetGravityScale(scale);
    }
}

void PhysicsBody::setMass(float kilograms) {
    mass_ = kilograms;
    massDirty_.value = true;
    if (system_.value && body_.value) system_.value->applyMass(*this);
}

void PhysicsBody::setLinearDrag(float drag) {
    linearDrag_ = drag;
    if (b2Body* b = body_.value) {
        system_.value->box2dChanged_ = true;
        b->SetLinearDamping(drag);
    }
}

void PhysicsBody::setAngularDrag(float drag) {
    angularDrag_ = drag;
    if (b2Body* b = body_.value) {
        system_.value->box2dChanged_ = true;
        b->SetAngularDamping(drag);
    }
}

void PhysicsBody::setFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (b2Body* b = body_.value) {
        system_.value->box2dChanged_ = true;
        b->SetFixedRotation(freeze);
        massDirty_.value = true;
    }
}

Vec2 PhysicsBody::velocity() const {
    if (b2Body* b = body_.value) {
        const float u = system_.value->unitsPerMetre();
        const b2Vec2 v = b->GetLinearVelocity();
        return {v.x * u, v.y * u};
    }
    return velocity_;
}

void PhysicsBody::setVelocity(Vec2 v) {
    velocity_ = v;
    if (b2Body* b = body_.value) {
        const float u = system_.value->unitsPerMetre();
        system_.value->box2dChanged_ = true;
        b->SetLinearVelocity(b2Vec2(v.x / u, v.y / u));
    }
}

float PhysicsBody::angularVelocity() const {
    if (b2Body* b = body_.value) return b->GetAngularVelocity() * kRadToDeg;
    return angularVelocity_;
}

void PhysicsBody::setAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (b2Body* b = body_.value) {
        system_.value->box2dChanged_ = true;
        b->SetAngularVelocity(degreesPerSecond * kDegToRad);
    }
}

Vec2 PhysicsBody::position() const {
    if (b2Body* b = body_.value) {
        const float u = system_.value->unitsPerMetre();
        return {b->GetPosition().x * u, b->GetPosition().y * u};
    }
    return transform().position().xy();
}

bool PhysicsBody::isAwake() const {
    return body_.value && body_.value->IsAwake();
}

std::string PhysicsBody::describe() const {
    std::ostringstream out;
    const Vec2 v = velocity();
    out << "velocity=(" << v.x << "," << v.y << ")";
    return out.str();
}

// --- Colliders -------------------------------------------------------------------------------

void Collider::onEnable() {
    system_.value = &PhysicsSystem::of(world());
    system_.value->addCollider(*this);
}

void Collider::onDisable() {
    if (PhysicsSystem* s = system_.value) s->removeCollider(*this);
}

void Collider::onDestroy() {
    if (PhysicsSystem* s = system_.value) {
        s->removeCollider(*this);
        s->forgetCollider(*this);
    }
    system_.value = nullptr;
}

Collider::~Collider() {
    if (PhysicsSystem* s = system_.value) {
        s->removeCollider(*this);
        s->forgetCollider(*this);
    }
}

Collider::LocalShape BoxCollider::localShape() const {
    LocalShape s;
    s.center = offset;
    s.halfSize = {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    return s;
}

Rect BoxCollider::bounds() const {
    const Transform& t = transform();
    const Vec2 h{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (Vec2 d : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}}) {
        const Vec3 w = t.transformPoint(Vec3(offset + d));
        minX = std::min(minX, w.x);
        minY = std::min(minY, w.y);
        maxX = std::max(maxX, w.x);
        maxY = std::max(maxY, w.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool BoxCollider::overlapPoint(Vec2 p) const {
    const Transform& t = transform();
    const Vec3 local = t.inverseTransformPoint(Vec3(p, t.position().z));
    return std::fabs(local.x - offset.x) <= std::fabs(size.x) * 0.5f &&
           std::fabs(local.y - offset.y) <= std::fabs(size.y) * 0.5f;
}

Collider::LocalShape CircleCollider::localShape() const {
    LocalShape s;
    s.circle = true;
    s.center = offset;
    s.radius = std::fabs(radius);
    return s;
}

Rect CircleCollider::bounds() const {
    const Transform& t = transform();
    const Vec3 c = t.transformPoint(Vec3(offset));
    const Vec3 s = t.lossyScale();
    const float r = std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.y));
    return {c.x - r, c.y - r, 2 * r, 2 * r};
}

bool CircleCollider::overlapPoint(Vec2 p) const {
    const Transform& t = transform();
    const Vec3 c = t.transformPoint(Vec3(offset));
    const Vec3 s = t.lossyScale();
    const float r = std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.y));
    return distance(c.xy(), p) <= r;
}

// --- TargetJoint ------------------------------------------------------------------------------

Vec2 TargetJoint::target() const {
    return hasTarget_ ? target_ : transform().transformPoint(Vec3(anchor)).xy();
}

void TargetJoint::setTarget(Vec2 worldPoint) {
    target_ = worldPoint;
    hasTarget_ = true;
}

void TargetJoint::onEnable() {
    system_.value = &PhysicsSystem::of(world());
    system_.value->addJoint(*this);
}

void TargetJoint::onDisable() {
    if (PhysicsSystem* s = system_.value) s->removeJoint(*this);
    system_.value = nullptr;
}

}  // namespace engine
