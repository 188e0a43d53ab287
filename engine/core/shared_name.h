// An object's name as text shared by the copies of one template until one of them renames.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "engine/core/block_pool.h"

namespace engine {

// A board of a thousand copies of "Wall(Clone)" holds that text once: copying a name shares
// it, and renaming writes in place when nobody else holds it. The count is not atomic: like
// everything in the scene, names are touched from the main thread only.
class SharedName {
  public:
    SharedName() = default;
    explicit SharedName(std::string text) : node_(new Node{std::move(text)}) {}
    SharedName(const SharedName& o) noexcept : node_(o.node_) {
        if (node_) ++node_->holders;
    }
    SharedName(SharedName&& o) noexcept : node_(std::exchange(o.node_, nullptr)) {}
    SharedName& operator=(SharedName o) noexcept {
        std::swap(node_, o.node_);
        return *this;
    }
    ~SharedName() { drop(); }

    const std::string& str() const {
        static const std::string empty;
        return node_ ? node_->text : empty;
    }
    void set(std::string text) {
        if (node_ && node_->holders == 1) {
            node_->text = std::move(text);
        } else {
            drop();
            node_ = new Node{std::move(text)};
        }
    }
    // Whether this was never given a text.
    bool unset() const { return !node_; }

  private:
    struct Node {
        std::string text;
        std::size_t holders = 1;
        static void* operator new(std::size_t bytes) { return pool::allocate(bytes); }
        static void operator delete(void* p, std::size_t bytes) noexcept {
            pool::release(p, bytes);
        }
    };
    void drop() noexcept {
        if (node_ && --node_->holders == 0) delete node_;
        node_ = nullptr;
    }
    Node* node_ = nullptr;
};

}  // namespace engine
