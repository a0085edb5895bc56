#include "dsp4-math/ZeroedArray.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#define VARNOCK_ZEROED_PAGES 1
#endif

namespace zeroed_memory {

namespace {

// From here on a block is mapped pages of its own (a heap block freed and taken again would have to
// be cleared in full); below, calloc's heap blocks are cheaper than a mapping.
constexpr std::size_t kMappedFrom = std::size_t{64} << 10;

std::atomic<long long> held{0};

void* counted(void* block, std::size_t bytes) {
    held.fetch_add(static_cast<long long>(bytes), std::memory_order_relaxed);
    return block;
}

} // namespace

void* allocate(std::size_t bytes) {
#ifdef VARNOCK_ZEROED_PAGES
    if (bytes >= kMappedFrom) {
        void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) {
            throw std::bad_alloc();
        }
        return counted(block, bytes);
    }
#endif
    void* block = std::calloc(bytes > 0 ? bytes : 1, 1);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return counted(block, bytes);
}

void release(void* block, std::size_t bytes) noexcept {
    held.fetch_sub(static_cast<long long>(bytes), std::memory_order_relaxed);
#ifdef VARNOCK_ZEROED_PAGES
    if (bytes >= kMappedFrom) {
        munmap(block, bytes);
        return;
    }
#else
    (void)bytes;
#endif
    std::free(block);
}

long long bytesHeld() noexcept {
    return held.load(std::memory_order_relaxed);
}

} // namespace zeroed_memory
