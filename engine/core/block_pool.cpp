// Small-block storage: per-thread free lists by size over chunks that are never given back.
#include "engine/core/block_pool.h"

#include <mutex>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define MINDORA_POOL_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MINDORA_POOL_BYPASS 1
#endif
#endif

namespace engine::pool {

#ifdef MINDORA_POOL_BYPASS

bool enabled() {
    return false;
}
void* allocate(std::size_t bytes) {
    return ::operator new(bytes);
}
void release(void* block, std::size_t bytes) noexcept {
    ::operator delete(block, bytes);
}
std::size_t freeBlocks(std::size_t) {
    return 0;
}

#else

namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = kMaxBlock / kGrain;
constexpr std::size_t kChunkBytes = 64 * 1024;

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
thread_local ThreadLists lists;

std::size_t classOf(std::size_t bytes) {
    return bytes == 0 ? 0 : (bytes - 1) / kGrain;
}

// Carves a fresh block. Every chunk stays reachable from here for the life of the program:
// leak checkers see it as held, and a block freed late (a static's destructor) still lands in
// live memory.
[[gnu::noinline]] void* carve(std::size_t size) {
    ThreadLists& l = lists;
    if (static_cast<std::size_t>(l.end - l.cursor) < size) {
        static std::mutex mutex;
        static auto* chunks = new std::vector<void*>();
        // The tail of the old chunk (under kMaxBlock bytes) is left unused.
        char* chunk = static_cast<char*>(::operator new(kChunkBytes));
        {
            std::lock_guard<std::mutex> lock(mutex);
            chunks->push_back(chunk);
        }
        l.cursor = chunk;
        l.end = chunk + kChunkBytes;
    }
    void* out = l.cursor;
    l.cursor += size;
    return out;
}

}  // namespace

bool enabled() {
    return true;
}

void* allocate(std::size_t bytes) {
    if (bytes > kMaxBlock) return ::operator new(bytes);
    const std::size_t c = classOf(bytes);
    FreeBlock*& head = lists.free[c];
    if (FreeBlock* b = head) {
        head = b->next;
        // Freed blocks are cold by the time a board is rebuilt: fetch the next one early.
        __builtin_prefetch(b->next);
        return b;
    }
    return carve((c + 1) * kGrain);
}

void release(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (bytes > kMaxBlock) {
        ::operator delete(block, bytes);
        return;
    }
    FreeBlock*& head = lists.free[classOf(bytes)];
    auto* b = static_cast<FreeBlock*>(block);
    b->next = head;
    head = b;
}

std::size_t freeBlocks(std::size_t bytes) {
    if (bytes > kMaxBlock) return 0;
    std::size_t n = 0;
    for (FreeBlock* b = lists.free[classOf(bytes)]; b; b = b->next) ++n;
    return n;
}

#endif

}  // namespace engine::pool
