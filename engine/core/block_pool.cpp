// Small-block storage: the chunks behind the per-thread free lists, which are never given back.
#include "engine/core/block_pool.h"

#include <mutex>
#include <vector>

namespace engine::pool {

#ifdef MINDORA_POOL_BYPASS

bool enabled() {
    return false;
}
std::size_t freeBlocks(std::size_t) {
    return 0;
}

#else

namespace detail {

namespace {
constexpr std::size_t kChunkBytes = 64 * 1024;
}  // namespace

thread_local constinit ThreadLists lists{};

// Carves a fresh block from the thread's chunk. Every chunk stays reachable from here for the
// life of the program: leak checkers see it as held, and a block freed late (a static's
// destructor) still lands in live memory.
void* carve(std::size_t size) {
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

}  // namespace detail

bool enabled() {
    return true;
}

std::size_t freeBlocks(std::size_t bytes) {
    if (bytes > kMaxBlock) return 0;
    std::size_t n = 0;
    for (detail::FreeBlock* b = detail::lists.free[detail::classOf(bytes)]; b; b = b->next) ++n;
    return n;
}

#endif

}  // namespace engine::pool
