// The world: object lifecycle, the frame loop, the routine scheduler and scene loading.
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

SceneObject* findInList(const ObjectList& list, std::string_view path);

namespace {
// Live worlds, oldest first; the newest is current. Worlds may end in any order (a test
// makes A then B and drops A first), so each leaves by name, not by restoring a saved pointer.
std::vector<World*>& liveWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}
constexpr double kTimeEpsilon = 1e-6;
// A slow frame runs at most this many physics steps; the rest of the backlog is dropped so a
// stall never snowballs into ever longer frames.
constexpr int kMaxFixedStepsPerFrame = 8;

std::map<std::string, SceneBuilder>& registry() {
    static std::map<std::string, SceneBuilder> r;
    return r;
}

void collect(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (const auto& ch : o.children()) collect(*ch, out);
}
}  // namespace

// --- SceneRegistry -----------------------------------------------------------------------

void SceneRegistry::add(const std::string& name, SceneBuilder builder) {
    registry()[name] = std::move(builder);
}
bool SceneRegistry::has(const std::string& name) {
    return registry().count(name) != 0;
}
const SceneBuilder* SceneRegistry::find(const std::string& name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : &it->second;
}
std::vector<std::string> SceneRegistry::names() {
    std::vector<std::string> out;
    for (const auto& [k, v] : registry()) out.push_back(k);
    return out;
}

void Scenes::load(const std::string& name) {
    if (World* w = World::current()) w->loadScene(name);
}
std::string Scenes::activeName() {
    World* w = World::current();
    return w ? w->activeSceneName() : std::string();
}

// --- World -------------------------------------------------------------------------------

World::World(Options options)
    : ownClock_(options.clock ? nullptr : std::make_unique<SystemClock>()),
      clock_(options.clock ? options.clock : ownClock_.get()),
      random_(options.seed),
      dataDir_(std::move(options.dataDir)),
      settings_(dataDir_.empty() ? std::filesystem::path() : dataDir_ / "settings.json") {
    liveWorlds().push_back(this);
}

World::~World() {
    // Objects go first, while the systems they talk to in onDisable/onDestroy still exist.
    survivors_.clear();
    while (!roots_.empty()) destroyNow(roots_.back().get());
    routines_.clear();
    systems_.clear();
    std::erase(liveWorlds(), this);
}

World* World::current() {
    const auto& worlds = liveWorlds();
    return worlds.empty() ? nullptr : worlds.back();
}

SceneObject* World::createObject(std::string name, SceneObject* parent) {
    return adopt(new SceneObject(std::move(name), *this), parent);
}

SceneObject* World::adopt(SceneObject* raw, SceneObject* parent) {
    raw->parent_ = parent;
    (parent ? parent->children_ : roots_).adopt(raw);
    // A new object has no children to pass its activity on to.
    raw->activeInHierarchy_ = raw->activeSelf_ && (parent ? parent->activeInHierarchy_ : true);
    return raw;
}

// Beside the world's own half (componentAttached), which a copy made in copyTree then runs
// without a call between them.
Component* SceneObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->object_ = this;
    if (raw->hooks_ & (detail::kHookDisable | detail::kHookDestroy | detail::kHookDetached))
        markCallsBack();
    components_.push_back(std::move(c));
    if (raw->hooks_ & detail::kHookAttached) raw->onAttached();
    world_->componentAttached(*raw);
    return raw;
}

SceneObject* World::copyTree(const SceneObject& source, SceneObject* parent, SharedName name) {
    SceneObject* copy = adopt(new SceneObject(std::move(name), *this), parent);
    copy->tag_ = source.tag_;
    copy->activeSelf_ = source.activeSelf_;
    copy->transform_.localPosition = source.transform_.localPosition;
    copy->transform_.localEulerAngles = source.transform_.localEulerAngles;
    copy->transform_.localScale = source.transform_.localScale;
    copy->components_.reserve(source.components_.size());
    for (const auto& c : source.components_) {
        if (c->destroyed_) continue;
        std::unique_ptr<Component> cc = c->clone();
        if (!cc) {
            Log::error("instantiate: ", c->typeName(), " on ", source.name(), " cannot be copied");
            continue;
        }
        cc->cloner_ = c->cloner_;
        copy->attach(std::move(cc));
    }
    copy->children_.reserve(source.children_.size());
    // The copies share their originals' names until one is renamed.
    for (const auto& ch : source.children_) copyTree(*ch, copy, ch->name_);
    return copy;
}

SceneObject* World::instantiate(const SceneObject& source, SceneObject* parent) {
    return instantiate(source, parent, Vec3{NAN, NAN, NAN});
}

void World::activateLeaf(SceneObject& object) {
    ++activating_;
    struct Done {
        int& depth;
        ~Done() { --depth; }
    } done{activating_};
    activateComponents(object);
}

bool World::copiesAsLeaf(const SceneObject& source) {
    if (!source.children_.empty()) return false;
    for (const auto& c : source.components_)
        if (c->hooks_ & detail::kHookAttached) return false;
    return true;
}

SceneObject* World::copyLeaf(const SceneObject& source, SceneObject* parent, Vec3 worldPos) {
    auto* copy = new SceneObject(source, source.name_.cloned(), *this);
    copy->parent_ = parent;
    (parent ? parent->children_ : roots_).adopt(copy);
    if (source.components_.size() > 1) copy->components_.reserve(source.components_.size());
    uint8_t hooks = 0;
    // Nothing is called while the components are copied (none has an onAttached), as nothing
    // is while copyTree copies.
    for (const auto& c : source.components_) {
        if (c->destroyed_) continue;
        std::unique_ptr<Component> cc = c->clone();
        if (!cc) {
            Log::error("instantiate: ", c->typeName(), " on ", source.name(), " cannot be copied");
            continue;
        }
        Component* raw = cc.get();
        raw->cloner_ = c->cloner_;
        raw->object_ = copy;
        hooks = static_cast<uint8_t>(hooks | raw->hooks_);
        listForUpdates(*raw);
        copy->components_.push_back(std::move(cc));
    }
    if (hooks & (detail::kHookDisable | detail::kHookDestroy | detail::kHookDetached))
        copy->markCallsBack();
    if (!std::isnan(worldPos.x)) copy->transform_.setPosition(worldPos);
    copy->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    if (hooks & (detail::kHookAwake | detail::kHookEnable)) {
        activateLeaf(*copy);
        return copy;
    }
    // No awake or onEnable to call: each component wakes, and is enabled if it is.
    if (copy->activeInHierarchy_) {
        for (const auto& c : copy->components_) {
            c->awoken_ = true;
            if (c->enabled_) {
                c->enableCalled_ = true;
                queueStart(*c);
            }
        }
    }
    return copy;
}

SceneObject* World::instantiate(const SceneObject& source, SceneObject* parent, Vec3 worldPos) {
    if (!suppressed() && copiesAsLeaf(source)) return copyLeaf(source, parent, worldPos);
    ++copying_;
    SceneObject* copy = copyTree(source, parent, source.name_.cloned());
    --copying_;
    copy->activeSelf_ = true;
    if (!std::isnan(worldPos.x)) copy->transform_.setPosition(worldPos);
    if (copy->children_.empty() && !suppressed()) {
        // A single object, the most common copy: what applyActivation does for it, in place.
        copy->activeInHierarchy_ = copy->parent_ ? copy->parent_->activeInHierarchy_ : true;
        activateLeaf(*copy);
        return copy;
    }
    applyActivation(*copy);
    return copy;
}

void World::destroy(SceneObject* object, double delaySeconds) {
    if (!object) return;
    object->destroyListed_ = true;
    if (delaySeconds <= 0) {
        object->destroyPending_ = true;
        pendingDestroy_.push_back({object, -1});
    } else {
        pendingDestroy_.push_back({object, time_ + delaySeconds});
    }
}

void World::destroy(Component* component) {
    if (!component || component->destroyed_) return;
    if (std::find(pendingComponentDestroy_.begin(), pendingComponentDestroy_.end(), component) ==
        pendingComponentDestroy_.end())
        pendingComponentDestroy_.push_back(component);
}

void World::keepAcrossScenes(SceneObject* object) {
    if (!object) return;
    if (object->parent()) object->setParent(nullptr, true);
    object->kept_ = true;
    if (std::find(survivors_.begin(), survivors_.end(), object) == survivors_.end())
        survivors_.push_back(object);
}

SceneObject* World::find(std::string_view path) const {
    return findInList(roots_, path);
}

namespace {
SceneObject* findTagIn(SceneObject& o, const std::string& tag) {
    if (!o.activeInHierarchy()) return nullptr;
    if (o.tag() == tag) return &o;
    for (const auto& ch : o.children())
        if (SceneObject* f = findTagIn(*ch, tag)) return f;
    return nullptr;
}
void findAllTagIn(SceneObject& o, const std::string& tag, std::vector<SceneObject*>& out) {
    if (!o.activeInHierarchy()) return;
    if (o.tag() == tag) out.push_back(&o);
    for (const auto& ch : o.children()) findAllTagIn(*ch, tag, out);
}
}  // namespace

SceneObject* World::findWithTag(const std::string& tag) const {
    for (const auto& r : roots_)
        if (SceneObject* f = findTagIn(*r, tag)) return f;
    return nullptr;
}

std::vector<SceneObject*> World::findAllWithTag(const std::string& tag) const {
    std::vector<SceneObject*> out;
    for (const auto& r : roots_) findAllTagIn(*r, tag, out);
    return out;
}

int World::sendMessage(SceneObject* object, const std::string& name, const MessageArg& arg) {
    if (!object || !object->activeInHierarchy()) return 0;
    std::vector<Component*> comps;
    for (const auto& c : object->components_) comps.push_back(c.get());
    int handled = 0;
    for (Component* c : comps)
        if (!c->destroyed_) handled += c->messages_.dispatch(*c, name, arg);
    return handled;
}

// --- Lifecycle ---------------------------------------------------------------------------

void World::componentAttached(Component& c) {
    // Only what updates is listed for it: a board's thousands of walls have nothing to do.
    listForUpdates(c);
    if (suppressed()) return;
    SceneObject& o = c.object();
    if (!o.activeInHierarchy()) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        if (c.hooks_ & detail::kHookAwake) c.awake();
    }
    if (c.enabled_ && !c.enableCalled_ && o.activeInHierarchy() && !c.destroyed_) {
        c.enableCalled_ = true;
        if (c.hooks_ & detail::kHookEnable) c.onEnable();
        if (!c.started_) queueStart(c);
    }
}

void World::queueStart(Component& c) {
    // Nothing to run and nothing that waits for it (updates begin after the start): a board's
    // thousands of walls are started at once instead of listed for the next frame.
    if (!(c.hooks_ & (detail::kHookStart | detail::kHookUpdate)))
        c.started_ = true;
    else
        pendingStart_.push_back(&c);
}

void World::componentEnabledChanged(Component& c) {
    if (suppressed() || c.destroyed_) return;
    if (!c.object().activeInHierarchy()) return;
    if (c.enabled_ && !c.enableCalled_) {
        if (!c.awoken_) {
            c.awoken_ = true;
            if (c.hooks_ & detail::kHookAwake) c.awake();
        }
        c.enableCalled_ = true;
        if (c.hooks_ & detail::kHookEnable) c.onEnable();
        if (!c.started_) queueStart(c);
    } else if (!c.enabled_ && c.enableCalled_) {
        c.enableCalled_ = false;
        c.onDisable();
    }
}

void World::activationChanged(SceneObject& object) {
    applyActivation(object);
}

void World::parentChanged(SceneObject& object, bool wasActive) {
    const bool now =
        object.activeSelf() && (object.parent() ? object.parent()->activeInHierarchy() : true);
    // Outside a running activation pass every component already matches its object's
    // activity, so a move that keeps the activity changes nothing in the subtree.
    if (now == wasActive && activating_ == 0) return;
    applyActivation(object);
}

void World::applyActivation(SceneObject& object) {
    const bool parentActive = object.parent_ ? object.parent_->activeInHierarchy_ : true;
    // Most copies a generator makes are single objects: no walk to refresh or collect.
    const bool leaf = object.children_.empty();
    if (leaf)
        object.activeInHierarchy_ = parentActive && object.activeSelf_;
    else
        object.refreshActive(parentActive);
    if (suppressed()) return;
    if (leaf) {
        activateLeaf(object);
        return;
    }
    ++activating_;
    struct Done {
        int& depth;
        ~Done() { --depth; }
    } done{activating_};
    // Lists reused per nesting depth: instantiating thousands of objects allocates none.
    if (scratch_.size() < static_cast<size_t>(activating_))
        scratch_.push_back(std::make_unique<ActivationScratch>());
    ActivationScratch& scratch = *scratch_[activating_ - 1];
    std::vector<SceneObject*>& nodes = scratch.nodes;
    nodes.clear();
    collect(object, nodes);
    for (SceneObject* o : nodes) activateComponents(*o);
}

void World::activateComponents(SceneObject& o) {
    // Callbacks may add components (never remove one: that waits for the end of the frame),
    // so the walk covers those the object had when it began.
    const size_t n = o.components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = o.components_[i].get();
        if (c->destroyed_) continue;
        if (o.activeInHierarchy() && !c->awoken_) {
            c->awoken_ = true;
            if (c->hooks_ & detail::kHookAwake) c->awake();
        }
        const bool want = c->enabled_ && o.activeInHierarchy() && !c->destroyed_;
        if (want && !c->enableCalled_) {
            c->enableCalled_ = true;
            if (c->hooks_ & detail::kHookEnable) c->onEnable();
            if (!c->started_) queueStart(*c);
        } else if (!want && c->enableCalled_) {
            c->enableCalled_ = false;
            c->onDisable();
        }
    }
    // Routines die with their object's activity, as in any game engine.
    if (!o.activeInHierarchy())
        for (size_t i = 0; i < n; ++i) endRoutinesOf(*o.components_[i]);
}

void World::unlist(SceneObject& object) {
    if (object.destroyListed_)
        std::erase_if(pendingDestroy_,
                      [&](const PendingDestroy& p) { return p.object == &object; });
    if (object.kept_) {
        std::erase(survivors_, &object);
        std::erase(runWhilePaused_, &object);
    }
}

std::unique_ptr<SceneObject> World::detach(SceneObject& object) {
    auto& list = object.parent_ ? object.parent_->children_ : roots_;
    // From the back: what moves is most often the newest object (a copy just made).
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->get() == &object) {
            std::unique_ptr<SceneObject> out = std::move(*it);
            list.erase(std::next(it).base());
            return out;
        }
    }
    return nullptr;
}

void World::retire(Component& c) {
    if (c.destroyed_) return;
    c.destroyed_ = true;
    c.life_.reset();
    if (c.hooks_ & detail::kHookDetached) c.onDetached();
    endRoutinesOf(c);
    if (c.updateIndex_ < updateList_.size() && updateList_[c.updateIndex_] == &c) {
        updateList_[c.updateIndex_] = nullptr;
        updateListDirty_ = true;
    }
    // Only a component that has not started can wait for its start; the list holds the whole
    // of a freshly built board, so it is not searched for the rest.
    if (!c.started_) {
        std::erase(pendingStart_, &c);
        if (!heldStarts_.empty()) std::erase(heldStarts_, &c);
    }
    if (!pendingComponentDestroy_.empty()) std::erase(pendingComponentDestroy_, &c);
}

void World::destroyNow(SceneObject* object) {
    // The lists are the world's own, reused from one destroy to the next, unless a callback
    // below destroys something at once itself.
    std::vector<SceneObject*> ownNodes;
    std::vector<SceneObject*>& nodes = destroying_ ? ownNodes : destroyNodes_;
    const bool outer = !destroying_;
    destroying_ = true;
    struct Done {
        bool& flag;
        bool outer;
        ~Done() {
            if (outer) flag = false;
        }
    } done{destroying_, outer};
    // A tree in which no component has anything to do as it goes (no body for onDisable,
    // onDestroy or onDetached, no routine to end), a generated board say, is taken apart in
    // one walk, each object's blocks handed back as its children's are.
    if (!destroyCallsBack(*object)) {
        std::unique_ptr<SceneObject> owned = detach(*object);
        sweep(owned);
        return;
    }
    nodes.clear();
    collect(*object, nodes);
    // Callbacks may add components to the dying objects (never remove one: that waits for the
    // end of the frame), so each object's walk covers the components it had when it began;
    // the sweep below retires whatever was added.
    for (SceneObject* o : nodes) {
        for (size_t i = 0, n = o->components_.size(); i < n; ++i) {
            Component* c = o->components_[i].get();
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                c->onDisable();
            }
            endRoutinesOf(*c);
        }
    }
    for (SceneObject* o : nodes) {
        for (size_t i = 0, n = o->components_.size(); i < n; ++i) {
            Component* c = o->components_[i].get();
            if (c->awoken_ && !c->destroyed_) c->onDestroy();
        }
    }
    // Sweep again: the callbacks above may have added objects or components to the subtree.
    nodes.clear();
    collect(*object, nodes);
    for (SceneObject* o : nodes) {
        for (const auto& c : o->components_) retire(*c);
        objectRemoved(*o);
    }
    nodes.clear();
    std::unique_ptr<SceneObject> owned = detach(*object);
    owned.reset();
}

void World::sweepTree(SceneObject* object) {
    ObjectList& children = object->children_;
    for (size_t i = children.size(); i > 0; --i) {
        SceneObject* child = children[i - 1].release();
        // Most of a board's objects are leaves: taken apart here, without a call of their own.
        if (child->children_.empty())
            sweepObject(child);
        else
            sweepTree(child);
    }
    children.forgetReleased();
    sweepObject(object);
}

void World::destroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        c.onDisable();
    }
    endRoutinesOf(c);
    if (c.awoken_) c.onDestroy();
    retire(c);
    auto& list = c.object().components_;
    list.eraseIf([&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

// --- Routines ----------------------------------------------------------------------------

void World::startRoutine(Component& owner, const std::string& name, Routine r) {
    if (!r.valid()) return;
    if (owner.destroyed_ || !owner.object().activeInHierarchy()) {
        Log::warning("Routine ", name.empty() ? std::string("(unnamed)") : name,
                     " not started: ", owner.object().name(), " is inactive");
        return;
    }
    Component* creator = r.handle().promise().creator;
    if (creator && creator != &owner &&
        (creator->destroyed_ || !creator->object().activeInHierarchy())) {
        Log::warning("Routine ", name.empty() ? std::string("(unnamed)") : name,
                     " not started: its maker ", creator->typeName(), " on ",
                     creator->object().name(), " is inactive");
        return;
    }
    auto entry = std::make_unique<RoutineEntry>();
    RoutineEntry* e = entry.get();
    e->owner = &owner;
    tieToRoutine(owner);
    if (creator && creator != &owner) {
        e->ties.push_back(creator);
        tieToRoutine(*creator);
    }
    e->name = name;
    e->routine = std::move(r);
    e->routine.handle().promise().entry = e;
    e->leaf = e->routine.handle();
    routines_.push_back(std::move(entry));
    resumeEntry(*e);
}

void World::resumeEntry(RoutineEntry& e) {
    e.running = true;
    e.kind = WaitKind::None;
    e.leaf.resume();
    e.running = false;
    if (e.finished || e.stopped) {
        e.routine.reset();
        routinesDirty_ = true;
    }
}

void World::endRoutinesOf(Component& c) {
    if (c.inRoutines_) stopRoutines(c, nullptr, true);
}

void World::stopRoutines(Component& owner, const std::string* name, bool tied) {
    if (routines_.empty()) return;
    for (auto& e : routines_) {
        if (e->finished || e->stopped || !e->routine.valid()) continue;
        const bool mine = e->owner == &owner;
        if (!mine && !(tied && std::find(e->ties.begin(), e->ties.end(), &owner) != e->ties.end()))
            continue;
        if (name && e->name != *name) continue;
        e->stopped = true;
        // A routine that is running (it stopped itself, or started the one stopping it) ends at
        // its next wait instead; destroying its frame now would pull the stack from under it.
        if (!e->running) e->routine.reset();
        routinesDirty_ = true;
    }
}

bool World::isRoutineRunning(const Component& owner, const std::string& name) const {
    for (const auto& e : routines_)
        if (e->owner == &owner && e->name == name && !e->finished && !e->stopped &&
            e->routine.valid())
            return true;
    return false;
}

size_t World::liveRoutineCount() const {
    size_t n = 0;
    for (const auto& e : routines_)
        if (!e->finished && !e->stopped && e->routine.valid()) ++n;
    return n;
}

void World::runRoutines(WaitKind kind) {
    const bool paused = scenePaused();
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.finished || e.stopped || e.running || !e.routine.valid() || e.kind != kind) continue;
        if (paused && e.owner && isPaused(e.owner->object())) {
            // Its wait grows by the paused frames, so it ends as long after the pause as it
            // had left before it.
            if (kind == WaitKind::Seconds) e.wakeTime += deltaTime_;
            continue;
        }
        bool due = false;
        if (kind == WaitKind::Seconds)
            due = frame_ > e.waitFrame && time_ + kTimeEpsilon >= e.wakeTime;
        else if (kind == WaitKind::PhysicsStep)
            due = fixedSteps_ > e.waitStep;
        if (due) resumeEntry(e);
    }
}

void World::compactRoutines() {
    if (!routinesDirty_) return;
    std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) {
        return !e->running && !e->routine.valid();
    });
    routinesDirty_ = false;
}

// Systems may be added while the world calls them (physics joins when the first body appears,
// possibly inside a click handler), so walk them by index: a new system is called from the
// next step on.
template <class F>
void World::forEachSystem(F&& f) {
    for (size_t i = 0; i < systems_.size(); ++i) f(*systems_[i]);
}

// --- Frame loop --------------------------------------------------------------------------

void World::runStarts() {
    const bool paused = scenePaused();
    if (!paused && !heldStarts_.empty()) {
        pendingStart_.insert(pendingStart_.begin(), heldStarts_.begin(), heldStarts_.end());
        heldStarts_.clear();
    }
    // Starts may create objects whose components must also start before their first update.
    // Both lists keep their storage: a board's thousands of starts allocate nothing.
    while (!pendingStart_.empty()) {
        startBatch_.swap(pendingStart_);
        for (Component* c : startBatch_) {
            if (c->started_ || c->destroyed_ || !c->isActiveAndEnabled()) continue;
            if (paused && isPaused(c->object())) {
                heldStarts_.push_back(c);
                continue;
            }
            c->started_ = true;
            c->start();
        }
        startBatch_.clear();
    }
}

void World::runUpdates() {
    const bool paused = scenePaused();
    const size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i];
        if (c && c->started_ && c->enableCalled_ && !c->destroyed_ &&
            !(paused && isPaused(c->object()) && !c->updatesWhilePaused()))
            c->update();
    }
}

void World::frame(double dt) {
    if (dt < 0) dt = 0;
    ++frame_;
    unscaledDeltaTime_ = dt;
    deltaTime_ = dt * timeScale_;
    time_ += deltaTime_;

    forEachSystem([&](EngineSystem& s) { s.pollEvents(*this); });

    // A paused scene's physics does not step (nothing but the scene has bodies), and no
    // time piles up for it: it goes on where it stopped.
    if (!scenePaused()) {
        fixedAccumulator_ += deltaTime_;
        sceneTime_ += deltaTime_;
    }
    int steps = 0;
    while (fixedAccumulator_ + kTimeEpsilon >= kFixedStep) {
        fixedAccumulator_ -= kFixedStep;
        if (++steps > kMaxFixedStepsPerFrame) {
            fixedAccumulator_ = 0;
            break;
        }
        ++fixedSteps_;
        forEachSystem([&](EngineSystem& s) { s.fixedStep(*this, kFixedStep); });
        runRoutines(WaitKind::PhysicsStep);
    }

    runStarts();
    forEachSystem([&](EngineSystem& s) { s.dispatchInput(*this); });
    runUpdates();
    runRoutines(WaitKind::Seconds);
    forEachSystem([&](EngineSystem& s) { s.layout(*this); });
    forEachSystem([&](EngineSystem& s) { s.draw(*this); });
    endOfFrame();
}

void World::endOfFrame() {
    if (scenePaused())
        for (PendingDestroy& p : pendingDestroy_)
            if (isPaused(*p.object)) p.at += deltaTime_;
    for (;;) {
        auto it =
            std::find_if(pendingDestroy_.begin(), pendingDestroy_.end(),
                         [&](const PendingDestroy& p) { return p.at <= time_ + kTimeEpsilon; });
        if (it == pendingDestroy_.end()) break;
        SceneObject* obj = it->object;
        pendingDestroy_.erase(it);
        destroyNow(obj);
    }
    while (!pendingComponentDestroy_.empty()) {
        Component* c = pendingComponentDestroy_.back();
        pendingComponentDestroy_.pop_back();
        destroyComponentNow(*c);
    }
    if (hasPendingScene_) applyPendingLoad();
    // Changes of one frame become one write.
    if (settings_.wantsFlush()) settings_.flush();
    if (updateListDirty_) {
        std::erase(updateList_, nullptr);
        for (size_t i = 0; i < updateList_.size(); ++i)
            updateList_[i]->updateIndex_ = static_cast<uint32_t>(i);
        updateListDirty_ = false;
    }
    compactRoutines();
}

// --- Pausing the scene -----------------------------------------------------------------

void World::pauseScene(std::string_view reason) {
    if (std::find(pauseReasons_.begin(), pauseReasons_.end(), reason) != pauseReasons_.end())
        return;
    if (pauseReasons_.empty()) pausedAtMs_ = clock_->nowMilliseconds();
    pauseReasons_.emplace_back(reason);
}

void World::resumeScene(std::string_view reason) {
    const auto it = std::find(pauseReasons_.begin(), pauseReasons_.end(), reason);
    if (it == pauseReasons_.end()) return;
    pauseReasons_.erase(it);
    if (pauseReasons_.empty()) pausedTotalMs_ += clock_->nowMilliseconds() - pausedAtMs_;
}

void World::runWhilePaused(SceneObject* root) {
    if (!root) return;
    root->kept_ = true;
    if (std::find(runWhilePaused_.begin(), runWhilePaused_.end(), root) == runWhilePaused_.end())
        runWhilePaused_.push_back(root);
}

bool World::isPaused(const SceneObject& object) const {
    return !pauseReasons_.empty() && runsOnSceneClock(object);
}

double World::sceneMilliseconds(const SceneObject& object) const {
    if (!runsOnSceneClock(object)) return clock_->nowMilliseconds();
    return (scenePaused() ? pausedAtMs_ : clock_->nowMilliseconds()) - pausedTotalMs_;
}

bool World::runsOnSceneClock(const SceneObject& object) const {
    if (runWhilePaused_.empty()) return true;
    const SceneObject* root = &object;
    while (root->parent()) root = root->parent();
    return std::find(runWhilePaused_.begin(), runWhilePaused_.end(), root) ==
           runWhilePaused_.end();
}

// --- Scenes ------------------------------------------------------------------------------

void World::loadScene(const std::string& name) {
    pendingScene_ = name;
    hasPendingScene_ = true;
}

void World::applyPendingLoad() {
    if (!hasPendingScene_) return;
    hasPendingScene_ = false;
    const std::string name = pendingScene_;
    const SceneBuilder* builder = SceneRegistry::find(name);
    if (!builder) {
        Log::error("Scene \"", name, "\" does not exist; staying in \"", sceneName_, "\"");
        return;
    }
    // What the old scene stored is on disk before the new one starts.
    settings_.flush();
    auto isSurvivor = [&](const std::unique_ptr<SceneObject>& r) {
        return std::find(survivors_.begin(), survivors_.end(), r.get()) != survivors_.end();
    };
    for (;;) {
        auto it =
            std::find_if(roots_.begin(), roots_.end(),
                         [&](const std::unique_ptr<SceneObject>& r) { return !isSurvivor(r); });
        if (it == roots_.end()) break;
        destroyNow(it->get());
    }
    forEachSystem([&](EngineSystem& s) { s.sceneUnloaded(*this); });

    sceneName_ = name;
    building_ = true;
    (*builder)(*this);
    building_ = false;
    // Every awake of the new scene runs here, before any start (which waits for the frame).
    std::vector<SceneObject*> rootsNow;
    for (const auto& r : roots_) rootsNow.push_back(r.get());
    for (SceneObject* r : rootsNow) applyActivation(*r);
}

}  // namespace engine
