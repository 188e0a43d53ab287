// A doubly linked list that hands out its elements in random order, removing each one drawn.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/random.h"

namespace Orvane::Common {

// Owns a chain of heap nodes: Append adds at the tail, and GetRandom unlinks a node at a random
// position and returns its value. Both ends and the count change together, so start and end are
// null exactly when count is 0. A caller that rejects a drawn value appends it again and passes a
// larger exclude, which keeps the rejected tail out of the next draw.
template <class T>
class RandomList {
  public:
    class Node {
      public:
        explicit Node(T data) : Data(std::move(data)) {}
        std::string ToString() const {
            std::ostringstream out;
            out << Data;
            return out.str();
        }

        T Data;
        Node* Previous = nullptr;
        Node* Next = nullptr;
    };

    RandomList() = default;
    explicit RandomList(const std::vector<T>& items) {
        for (const T& item : items) Append(item);
    }
    RandomList(std::initializer_list<T> items) {
        for (const T& item : items) Append(item);
    }
    RandomList(const RandomList& other) {
        for (Node* n = other.start; n; n = n->Next) Append(n->Data);
    }
    // The source must be left empty, or both destructors would free the same nodes.
    RandomList(RandomList&& other) noexcept
        : start(other.start), end(other.end), count(other.count) {
        other.start = other.end = nullptr;
        other.count = 0;
    }
    // The by-value parameter is already a copy or a moved-from temporary; after the swaps it holds
    // the old nodes and frees them on return.
    RandomList& operator=(RandomList other) noexcept {
        std::swap(start, other.start);
        std::swap(end, other.end);
        std::swap(count, other.count);
        return *this;
    }
    ~RandomList() {
        while (start) remove(start);
    }

    void Append(T data) {
        Node* node = new Node(std::move(data));
        if (!end) {
            start = end = node;
        } else {
            node->Previous = end;
            end->Next = node;
            end = node;
        }
        ++count;
    }

    // Draws from the first count - exclude nodes only: callers park already-tried values at the
    // end and raise `exclude`, so each value is tried at most once per pass.
    T GetRandom(uint32_t exclude, bool throwErrorOnEmpty) {
        // Compared as int64_t so that count is not converted to unsigned. On an empty range
        // without the throw, an int list returns 0, which a caller cannot tell from a stored 0.
        if (count <= 0 || int64_t{exclude} >= count) {
            if (throwErrorOnEmpty) throw std::runtime_error("No values available");
            return T{};
        }
        // With count 9 and exclude 2 the index is 0 ... 6, so the two tail nodes cannot come up.
        const int n = engine::Random::range(0, count - static_cast<int>(exclude));
        Node* node = start;
        for (int i = 0; i < n && node; ++i) node = node->Next;
        if (!node) throw std::runtime_error("RandomList is corrupted.");
        // Taken out before remove, which deletes the node.
        T data = std::move(node->Data);
        remove(node);
        return data;
    }

    bool IsEmpty(uint32_t exclude) const { return int64_t{exclude} >= count; }

    std::string ToString() const {
        if (count == 0) return "Empty";
        return "List with " + std::to_string(count) + " items.";
    }

    // The elements from first to last (tests and diagnostics read the order through it).
    std::vector<T> ToVector() const {
        std::vector<T> out;
        for (Node* n = start; n; n = n->Next) out.push_back(n->Data);
        return out;
    }

  private:
    // The node must belong to this list. A sole node takes the first branch, which clears end too,
    // so the tail branch can rely on a previous node.
    void remove(Node* node) {
        if (node == start) {
            start = node->Next;
            if (!start) {
                end = nullptr;
            } else {
                start->Previous = nullptr;
            }
        } else if (node == end) {
            end = node->Previous;
            end->Next = nullptr;
        } else {
            node->Previous->Next = node->Next;
            node->Next->Previous = node->Previous;
        }
        node->Previous = node->Next = nullptr;
        delete node;
        --count;
    }

    Node* start = nullptr;
    Node* end = nullptr;
    int count = 0;
};

}  // namespace Orvane::Common
