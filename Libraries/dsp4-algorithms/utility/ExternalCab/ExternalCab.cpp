/*
 * Mixes the whole block into mono_ before writing any output, so left can then be overwritten by
 * the filter chain and serve as the impedance model's input and output.
 */
#include "utility/ExternalCab/ExternalCab.h"

#include <algorithm>
#include <cstddef>

ExternalCab::ExternalCab(int blockSize, float sampleRate) : IRBase("ExternalCab", blockSize, sampleRate) {}

void ExternalCab::process(float* left, float* right) {
    const int n = blockSize_;
    for (int i = 0; i < n; ++i) {
        mono_[static_cast<std::size_t>(i)] = (left[i] + right[i]) * 0.5f;
    }
    for (int i = 0; i < n; ++i) {
        left[i] = chain(mono_[static_cast<std::size_t>(i)]);
    }
    sic_.process(left, left, left, right);
    std::copy(left, left + n, right);
}
