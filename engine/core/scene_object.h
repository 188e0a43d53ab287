// Scene objects: named nodes with a transform, ordered children and components.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/core/component.h"
#include "engine/core/component_list.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/shared_name.h"

namespace engine {

class SceneObject;
class UiRect;

// Children in order, in storage from the block pool. Reads like a vector of unique_ptr, in two
// words: every object carries one and most (a wall, a trail piece) have no children at all.
class ObjectList {
  public:
    using value_type = std::unique_ptr<SceneObject>;
    using iterator = value_type*;
    using const_iterator = const value_type*;

    ObjectList() = default;
    ObjectList(const ObjectList&) = delete;
    ObjectList& operator=(const ObjectList&) = delete;
    ~ObjectList() {
        if (data_) release();  // most objects never had a child
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    iterator begin() { return data_; }
    iterator end() { return data_ + size_; }
    const_iterator begin() const { return data_; }
    const_iterator end() const { return data_ + size_; }
    std::reverse_iterator<iterator> rbegin() { return std::reverse_iterator<iterator>(end()); }
    std::reverse_iterator<iterator> rend() { return std::reverse_iterator<iterator>(begin()); }
    std::reverse_iterator<const_iterator> rbegin() const {
        return std::reverse_iterator<const_iterator>(end());
    }
    std::reverse_iterator<const_iterator> rend() const {
        return std::reverse_iterator<const_iterator>(begin());
    }
    value_type& operator[](std::size_t i) { return data_[i]; }
    const value_type& operator[](std::size_t i) const { return data_[i]; }
    value_type& front() { return data_[0]; }
    const value_type& front() const { return data_[0]; }
    value_type& back() { return data_[size_ - 1]; }
    const value_type& back() const { return data_[size_ - 1]; }

    void reserve(std::size_t n) {
        if (n > capacity_) grow(n);
    }
    void push_back(value_type o) { adopt(o.release()); }
    // Takes ownership of `o` as the last element.
    void adopt(SceneObject* o) {
        if (size_ == capacity_) grow(capacity_ == 0 ? 1 : std::size_t{capacity_} * 2);
        new (data_ + size_) value_type(o);
        ++size_;
    }
    // Forgets elements that have all been released, keeping the storage.
    void forgetReleased() { size_ = 0; }
    // Removes the element at `at` (its object is deleted if the pointer still holds one).
    iterator erase(const_iterator at);
    iterator insert(const_iterator at, value_type o);

  private:
    void grow(std::size_t capacity);
    void release();

    value_type* data_ = nullptr;
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = 0;
};

// Position, rotation (Euler degrees) and scale relative to the parent.
class Transform {
  public:
    Vec3 localPosition{};
    Vec3 localEulerAngles{};
    Vec3 localScale{1, 1, 1};

    // Only ever a scene object's member (object() relies on it): never copied on its own.
    Transform() = default;
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    // World-space values, computed through the parents.
    Vec3 position() const;
    void setPosition(Vec3 world);
    Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 world);
    Vec3 lossyScale() const;

    // Points between this transform's local space and world space.
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    // The linear part (rotation and scale) of local-to-world.
    Mat3 worldLinear() const;
    Mat3 worldRotation() const;

    // The object this transform belongs to (every transform is a scene object's own).
    inline SceneObject& object() const;
    inline Transform* parent() const;
};

class SceneObject {
  public:
    SceneObject(std::string name, World& world);
    SceneObject(SharedName name, World& world) : name_(std::move(name)), world_(&world) {}
    ~SceneObject() = default;  // the life token goes first (it is the last member)
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    static void* operator new(std::size_t bytes) { return pool::allocate(bytes); }
    static void operator delete(void* p, std::size_t bytes) noexcept { pool::release(p, bytes); }

    const std::string& name() const { return name_.str(); }
    void setName(std::string n) { name_.set(std::move(n)); }
    const std::string& tag() const { return tag_.str(); }
    void setTag(std::string t) { tag_.set(std::move(t)); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    SceneObject* parent() const { return parent_; }
    const ObjectList& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    // Room for `n` children in all, for a builder that knows how many it will add.
    void reserveChildren(size_t n) { children_.reserve(n); }
    SceneObject* child(size_t i) const {
        return i < children_.size() ? children_[i].get() : nullptr;
    }
    // Moves this object under `parent` (nullptr: the scene root), as its last child. With
    // keepWorldPosition the world position, rotation and scale stay as they were.
    void setParent(SceneObject* parent, bool keepWorldPosition = true) {
        // Already the last child there: nothing moves (a generator asks this of every copy).
        if (parent && parent == parent_ && parent->children_.back().get() == this) return;
        moveTo(parent, keepWorldPosition);
    }
    int siblingIndex() const;
    // Index among the siblings; a negative or too large index means last.
    void setSiblingIndex(int index);
    void setAsLastSibling() { setSiblingIndex(-1); }
    void setAsFirstSibling() { setSiblingIndex(0); }
    bool isChildOf(const SceneObject& ancestor) const;

    // A descendant by child path ("Interior/Imatge"); a segment may end in [k] for the k-th
    // child of that name. Inactive objects are found too.
    SceneObject* find(std::string_view path) const;
    // This object's path from the scene root in the same syntax, with [k] where a name repeats.
    std::string path() const;
    // The path from `ancestor` down to this object ("" for the ancestor itself), which
    // ancestor.find() resolves back to it; nullopt when this object is not under `ancestor`.
    std::optional<std::string> pathFrom(const SceneObject& ancestor) const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    // The UI rectangle, when this object lives on a canvas.
    UiRect* rect() const { return rect_; }

    template <class T, class... Args>
    T* addComponent(Args&&... args);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    // Calls f(T&) on each live T of this object in order, without building a list; a
    // component added by f is reached too.
    template <class T, class F>
    void forEachComponent(F&& f) const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    const ComponentList& components() const { return components_; }

    World& world() const { return *world_; }
    bool destroyPending() const { return destroyPending_; }
    // Expires when this object is destroyed; Ref<SceneObject> holds it. Made on first use.
    std::weak_ptr<const char> lifeToken() const;

  private:
    friend class World;
    friend class UiRect;
    friend class Transform;
    // A copy's own fields: the name given, `source`'s tag (shared) and local pose; active.
    SceneObject(const SceneObject& source, SharedName name, World& world)
        : name_(std::move(name)), tag_(source.tag_), world_(&world) {
        transform_.localPosition = source.transform_.localPosition;
        transform_.localEulerAngles = source.transform_.localEulerAngles;
        transform_.localScale = source.transform_.localScale;
    }
    Component* attach(std::unique_ptr<Component> c);
    void moveTo(SceneObject* parent, bool keepWorldPosition);
    std::string segment() const;
    void refreshActive(bool parentActive);
    // Sets callsBack_ here and above, up to the first object that has it already.
    void markCallsBack() {
        for (SceneObject* o = this; o && !o->callsBack_; o = o->parent_) o->callsBack_ = true;
    }

    // Laid out small (a board holds thousands), with what a walk over a tree reads (the lists
    // and the flags) in the first cache line.
    SharedName name_;  // its "(Clone)" text is made by the first instantiate and shared
    SharedName tag_;   // shared with the copies, like the name
    SceneObject* parent_ = nullptr;
    // Destroyed in reverse: the children first, then the components, each list from its end,
    // then the object itself, which hands a tree's blocks back in the reverse of the order
    // they were made in. The next tree made from them then takes them in that same order.
    ComponentList components_;
    ObjectList children_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool removed_ = false;        // taken out of the world; its Refs read empty
    bool destroyListed_ = false;  // has been put on the world's list of destroys to come
    // A component here or below may have something to do as it is destroyed: a body for
    // onDisable, onDestroy or onDetached, or a routine it owned or awaited in. Set on the
    // object and every object above it (and on its new parents when it moves; the old ones
    // keep it), so a destroy knows from the top object alone whether anything calls back.
    bool callsBack_ = false;
    bool kept_ = false;  // has been kept across scenes or marked to run while paused
    World* world_;
    Transform transform_;
    UiRect* rect_ = nullptr;
    mutable LifeToken life_;
};

// A transform is always the member of its object, so the object is found from the
// transform's own address and the transform needs no pointer back.
SceneObject& Transform::object() const {
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif
    constexpr std::size_t offset = offsetof(SceneObject, transform_);
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
    const char* self = reinterpret_cast<const char*>(this);
    return *const_cast<SceneObject*>(reinterpret_cast<const SceneObject*>(self - offset));
}

// Inline: every walk through the parents (world poses, physics checks) goes through it.
Transform* Transform::parent() const {
    SceneObject* p = object().parent();
    return p ? &p->transform() : nullptr;
}

template <class T, class... Args>
T* SceneObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    raw->typeIndex_ = detail::componentTypeIndex<T>();
    raw->hooks_ = detail::hooksOf<T>();
    if constexpr (std::is_copy_constructible_v<T>) {
        raw->cloner_ = [](const Component& src) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(src));
        };
    } else {
        raw->cloner_ = [](const Component&) -> std::unique_ptr<Component> { return nullptr; };
    }
    attach(std::move(c));
    return raw;
}

namespace detail {
// Component types numbered beyond this fall back to dynamic_cast.
inline constexpr int kComponentTypeTable = 1024;
// `c` as a T, or nullptr: dynamic_cast semantics, answered per (T, most-derived type) from a
// table filled by one dynamic_cast per pair. Every thread computes the same answer, so the
// entries are relaxed atomics: no lock, no data race.
template <class T>
T* componentAs(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else if constexpr (!std::is_base_of_v<Component, T>) {
        return dynamic_cast<T*>(c);  // an interface beside Component: a cross-cast
    } else {
        const int index = c->typeIndex();
        if (index == componentTypeIndex<T>()) return static_cast<T*>(c);
        if constexpr (std::is_final_v<T>) {
            if (index >= 0) return nullptr;
        }
        if (index < 0 || index >= kComponentTypeTable) return dynamic_cast<T*>(c);
        static std::atomic<signed char> isA[kComponentTypeTable];  // 0 unknown, 1 no, 2 yes
        signed char known = isA[index].load(std::memory_order_relaxed);
        if (known == 0) {
            known = dynamic_cast<T*>(c) ? 2 : 1;
            isA[index].store(known, std::memory_order_relaxed);
        }
        return known == 2 ? static_cast<T*>(c) : nullptr;
    }
}
}  // namespace detail

template <class T>
T* SceneObject::getComponent() const {
    for (const auto& c : components_)
        if (auto* t = detail::componentAs<T>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = detail::componentAs<T>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
}

template <class T, class F>
void SceneObject::forEachComponent(F&& f) const {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (auto* t = detail::componentAs<T>(c); t && !c->destroyed_) f(*t);
    }
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (const auto& ch : children_)
        if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : getComponents<T>()) out.push_back(t);
    for (const auto& ch : children_)
        for (T* t : ch->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

// A reference to an object (or a component on it) inside the same template, kept as a child
// path from the owner (the object whose component holds it) and resolved on demand. Copying
// keeps only the path, so a copy of a template never points into the original.
template <class T = SceneObject>
class ChildRef {
  public:
    ChildRef() = default;
    ChildRef(std::string path) : path_(std::move(path)) {}  // NOLINT: a path reads naturally
    // `target` (an object, or a component on one) at or under `owner`, by its path from
    // there. A target outside the owner's subtree gives an empty reference and a log line.
    static ChildRef to(const SceneObject& owner, const T* target);

    bool empty() const { return !path_; }
    const std::string& path() const {
        static const std::string none;
        return path_ ? *path_ : none;
    }
    // Resolves against `owner`; nullptr when empty or missing.
    T* resolve(const SceneObject& owner) {
        SceneObject* o = !path_           ? nullptr
                         : path_->empty() ? const_cast<SceneObject*>(&owner)
                                          : owner.find(*path_);
        if constexpr (std::is_same_v<T, SceneObject>) {
            cached_ = o;
        } else {
            cached_ = o ? o->getComponent<T>() : nullptr;
        }
        return cached_;
    }
    // The object found by the last resolve().
    T* get() const { return cached_; }
    T* operator->() const { return cached_; }
    explicit operator bool() const { return cached_ != nullptr; }

  private:
    std::optional<std::string> path_;  // "" is the owner itself
    Unshared<T*> cached_;
};

// Logs that a child reference was given a target outside its owner's subtree.
void logChildRefOutside(const SceneObject& owner, const SceneObject& target);

template <class T>
ChildRef<T> ChildRef<T>::to(const SceneObject& owner, const T* target) {
    ChildRef r;
    if (!target) return r;
    const SceneObject* o;
    if constexpr (std::is_same_v<T, SceneObject>) {
        o = target;
    } else {
        o = &target->object();
    }
    if (std::optional<std::string> p = o->pathFrom(owner)) {
        r.path_ = std::move(*p);
    } else {
        logChildRefOutside(owner, *o);
    }
    return r;
}

}  // namespace engine
