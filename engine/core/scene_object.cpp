// Scene objects: hierarchy, activation, child paths and transforms through parents.
#include "engine/core/scene_object.h"

#include <algorithm>
#include <charconv>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

// --- Transform ---------------------------------------------------------------------------

Mat3 Transform::worldRotation() const {
    Mat3 local = Mat3::rotation(localEulerAngles);
    if (Transform* p = parent()) return p->worldRotation() * local;
    return local;
}

// The right-hand factor acts first, so a point is scaled, then rotated, then passed to the parent.
// A rotated child under an unevenly scaled parent gives shear here, which worldRotation() and
// lossyScale() leave out.
Mat3 Transform::worldLinear() const {
    Mat3 local = Mat3::rotation(localEulerAngles) * Mat3::scale(localScale);
    if (Transform* p = parent()) return p->worldLinear() * local;
    return local;
}

// position() calls the parent's transformPoint(), so the two recurse up to the root. The result is
// computed afresh on each call and costs more the deeper the object sits.
Vec3 Transform::transformPoint(Vec3 local) const {
    return worldLinear() * local + position();
}

Vec3 Transform::position() const {
    if (Transform* p = parent()) return p->transformPoint(localPosition);
    return localPosition;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    // Rotation and scale only: invert as R^T then 1/s, which is exact without shear.
    const Vec3 d = world - position();
    const Mat3 rot = worldRotation();
    const Vec3 s = lossyScale();
    Vec3 v = rot.transposed() * d;
    // An axis with zero scale has no inverse, so it yields 0 instead of a division by zero. With
    // scale 2, a rotated-back offset of 6 becomes local 3.
    return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}

void Transform::setPosition(Vec3 world) {
    if (Transform* p = parent())
        localPosition = p->inverseTransformPoint(world);
    else
        localPosition = world;
}

// A root returns its stored angles untouched, while a child's come out of a matrix and may be a
// different triple for the same rotation.
Vec3 Transform::eulerAngles() const {
    if (!parent()) return localEulerAngles;
    return worldRotation().toEuler();
}

void Transform::setEulerAngles(Vec3 world) {
    // The transpose of a pure rotation is its inverse, so this solves parent * local = world for
    // local. worldLinear() would not do here, because it carries scale.
    if (Transform* p = parent())
        localEulerAngles = (p->worldRotation().transposed() * Mat3::rotation(world)).toEuler();
    else
        localEulerAngles = world;
}

// Multiplies axis by axis and ignores rotation: a parent at 2 and a child at 3 give 6 on that
// axis.
Vec3 Transform::lossyScale() const {
    if (Transform* p = parent()) {
        const Vec3 ps = p->lossyScale();
        return {ps.x * localScale.x, ps.y * localScale.y, ps.z * localScale.z};
    }
    return localScale;
}

// --- SceneObject -------------------------------------------------------------------------

SceneObject::SceneObject(std::string name, World& world)
    : SceneObject(SharedName(std::move(name)), world) {}


// Once the object is removed, the empty pointer returned counts as expired, so a Ref made from it
// now starts out null and no new token is allocated.
std::weak_ptr<const char> SceneObject::lifeToken() const {
    if (removed_) return {};
    return life_.watch();
}

// --- ObjectList --------------------------------------------------------------------------

void ObjectList::release() {
    // From the last: see SceneObject's members.
    for (std::uint32_t i = size_; i > 0; --i) data_[i - 1].~value_type();
    // The pool is given the same byte count that grow() asked for, so this must use capacity_, not
    // size_.
    pool::release(data_, std::size_t{capacity_} * sizeof(value_type));
}

// The new storage is raw memory, so each pointer is move-constructed into it and the old one
// destroyed. The capacity must be at least size_; iterators and element references are invalid
// afterwards.
void ObjectList::grow(std::size_t capacity) {
    auto* fresh = static_cast<value_type*>(pool::allocate(capacity * sizeof(value_type)));
    for (std::uint32_t i = 0; i < size_; ++i) {
        new (fresh + i) value_type(std::move(data_[i]));
        data_[i].~value_type();
    }
    if (data_) pool::release(data_, std::size_t{capacity_} * sizeof(value_type));
    data_ = fresh;
    capacity_ = static_cast<std::uint32_t>(capacity);
}

ObjectList::iterator ObjectList::erase(const_iterator at) {
    const std::size_t i = static_cast<std::size_t>(at - data_);
    // Shifting down move-assigns over slot i, which deletes any object it still held. The last
    // slot is then left over and destroyed, and the capacity stays.
    std::move(data_ + i + 1, data_ + size_, data_ + i);
    data_[--size_].~value_type();
    return data_ + i;
}

ObjectList::iterator ObjectList::insert(const_iterator at, value_type o) {
    // The index is taken first because push_back() may move the storage and leave `at` dangling.
    // Inserting X at 1 in A B C appends it, then rotates to A X B C.
    const std::size_t i = static_cast<std::size_t>(at - data_);
    push_back(std::move(o));
    std::rotate(data_ + i, data_ + size_ - 1, data_ + size_);
    return data_ + i;
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->activationChanged(*this);
}

// Visits the whole subtree, inactive branches included. A child whose own flag is true still
// becomes inactive under an inactive parent. Only flags change here.
void SceneObject::refreshActive(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (auto& ch : children_) ch->refreshActive(activeInHierarchy_);
}

bool SceneObject::isChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

void SceneObject::moveTo(SceneObject* newParent, bool keepWorldPosition) {
    if (newParent == parent_) {
        setAsLastSibling();
        return;
    }
    // Must come before the detach: a cycle would cut the subtree off from the roots, and every
    // walk up parent_ would never end. isChildOf() does not count the object itself, hence the
    // separate test.
    if (newParent == this || (newParent && newParent->isChildOf(*this))) {
        Log::error("setParent: ", name(), " cannot become a child of its own descendant");
        return;
    }
    // The world pose is only worked out when it is kept: generators reparent thousands of
    // fresh objects with local poses they set themselves.
    Vec3 worldPos{}, worldScale{};
    Mat3 worldRot{};
    if (keepWorldPosition) {
        worldPos = transform_.position();
        worldRot = transform_.worldRotation();
        worldScale = transform_.lossyScale();
    }
    // Read before the move, since parentChanged() needs the state the object had under its old
    // parent.
    const bool wasActive = activeInHierarchy_;

    // From here until the push_back below, `self` is what owns the object and its subtree.
    std::unique_ptr<SceneObject> self = world_->detach(*this);
    parent_ = newParent;
    if (newParent)
        newParent->children_.push_back(std::move(self));
    else
        world_->roots_.push_back(std::move(self));
    // Keeps the rule that everything above a flagged object is flagged too, so destroying a new
    // ancestor still notices the callbacks below it.
    if (callsBack_ && newParent) newParent->markCallsBack();

    if (keepWorldPosition) {
        // parent_ already points to the new parent, so this converts the saved world position into
        // that parent's space.
        transform_.setPosition(worldPos);
        if (newParent) {
            transform_.localEulerAngles =
                (newParent->transform_.worldRotation().transposed() * worldRot).toEuler();
            // World scale 6 under a parent at 2 gives local 3. Where the parent's scale is 0 no
            // local value can restore it, so the world scale is stored as it is.
            const Vec3 ps = newParent->transform_.lossyScale();
            transform_.localScale = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                                     ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                                     ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
        } else {
            transform_.localEulerAngles = worldRot.toEuler();
            transform_.localScale = worldScale;
        }
    }
    world_->parentChanged(*this, wasActive);
}

static ObjectList& siblingsOf(SceneObject& o, World& w, SceneObject* parent) {
    (void)o;
    if (parent) return const_cast<ObjectList&>(parent->children());
    return const_cast<ObjectList&>(w.roots());
}

int SceneObject::siblingIndex() const {
    auto& list = siblingsOf(const_cast<SceneObject&>(*this), *world_, parent_);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

// The index is the place in the finished list. Moving A to 2 in A B C D first leaves B C D, then
// gives B C A D.
void SceneObject::setSiblingIndex(int index) {
    auto& list = siblingsOf(*this, *world_, parent_);
    // Already last: what setParent to the current parent asks, once per copy a generator places.
    if ((index < 0 || index >= static_cast<int>(list.size()) - 1) && !list.empty() &&
        list.back().get() == this)
        return;
    const int from = siblingIndex();
    if (from < 0) return;
    const int last = static_cast<int>(list.size()) - 1;
    const int to = (index < 0 || index > last) ? last : index;
    if (to == from) return;
    // Taken out before the erase, which would otherwise delete the object along with its slot.
    auto self = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(self));
}

namespace {
// Splits "Name[k]" into the name and k (0 when there is no index).
bool parseSegment(std::string_view seg, std::string_view& name, size_t& index) {
    index = 0;
    name = seg;
    if (!seg.empty() && seg.back() == ']') {
        const size_t open = seg.rfind('[');
        if (open == std::string_view::npos) return true;
        size_t k = 0;
        // Drops both brackets: in "Wall[12]" the bracket is at 4 and the size is 8, so two
        // characters from 5 remain.
        auto digits = seg.substr(open + 1, seg.size() - open - 2);
        auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
        // Text that is not wholly a number, or a number too large, is no error: the whole segment
        // stays the name, with index 0.
        if (ec != std::errc() || p != digits.data() + digits.size() || digits.empty()) return true;
        name = seg.substr(0, open);
        index = k;
    }
    return true;
}
}  // namespace

// Goes down one list per segment and never backtracks, so the first match decides where the next
// segment is looked up. An empty path gives nullptr, and "A/" finds the same object as "A".
SceneObject* findInList(const ObjectList& list, std::string_view path) {
    const ObjectList* current = &list;
    SceneObject* found = nullptr;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        std::string_view name;
        size_t index;
        parseSegment(seg, name, index);
        found = nullptr;
        size_t seen = 0;
        for (const auto& o : *current) {
            if (o->name() == name) {
                if (seen == index) {
                    found = o.get();
                    break;
                }
                ++seen;
            }
        }
        // A name that itself ends in "[k]" is still found by its plain text.
        if (!found && name != seg) {
            for (const auto& o : *current)
                if (o->name() == seg) {
                    found = o.get();
                    break;
                }
        }
        if (!found) return nullptr;
        current = &found->children();
    }
    return found;
}

SceneObject* SceneObject::find(std::string_view path) const {
    return findInList(children_, path);
}

// The scan cannot stop at this object, as a later sibling of the same name also calls for an
// index. Two children named Wall become "Wall[0]" and "Wall[1]"; a single one stays "Wall".
std::string SceneObject::segment() const {
    const auto& siblings = parent_ ? parent_->children_ : world_->roots();
    size_t index = 0, same = 0;
    for (const auto& s : siblings) {
        if (s->name() != name()) continue;
        if (s.get() == this) index = same;
        ++same;
    }
    std::string seg = name();
    if (same > 1) seg += "[" + std::to_string(index) + "]";
    return seg;
}

std::string SceneObject::path() const {
    return parent_ ? parent_->path() + "/" + segment() : segment();
}

std::optional<std::string> SceneObject::pathFrom(const SceneObject& ancestor) const {
    std::string out;
    for (const SceneObject* o = this; o; o = o->parent_) {
        // Tested before anything is added, so the ancestor's own name stays out of the path and
        // the ancestor itself gives "". Running past the root means it was never above this
        // object.
        if (o == &ancestor) return out;
        out = out.empty() ? o->segment() : o->segment() + "/" + out;
    }
    return std::nullopt;
}

void logChildRefOutside(const SceneObject& owner, const SceneObject& target) {
    Log::error("child reference: \"", target.path(), "\" is not under \"", owner.path(),
               "\"; the reference stays empty");
}

}  // namespace engine
