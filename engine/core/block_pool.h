// Small-block storage for scene objects, components and their lists, kept apart from the heap.
#pragma once

#include <cstddef>
#include <new>

// AddressSanitizer builds take every block from the heap, so the sanitizer sees each free and
// still reports a use after it.
#if defined(__SANITIZE_ADDRESS__)
#define MINDORA_POOL_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MINDORA_POOL_BYPASS 1
#endif
#endif

namespace engine::pool {

// A generated board makes and drops thousands of objects at once, each with its component and
// its lists; the general heap spends more on that churn (bins, coalescing) than the objects'
// own work. Blocks up to kMaxBlock bytes come from per-thread free lists by size (rounded up
// to 16 bytes) and go back there; chunks are never returned to the system, so a slot freed on
// one thread may be handed out by another. Larger requests go to the heap.
inline constexpr std::size_t kMaxBlock = 512;

// False in AddressSanitizer builds, where the pool steps aside.
bool enabled();

// Blocks of the same size handed out by this thread that are free now (for tests).
std::size_t freeBlocks(std::size_t bytes);

namespace detail {
inline constexpr std::size_t kGrain = 16;
inline constexpr std::size_t kClasses = kMaxBlock / kGrain;
struct FreeBlock {
    FreeBlock* next;
};
// Plain data, so the thread-local needs neither a constructor guard nor a destructor. What a
// thread had free when it ends stays in the chunks, unused.
struct ThreadLists {
    FreeBlock* free[kClasses];
    char* cursor;
    char* end;
};
extern thread_local constinit ThreadLists lists;
constexpr std::size_t classOf(std::size_t bytes) {
    return bytes == 0 ? 0 : (bytes - 1) / kGrain;
}
void* carve(std::size_t size);
}  // namespace detail

// The common case inline: the size is most often a constant (sizeof an object), which folds
// the size class away.
inline void* allocate(std::size_t bytes) {
#ifndef MINDORA_POOL_BYPASS
    if (bytes <= kMaxBlock) {
        const std::size_t c = detail::classOf(bytes);
        detail::FreeBlock*& head = detail::lists.free[c];
        if (detail::FreeBlock* b = head) {
            head = b->next;
            return b;
        }
        return detail::carve((c + 1) * detail::kGrain);
    }
#endif
    return ::operator new(bytes);
}

inline void release(void* block, std::size_t bytes) noexcept {
#ifndef MINDORA_POOL_BYPASS
    if (bytes <= kMaxBlock) {
        if (!block) return;
        auto* b = static_cast<detail::FreeBlock*>(block);
        detail::FreeBlock*& head = detail::lists.free[detail::classOf(bytes)];
        b->next = head;
        head = b;
        return;
    }
#endif
    ::operator delete(block, bytes);
}

// A standard allocator over the pool, for the child and component lists.
template <class T>
struct Allocator {
    static_assert(alignof(T) <= 16, "pool blocks are 16-byte aligned");
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept {}  // NOLINT: rebinding is implicit
    T* allocate(std::size_t n) { return static_cast<T*>(pool::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { pool::release(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine::pool
