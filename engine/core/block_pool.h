// Small-block storage for scene objects, components and their lists, kept apart from the heap.
#pragma once

#include <cstddef>
#include <new>

namespace engine::pool {

// A generated board makes and drops thousands of objects at once, each with its component and
// its lists; the general heap spends more on that churn (bins, coalescing) than the objects'
// own work. Blocks up to kMaxBlock bytes come from per-thread free lists by size (rounded up
// to 16 bytes) and go back there; chunks are never returned to the system, so a slot freed on
// one thread may be handed out by another. Larger requests go to the heap.
inline constexpr std::size_t kMaxBlock = 512;

void* allocate(std::size_t bytes);
void release(void* block, std::size_t bytes) noexcept;

// False in AddressSanitizer builds: there every block comes from the heap, so the sanitizer
// sees each free and still reports a use after it.
bool enabled();

// Blocks of the same size handed out by this thread that are free now (for tests).
std::size_t freeBlocks(std::size_t bytes);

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
