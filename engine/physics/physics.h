// 2D physics over Box2D: bodies, box and circle colliders, trigger contacts, a target joint,
// presses.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/unshared.h"
#include "engine/core/world.h"

class b2Body;
class b2Fixture;
class b2Joint;

namespace engine {

class PhysicsSystem;
class PhysicsBody;

namespace detail {
// The local values of one transform on the way from an object to the scene root. A body or
// collider compares its chain with the last one it saw to notice that something moved it
// without recomputing world matrices every step.
struct TransformLink {
    const Transform* transform;
    Vec3 position, euler, scale;
};
using TransformChain = std::vector<TransformLink>;
bool chainMatches(const Transform& t, const TransformChain& chain);
void captureChain(const Transform& t, TransformChain& chain);
}  // namespace detail

enum class BodyType { Dynamic, Kinematic, Static };

// A rigid body on its object. Colliders on the object and on its descendants (down to the next
// body) move with it; colliders without a body are static and follow their object's transform.
// All values are in the units of the space the object lives in (UI pixels or world units).
class PhysicsBody : public Component {
  public:
    PhysicsBody() = default;
    explicit PhysicsBody(BodyType type) : type_(type) {}

    BodyType bodyType() const { return type_; }
    void setBodyType(BodyType type);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    // Mass in kilograms, whatever the colliders' sizes (the inertia follows their shapes).
    float mass() const { return mass_; }
    void setMass(float kilograms);
    // Linear and angular damping, per second.
    float linearDrag() const { return linearDrag_; }
    void setLinearDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool freeze);

    // Units per second.
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    // Degrees per second, counter-clockwise positive.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    // World position of the body as the simulation sees it.
    Vec2 position() const;
    bool isAwake() const;

    void onEnable() override;
    void onDisable() override;
    std::string describe() const override;

  private:
    friend class PhysicsSystem;
    friend class TargetJoint;
    BodyType type_ = BodyType::Dynamic;
    float gravityScale_ = 1;
    float mass_ = 1;
    float linearDrag_ = 0;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    Vec2 velocity_{};  // kept while there is no Box2D body yet
    float angularVelocity_ = 0;

    Unshared<b2Body*> body_;
    Unshared<PhysicsSystem*> system_;
    Unshared<bool> massDirty_;
    Unshared<detail::TransformChain> chain_;
};

// The shared part of box and circle colliders. Changing a field takes effect at the next
// physics step; enabling and disabling the component adds and removes the shape at once.
class Collider : public Component {
  public:
    Vec2 offset{};
    bool isTrigger = false;
    float friction = 0.4f;
    float bounciness = 0;
    float density = 1;

    // The world-space rectangle around the shape, from the object's current transform.
    virtual Rect bounds() const = 0;
    // Whether a world point lies inside the shape (ignoring z).
    virtual bool overlapPoint(Vec2 worldPoint) const = 0;
    // The body this collider moves with, or nullptr when it is static on its own.
    PhysicsBody* attachedBody() const { return owner_.value; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    ~Collider() override;

  protected:
    // The shape in the object's local space, before its transform.
    struct LocalShape {
        bool circle = false;
        Vec2 center{};
        Vec2 halfSize{};   // box
        float radius = 0;  // circle
    };
    virtual LocalShape localShape() const = 0;

  private:
    friend class PhysicsSystem;
    // What the current Box2D fixture was built from; a change rebuilds it.
    struct Built {
        bool valid = false;
        LocalShape shape;
        bool isTrigger = false;
        float friction = 0, bounciness = 0, density = 0;
        float verts[8] = {};  // body-local, Box2D metres
        float radius = 0;
    };
    // What the last pass saw of its own transform (local values, parent) and of its settings:
    // with its parents unchanged too, that pass's verdict stands without walking the chain.
    struct Seen {
        bool valid = false;  // never with a NaN, which equal bits would pass as unchanged
        bool isTrigger = false;
        const Transform* parent = nullptr;
        Vec3 position, euler, scale;
        LocalShape shape;
        float friction = 0, bounciness = 0, density = 0;
    };
    // What a step at rest reads comes first, together.
    Unshared<Seen> seen_;
    Unshared<uint64_t> syncPass_;    // the system's sync pass that last saw it
    Unshared<uint32_t> parentMemo_;  // where the system last kept its parent's record (a hint)
    Unshared<bool> hasOwner_;
    Unshared<uint64_t> ownerVersion_;
    Unshared<b2Fixture*> fixture_;
    Unshared<b2Body*> ownBody_;  // the static body of a collider without a PhysicsBody
    Unshared<PhysicsBody*> owner_;
    Unshared<PhysicsSystem*> system_;
    Unshared<Built> built_;
    Unshared<detail::TransformChain> chain_;
    Unshared<size_t> slot_;  // where the system lists it, for constant-time removal
};

class BoxCollider : public Collider {
  public:
    Vec2 size{1, 1};
    BoxCollider() = default;
    explicit BoxCollider(Vec2 s, Vec2 off = {}) : size(s) { offset = off; }
    Rect bounds() const override;
    bool overlapPoint(Vec2 worldPoint) const override;

  protected:
    LocalShape localShape() const override;
};

class CircleCollider : public Collider {
  public:
    float radius = 0.5f;
    CircleCollider() = default;
    explicit CircleCollider(float r, Vec2 off = {}) : radius(r) { offset = off; }
    Rect bounds() const override;
    bool overlapPoint(Vec2 worldPoint) const override;

  protected:
    LocalShape localShape() const override;
};

// Pulls the PhysicsBody on its object towards a world point with a spring of the given
// frequency and damping ratio, never with more than maxForce (kg * units / s^2).
class TargetJoint : public Component {
  public:
    // The point on the body that is pulled, in the object's local space.
    Vec2 anchor{};
    float frequency = 5;
    float dampingRatio = 1;
    float maxForce = 10000;

    // Until a target is set the joint holds the body where it is.
    Vec2 target() const;
    void setTarget(Vec2 worldPoint);

    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsSystem;
    Vec2 target_{};
    bool hasTarget_ = false;
    Unshared<b2Joint*> joint_;
    Unshared<PhysicsSystem*> system_;
    Unshared<b2Body*> jointBody_;
    Unshared<float> builtMass_;
    Unshared<float> builtFrequency_, builtDamping_, builtMaxForce_;
    Unshared<bool> warned_;
};

// The simulation of one world: steps Box2D at the fixed rate, keeps it in step with the scene,
// delivers trigger contacts, and routes presses to colliders. Added to a world by the first
// body, collider or joint that is enabled in it.
class PhysicsSystem : public EngineSystem {
  public:
    // Scene units per Box2D metre. Box2D is tuned for shapes of 0.1 to 10 m and moves at
    // most 2 m per step, so UI space (pixels) wants about 100 and world space 1.
    static constexpr float kUiUnitsPerMetre = 100;

    PhysicsSystem();
    ~PhysicsSystem() override;

    // The world's physics system, added when it has none.
    static PhysicsSystem& of(World& world);

    float unitsPerMetre() const { return unitsPerMetre_; }
    // Rebuilds every shape at the new scale; velocities are kept.
    void setUnitsPerMetre(float units);
    // Units per second squared.
    Vec2 gravity() const { return gravity_; }
    void setGravity(Vec2 g);

    void fixedStep(World& world, double dt) override;
    void dispatchInput(World& world) override;
    // Scale, gravity and queued presses belong to the scene that set them: the next scene
    // starts from the defaults.
    void sceneUnloaded(World& world) override;

    // Pushes scene changes (moved objects, resized or toggled colliders) into Box2D now; each
    // step does this first by itself.
    void sync();

    // The topmost enabled collider at a world point (triggers included): the nearest to the
    // viewer (smallest z), and among equals the one drawn last. nullptr when none.
    Collider* colliderAt(Vec2 worldPoint) const;
    // The collider a press at a screen point reaches: colliders on a canvas are hit in screen
    // pixels, the topmost in drawing order; otherwise, unless a UI widget covers the point,
    // colliders in world space at the point seen through the main camera.
    Collider* colliderAtScreen(Vec2 screenPoint) const;
    // A press: onMouseDown of every enabled component on the hit collider's object. Returns
    // that object, or nullptr when the press hit no collider.
    SceneObject* pressAt(Vec2 worldPoint);
    SceneObject* pressAtScreen(Vec2 screenPoint);
    // Every touch that begins is a press; a queued press (screen pixels) joins them in the
    // frame's input step, after the UI's.
    void queuePress(Vec2 screenPoint);

    size_t colliderCount() const { return liveColliders().size(); }
    size_t bodyCount() const { return bodies_.size(); }
    long long stepCount() const { return steps_; }

  private:
    friend class PhysicsBody;
    friend class Collider;
    friend class TargetJoint;
    struct Impl;
    struct TriggerEvent {
        Collider* a;
        Collider* b;
        bool enter;
    };

    void addBody(PhysicsBody& b);
    void removeBody(PhysicsBody& b);
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void forgetCollider(Collider& c);
    void addJoint(TargetJoint& j);
    void removeJoint(TargetJoint& j);

    void createBody(PhysicsBody& b);
    void releaseBody(PhysicsBody& b);
    void syncBody(PhysicsBody& b);
    void syncCollider(Collider& c);
    // The rest of a collider's sync when something may have changed; `known` when its
    // transform chain is as the last pass saw it.
    void resyncCollider(Collider& c, const Transform& t, const Transform* parent, bool known);
    // Colliders and their objects lie apart in memory: the sync asks for the next few early.
    static void prefetchCollider(const Collider& c);
    static void prefetchObject(const Collider& c);
    static bool sameSettings(const Collider& c);
    static bool seenUnchanged(const Collider& c, const Transform& t, const Transform* parent);
    static void see(Collider& c, const Transform& t, const Transform* parent);
    uint32_t memoOf(const Transform* t, uint32_t hint);
    bool unchangedSinceLastPass(uint32_t memo);
    void releaseFixture(Collider& c);
    void syncJoint(TargetJoint& j);
    void releaseJoint(TargetJoint& j);
    void applyMass(PhysicsBody& b);
    bool anyBodyAwake() const;
    void writeBack();
    void deliverTriggers();
    void queueTrigger(Collider* a, Collider* b, bool enter);
    SceneObject* press(Collider* c);

    std::unique_ptr<Impl> impl_;
    World* world_ = nullptr;
    static constexpr float kDefaultUnitsPerMetre = 1;
    static constexpr Vec2 kDefaultGravity{0, -9.81f};
    float unitsPerMetre_ = kDefaultUnitsPerMetre;
    Vec2 gravity_ = kDefaultGravity;
    std::vector<PhysicsBody*> bodies_;
    // In registration order; a removed collider leaves a null, swept before the list is read
    // (a board of thousands of walls goes in one frame, each removal would shift the rest).
    mutable std::vector<Collider*> colliders_;
    mutable size_t removedColliders_ = 0;
    const std::vector<Collider*>& liveColliders() const;
    std::vector<TargetJoint*> joints_;
    std::vector<TriggerEvent> triggers_;
    std::vector<TriggerEvent> batch_;  // the events being delivered
    std::vector<Vec2> pendingPresses_;
    uint64_t bodyVersion_ = 1;
    long long steps_ = 0;
    bool delivering_ = false;
    bool layoutStale_ = false;  // something joined since the last step
    bool box2dChanged_ = true;  // bodies, shapes or joints changed since Box2D last stepped
    double steppedDt_ = 0;      // the length of Box2D's last step
};

}  // namespace engine
