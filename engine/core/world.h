// The running world: the loaded scene's objects, the frame loop, routines, scenes and services.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/core/settings_store.h"

namespace engine {

class World;

// A subsystem that takes part in the frame (input, physics, UI, drawing, audio). Each step is
// called in the frame order: pollEvents (1), fixedStep per fixed step (2), dispatchInput (4,
// before updates), layout then draw (6). Systems are called in the order they were added.
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void pollEvents(World&) {}
    virtual void fixedStep(World&, double /*dt*/) {}
    virtual void dispatchInput(World&) {}
    virtual void layout(World&) {}
    virtual void draw(World&) {}
    // Called after a scene's objects are gone and before the next scene is built.
    virtual void sceneUnloaded(World&) {}
    // A section of the headless dump: its key and a JSON text (empty key: no section).
    // The audio system lists the sounds played here, for example.
    virtual std::string dumpKey() const { return {}; }
    virtual std::string dumpJson() const { return {}; }
};

using SceneBuilder = std::function<void(World&)>;

// The table of scenes by name. The app registers every scene in one place; tests add their own.
class SceneRegistry {
  public:
    static void add(const std::string& name, SceneBuilder builder);
    static bool has(const std::string& name);
    static const SceneBuilder* find(const std::string& name);
    static std::vector<std::string> names();
};

class World {
  public:
    static constexpr double kFixedStep = 1.0 / 50.0;

    struct Options {
        uint32_t seed = 1;
        std::filesystem::path dataDir;  // empty: nothing is stored
        Clock* clock = nullptr;         // nullptr: the system clock
    };

    explicit World(Options options);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the static facades (Time, Random, Scenes) talk to: the most recent one alive.
    static World* current();

    // Objects.
    SceneObject* createObject(std::string name, SceneObject* parent = nullptr);
    // Deep copy of `source` and its components; the copy is named "Name(Clone)" and is active.
    SceneObject* instantiate(const SceneObject& source, SceneObject* parent = nullptr);
    SceneObject* instantiate(const SceneObject& source, SceneObject* parent, Vec3 worldPosition);
    void destroy(SceneObject* object, double delaySeconds = 0);
    void destroy(Component* component);
    // Keeps a root object alive across scene loads.
    void keepAcrossScenes(SceneObject* object);
    const ObjectList& roots() const { return roots_; }
    SceneObject* find(std::string_view path) const;
    SceneObject* findWithTag(const std::string& tag) const;
    std::vector<SceneObject*> findAllWithTag(const std::string& tag) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    // Calls every handler of `name` on the object's components. Returns how many ran.
    int sendMessage(SceneObject* object, const std::string& name, const MessageArg& arg = {});

    // Scenes.
    void loadScene(const std::string& name);  // deferred to the end of the frame
    const std::string& activeSceneName() const { return sceneName_; }
    // Performs a pending load now (the runner uses it for the first scene).
    void applyPendingLoad();
    bool isBuilding() const { return building_; }

    // The frame loop.
    void frame(double dt);
    double time() const { return time_; }
    double deltaTime() const { return deltaTime_; }
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    long long frameCount() const { return frame_; }
    long long fixedStepCount() const { return fixedSteps_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Pausing the scene while something covers it (an advert, a "turn me sideways" picture).
    // While any reason holds, the scene's components neither start nor update, their routines
    // and delayed destroys wait (their waits grow by the paused time), physics does not step,
    // and scene time (sceneMilliseconds) stands still. Roots marked with runWhilePaused, and
    // everything under them, go on as usual. Layout and drawing go on for everyone.
    void pauseScene(std::string_view reason);
    void resumeScene(std::string_view reason);
    bool scenePaused() const { return !pauseReasons_.empty(); }
    const std::vector<std::string>& pauseReasons() const { return pauseReasons_; }
    void runWhilePaused(SceneObject* root);
    // Whether `object` stands still now: the scene is paused and its root is not marked.
    bool isPaused(const SceneObject& object) const;
    // The wall clock as the object's animations see it: for the scene's objects it leaves out
    // the time the scene was paused, and stands still while it is.
    double sceneMilliseconds(const SceneObject& object) const;
    // The world's time with the frames the scene stood paused left out (how long it ran).
    double sceneTime() const { return sceneTime_; }

    // Services.
    Clock& clock() const { return *clock_; }
    Rng& random() { return random_; }
    SettingsStore& settings() { return settings_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    // Adverts, analytics, sharing, links and app control; recording defaults until the
    // platform installs its own.
    Services& services() { return services_; }

    // Systems, owned by the world, called in the order added.
    template <class T>
    T* addSystem(std::unique_ptr<T> s) {
        T* raw = s.get();
        systems_.push_back(std::move(s));
        for (auto& [type, sys] : systemsByType_)
            if (*type == typeid(T)) {
                sys = raw;
                return raw;
            }
        systemsByType_.emplace_back(&typeid(T), raw);
        return raw;
    }
    const std::vector<std::unique_ptr<EngineSystem>>& systems() const { return systems_; }
    template <class T>
    T* system() const {
        // A handful of systems: a linear scan on type identity beats a map keyed by type names.
        for (const auto& [type, sys] : systemsByType_)
            if (*type == typeid(T)) return static_cast<T*>(sys);
        return nullptr;
    }

    // Routines (Component forwards here).
    void startRoutine(Component& owner, const std::string& name, Routine r);
    // With `tied`, also the routines whose stack holds a frame of `owner` (see RoutineEntry).
    void stopRoutines(Component& owner, const std::string* name, bool tied = false);
    bool isRoutineRunning(const Component& owner, const std::string& name) const;
    size_t liveRoutineCount() const;
    // Internal: `c` has a frame on a running routine (the routine plumbing calls it).
    static void tieToRoutine(Component& c) {
        c.inRoutines_ = true;
        if (c.object_) c.object_->markCallsBack();
    }

    // Internal: lifecycle bookkeeping called by SceneObject and Component.
    void componentAttached(Component& c);
    void activationChanged(SceneObject& object);
    // After a move to another parent; `wasActive` is the object's activity before it.
    void parentChanged(SceneObject& object, bool wasActive);
    void componentEnabledChanged(Component& c);
    void objectRemoved(SceneObject& object) {
        object.removed_ = true;
        object.life_.reset();
        // Only an object once put on one of the world's lists can still be there: a tree's
        // thousands of others skip the searches.
        if (object.destroyListed_ || object.kept_) unlist(object);
    }

  private:
    friend class SceneObject;
    void runStarts();
    // Lists `c` (enabled, not yet started) for the next start pass.
    void queueStart(Component& c);
    bool runsOnSceneClock(const SceneObject& object) const;
    void runUpdates();
    void runRoutines(WaitKind kind);
    void resumeEntry(RoutineEntry& e);
    void endOfFrame();
    void destroyNow(SceneObject* object);
    // Whether destroying `object` and its subtree may call into any of their components.
    static bool destroyCallsBack(const SceneObject& object) { return object.callsBack_; }
    // Retires, removes and frees the tree in `slot`, children first (nothing calls back).
    void sweep(std::unique_ptr<SceneObject>& slot) { sweepTree(slot.release()); }
    void sweepTree(SceneObject* object);
    // Retires, removes and frees one object of such a tree, whose children are gone.
    void sweepObject(SceneObject* object) {
        for (const auto& c : object->components_) retireSwept(*c);
        objectRemoved(*object);
        delete object;
    }
    void destroyComponentNow(Component& c);
    void applyActivation(SceneObject& object);
    // One object's part of an activation pass: awake, enable or disable its components.
    void activateComponents(SceneObject& object);
    // An activation pass over an object with no children: its components alone.
    void activateLeaf(SceneObject& object);
    void compactRoutines();
    void retire(Component& c);
    // retire for a component of a tree swept in one walk, whose disable is skipped.
    void retireSwept(Component& c) {
        c.enableCalled_ = false;
        // What retire does, inline for the common component: nothing calls back, no routine,
        // started (so on no start list), nothing pending.
        if (!c.destroyed_ && !(c.hooks_ & detail::kHookDetached) && !c.inRoutines_ &&
            c.started_ && pendingComponentDestroy_.empty()) {
            c.destroyed_ = true;
            c.life_.reset();
            if (c.updateIndex_ < updateList_.size() && updateList_[c.updateIndex_] == &c) {
                updateList_[c.updateIndex_] = nullptr;
                updateListDirty_ = true;
            }
            return;
        }
        retire(c);
    }
    // Takes `object` off the lists of delayed destroys, survivors and run-while-paused roots.
    void unlist(SceneObject& object);
    // Lifecycle stop: the routines `c` owns and those tied to it.
    void endRoutinesOf(Component& c);
    template <class F>
    void forEachSystem(F&& f);
    bool suppressed() const { return building_ || copying_ > 0; }
    std::unique_ptr<SceneObject> detach(SceneObject& object);
    SceneObject* copyTree(const SceneObject& source, SceneObject* parent, SharedName name);
    // Whether `source` can be copied by copyLeaf: no children, and no component that does
    // anything as it is attached.
    static bool copiesAsLeaf(const SceneObject& source);
    // instantiate for such an object, outside a scene build: the copy is made, listed and
    // activated in one pass, with what copyTree and the activation pass would do for it.
    SceneObject* copyLeaf(const SceneObject& source, SceneObject* parent, Vec3 worldPosition);
    // The world's half of attaching `c`: lists it for updates if its type has any.
    void listForUpdates(Component& c) {
        if (c.hooks_ & detail::kHookUpdate) {
            c.updateIndex_ = static_cast<uint32_t>(updateList_.size());
            updateList_.push_back(&c);
        } else {
            c.updateIndex_ = UINT32_MAX;
        }
    }
    // Takes `obj`, new and not yet anywhere, as the last child of `parent` (nullptr: a root).
    SceneObject* adopt(SceneObject* obj, SceneObject* parent);

    ObjectList roots_;
    std::vector<SceneObject*> survivors_;
    std::vector<std::string> pauseReasons_;
    std::vector<const SceneObject*> runWhilePaused_;
    std::vector<Component*> heldStarts_;  // starts put off while the scene is paused
    double pausedAtMs_ = 0;               // wall clock when the current pause began
    double pausedTotalMs_ = 0;            // wall time of the pauses that ended
    std::vector<Component*> updateList_;  // creation order; nulls are compacted at frame end
    bool updateListDirty_ = false;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> startBatch_;  // the starts being run
    struct PendingDestroy {
        SceneObject* object;
        double at;
    };
    std::vector<PendingDestroy> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    bool routinesDirty_ = false;

    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<std::pair<const std::type_info*, EngineSystem*>> systemsByType_;

    std::string sceneName_;
    std::string pendingScene_;
    bool hasPendingScene_ = false;
    bool building_ = false;
    int copying_ = 0;
    int activating_ = 0;  // applyActivation calls under way (callbacks may nest them)
    struct ActivationScratch {
        std::vector<SceneObject*> nodes;
    };
    std::vector<std::unique_ptr<ActivationScratch>> scratch_;  // one per nesting depth
    std::vector<SceneObject*> destroyNodes_;                   // destroyNow's walk
    bool destroying_ = false;

    double time_ = 0;
    double sceneTime_ = 0;
    double deltaTime_ = 0;
    double unscaledDeltaTime_ = 0;
    double fixedAccumulator_ = 0;
    long long frame_ = 0;
    long long fixedSteps_ = 0;
    float timeScale_ = 1;
    bool quitRequested_ = false;

    std::unique_ptr<Clock> ownClock_;
    Clock* clock_;
    Rng random_;
    std::filesystem::path dataDir_;
    SettingsStore settings_;
    Services services_;
};

template <class T>
T* World::findObjectOfType(bool includeInactive) const {
    for (const auto& r : roots_)
        if (T* t = r->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> World::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& r : roots_)
        for (T* t : r->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

// Static facade for scene loading from game code.
class Scenes {
  public:
    static void load(const std::string& name);
    static std::string activeName();
};

}  // namespace engine
