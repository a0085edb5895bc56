#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The signs of a run of at most 32 samples packed into one word: bit j set where part[j] > 0 (a
// NaN, a zero and a negative zero leave it clear). wordPlain tests one sample at a time (the
// readable reference); word compares four a vector where the machine has SSE2, then finishes the
// rest one by one, with the same bits.
namespace signword {

inline uint32_t wordPlain(const float* part, int length) {
    uint32_t word = 0;
    for (int j = 0; j < length; ++j) {
        word |= static_cast<uint32_t>(part[j] > 0.0f) << j;
    }
    return word;
}

inline uint32_t word(const float* part, int length) {
    uint32_t word = 0;
    int j = 0;
#if defined(__SSE2__)
    const __m128 zero = _mm_setzero_ps();
    for (; j + 4 <= length; j += 4) {
        const int mask = _mm_movemask_ps(_mm_cmpgt_ps(_mm_loadu_ps(part + j), zero));
        word |= static_cast<uint32_t>(mask) << j;
    }
#endif
    for (; j < length; ++j) {
        word |= static_cast<uint32_t>(part[j] > 0.0f) << j;
    }
    return word;
}

} // namespace signword
