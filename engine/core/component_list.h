// An object's components in order, with room for the first one inside the object itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <utility>

#include "engine/core/block_pool.h"
#include "engine/core/component.h"

namespace engine {

// Most objects carry a single component (a wall, a trail piece), so the list keeps one in
// place and only a second moves them all to a block of their own: a copy of such an object
// needs no list storage, and every walk over its components reads one cache line fewer. Reads
// like a vector of unique_ptr: indices stay valid while components are added.
class ComponentList {
  public:
    using value_type = std::unique_ptr<Component>;

    ComponentList() = default;
    ComponentList(const ComponentList&) = delete;
    ComponentList& operator=(const ComponentList&) = delete;
    ~ComponentList() {
        clear();
        if (capacity_ != 1) pool::release(data(), capacity_ * sizeof(value_type));
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    value_type* begin() { return data(); }
    value_type* end() { return data() + size_; }
    const value_type* begin() const { return data(); }
    const value_type* end() const { return data() + size_; }
    value_type& operator[](std::size_t i) { return data()[i]; }
    const value_type& operator[](std::size_t i) const { return data()[i]; }
    std::reverse_iterator<const value_type*> rbegin() const {
        return std::reverse_iterator<const value_type*>(end());
    }
    std::reverse_iterator<const value_type*> rend() const {
        return std::reverse_iterator<const value_type*>(begin());
    }
    const value_type& back() const { return data()[size_ - 1]; }

    void reserve(std::size_t n) {
        if (n > capacity_) moveTo(n);
    }
    void push_back(value_type c) {
        if (size_ == capacity_) moveTo(std::size_t{capacity_} * 2);
        new (data() + size_) value_type(std::move(c));
        ++size_;
    }
    // Removes (and deletes) the components matching `pred`, keeping the others' order.
    template <class Pred>
    void eraseIf(Pred pred) {
        value_type* d = data();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < size_; ++i) {
            if (pred(d[i])) continue;
            if (kept != i) d[kept] = std::move(d[i]);
            ++kept;
        }
        while (size_ > kept) d[--size_].~value_type();
    }

  private:
    // The slot holds the one component while the capacity is 1, else the block's address.
    value_type* data() {
        if (capacity_ == 1) return std::launder(reinterpret_cast<value_type*>(slot_));
        return *std::launder(reinterpret_cast<value_type**>(slot_));
    }
    const value_type* data() const { return const_cast<ComponentList*>(this)->data(); }
    void clear() {
        // From the last, like the children (see SceneObject's members).
        value_type* d = data();
        for (std::size_t i = size_; i > 0; --i) d[i - 1].~value_type();
        size_ = 0;
    }
    void moveTo(std::size_t capacity) {
        auto* fresh = static_cast<value_type*>(pool::allocate(capacity * sizeof(value_type)));
        value_type* d = data();
        for (std::size_t i = 0; i < size_; ++i) {
            new (fresh + i) value_type(std::move(d[i]));
            d[i].~value_type();
        }
        if (capacity_ != 1) pool::release(d, capacity_ * sizeof(value_type));
        new (slot_) value_type*(fresh);
        capacity_ = static_cast<std::uint32_t>(capacity);
    }

    alignas(value_type) unsigned char slot_[sizeof(value_type)];
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = 1;
};

}  // namespace engine
