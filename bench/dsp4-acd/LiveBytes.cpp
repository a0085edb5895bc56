/*
 * Keeps a running byte total by replacing the global allocation operators. The array and sized
 * forms all forward to the plain new and delete, which alone touch the total.
 */
#include "LiveBytes.h"

#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "dsp4-math/ZeroedArray.h"

namespace {
// Signed, since freeing a block allocated while counting was off takes it below zero.
std::atomic<long long> gNewBytes{0};
// A count rather than a flag: with two Counting objects alive, destroying one leaves counting on.
std::atomic<int> gCounting{0};
} // namespace

live_bytes::Counting::Counting() {
    gCounting.fetch_add(1);
}

live_bytes::Counting::~Counting() {
    gCounting.fetch_sub(1);
}

long long live_bytes::held() {
    return gNewBytes.load(std::memory_order_relaxed) + zeroed_memory::bytesHeld();
}

// The replacements pair malloc with free themselves; the compiler sees only the operator names.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    // malloc(0) may return null, which would be thrown as bad_alloc below.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    if (gCounting.load(std::memory_order_relaxed) > 0) {
        gNewBytes.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    }
    return p;
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    if (p != nullptr && gCounting.load(std::memory_order_relaxed) > 0) {
        // The size must be read before free, while the block is still valid.
        gNewBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    }
    std::free(p);
}
void operator delete[](void* p) noexcept {
    operator delete(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    operator delete(p);
}
#pragma GCC diagnostic pop
