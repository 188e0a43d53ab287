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
    void set(std::string&& text) {
        if (node_ && node_->holders == 1) {
            node_->text = std::move(text);
            node_->dropClone();
        } else {
            drop();
            node_ = new Node{std::move(text)};
        }
    }
    // Whether this was never given a text.
    bool unset() const { return !node_; }

    // This text followed by "(Clone)", made once and then shared by every holder of this text
    // (the copies of one template, and the template itself).
    SharedName cloned() const {
        if (!node_) return SharedName(std::string("(Clone)"));
        if (!node_->clone) makeClone();
        SharedName out;
        out.node_ = node_->clone;
        ++out.node_->holders;
        return out;
    }

  private:
    struct Node {
        std::string text;
        std::size_t holders = 1;
        Node* clone = nullptr;  // the "(Clone)" text, one holder of it
        ~Node() { dropClone(); }
        void dropClone() noexcept {
            if (clone && --clone->holders == 0) delete clone;
            clone = nullptr;
        }
        static void* operator new(std::size_t bytes) { return pool::allocate(bytes); }
        static void operator delete(void* p, std::size_t bytes) noexcept {
            pool::release(p, bytes);
        }
    };
    // Inline down to the last holder's delete: a board's objects drop thousands of names.
    void drop() noexcept {
        if (node_ && --node_->holders == 0) deleteNode(node_);
        node_ = nullptr;
    }
    [[gnu::noinline]] static void deleteNode(Node* node) noexcept { delete node; }
    [[gnu::noinline]] void makeClone() const { node_->clone = new Node{node_->text + "(Clone)"}; }
    Node* node_ = nullptr;
};

}  // namespace engine
