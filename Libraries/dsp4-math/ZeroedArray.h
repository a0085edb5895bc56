#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

// Storage of n zeroes of an arithmetic type for the long sample rings of delays and loopers. A
// ring of many seconds built as a std::vector is written in full at construction (every page of
// it faulted in and cleared, tens of milliseconds for tens of megabytes); this one takes large
// blocks straight from the operating system's zero pages, which become real memory only as the
// ring is first written, a page at a time. Small ones come from calloc. Either way every value
// reads 0 until written.
//
// Allocation and release happen at construction, copy and destruction (control threads); the
// element access is that of a plain array.
namespace zeroed_memory {
// Bytes of zeroes, never null (a zero-byte request gets a block of its own).
void* allocate(std::size_t bytes);
void release(void* block, std::size_t bytes) noexcept;
// The bytes of all blocks allocated and not yet released, process-wide (for the benchmarks: these
// blocks come from neither operator new nor malloc).
long long bytesHeld() noexcept;
} // namespace zeroed_memory

template <typename T> class ZeroedArray {
    static_assert(std::is_arithmetic_v<T>, "all-zero bytes are the value 0 only for arithmetic types");

public:
    explicit ZeroedArray(std::size_t size = 0)
        : size_(size), data_(static_cast<T*>(zeroed_memory::allocate(size * sizeof(T)))) {}
    ZeroedArray(const ZeroedArray& other) : ZeroedArray(other.size_) {
        if (size_ > 0) {
            std::memcpy(data_, other.data_, size_ * sizeof(T));
        }
    }
    ZeroedArray(ZeroedArray&& other) noexcept
        : size_(std::exchange(other.size_, 0)), data_(std::exchange(other.data_, nullptr)) {}
    ZeroedArray& operator=(ZeroedArray other) noexcept {
        std::swap(size_, other.size_);
        std::swap(data_, other.data_);
        return *this;
    }
    ~ZeroedArray() {
        if (data_ != nullptr) {
            zeroed_memory::release(data_, size_ * sizeof(T));
        }
    }

    std::size_t size() const { return size_; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }

private:
    std::size_t size_;
    T* data_;
};
