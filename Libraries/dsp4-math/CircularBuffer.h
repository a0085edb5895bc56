#pragma once

#include <algorithm>
#include <cstddef>

#include "dsp4-math/ZeroedArray.h"

// Sample storage of a delay line: a zero-initialised ring of samples. The index arithmetic belongs
// to the reader and writer; this only holds the samples. Created with std::make_shared and shared
// by the delay that made it and any reader handed the same pointer; the last owner frees it.
template <typename T> class CircularBuffer {
public:
    explicit CircularBuffer(std::size_t size) : samples_(size) {}

    std::size_t size() const { return samples_.size(); }
    T& operator[](std::size_t i) { return samples_[i]; }
    const T& operator[](std::size_t i) const { return samples_[i]; }
    T* data() { return samples_.data(); }
    const T* data() const { return samples_.data(); }

    void clear() { std::fill(samples_.begin(), samples_.end(), T(0)); }

private:
    ZeroedArray<T> samples_;
};
