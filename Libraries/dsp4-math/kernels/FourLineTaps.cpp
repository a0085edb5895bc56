/*
 * Reads up to sixteen output taps from four delay lines, lane j of each vector holding line j. A
 * caller asks lanesExact whether the vector read may stand in for the lines' own reads, and
 * otherwise uses readPlain. Neither read moves a write index here, so all groups of one call see
 * the lines at the same moment.
 */
#include "dsp4-math/kernels/FourLineTaps.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fourlinetaps {

bool lanesExact(const std::array<FractionalDelay, 4>& lines) {
    constexpr std::size_t kExactLimit = std::size_t{1} << 24;
    for (const FractionalDelay& line : lines) {
        if (!line.isLinear() || line.getBufferSize() >= kExactLimit) {
            return false;
        }
    }
    return true;
}

void readPlain(std::array<FractionalDelay, 4>& lines, const Taps& tapPosition, std::size_t groups, Taps& taps) {
    for (std::size_t k = 0; k < taps.size(); ++k) {
        taps[k] = k < 4 * groups ? lines[k % 4].read(tapPosition[k]) : 0.0f;
    }
}

#if defined(__SSE2__)
// Each lane takes FractionalDelay's linear read (the clamp, the position, the floor, the fraction,
// the wrapped neighbours, the blend) in the same order, so gives its bits.
void read(std::array<FractionalDelay, 4>& lines, const Taps& tapPosition, std::size_t groups, Taps& taps) {
    // Aligned because the aligned loads below require it; the Taps arrays promise only float
    // alignment and so go through unaligned loads and stores.
    alignas(16) float write[4];
    alignas(16) float limit[4];
    alignas(16) std::int32_t size[4];
    const float* samples[4];
    for (std::size_t j = 0; j < 4; ++j) {
        write[j] = static_cast<float>(lines[j].getWriteIndex());
        limit[j] = static_cast<float>(lines[j].getMaxDelay());
        size[j] = static_cast<std::int32_t>(lines[j].getBufferSize());
        samples[j] = lines[j].getBuffer()->data();
    }
    const __m128 w = _mm_load_ps(write);
    const __m128 lim = _mm_load_ps(limit);
    const __m128i n = _mm_load_si128(reinterpret_cast<const __m128i*>(size));
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128i unit = _mm_set1_epi32(1);
    // Brings an index back into [0, n) by a single addition or subtraction of n, so it must lie
    // within one ring length of that range.
    auto wrap = [&n](__m128i index) {
        const __m128i atOrPast = _mm_andnot_si128(_mm_cmpgt_epi32(n, index), n);
        const __m128i below = _mm_and_si128(_mm_cmplt_epi32(index, _mm_setzero_si128()), n);
        return _mm_add_epi32(_mm_sub_epi32(index, atOrPast), below);
    };
    for (std::size_t g = 0; g < 4; ++g) {
        if (g >= groups) {
            _mm_storeu_ps(taps.data() + 4 * g, zero);
            continue;
        }
        const __m128 d = _mm_loadu_ps(tapPosition.data() + 4 * g);
        const __m128 over = _mm_cmpgt_ps(d, lim);
        const __m128 inside = _mm_and_ps(_mm_cmpge_ps(d, zero), d); // a NaN or a negative delay reads 0
        const __m128 delay = _mm_or_ps(_mm_and_ps(over, lim), _mm_andnot_ps(over, inside));
        const __m128 position = _mm_sub_ps(_mm_sub_ps(w, delay), one);
        __m128i whole = _mm_cvttps_epi32(position);
        // Truncation rounds toward zero, so a negative position needs a step down to reach its
        // floor. The comparison mask is -1 as an integer, and adding it takes that step: -3.25
        // truncates to -3, which is greater, and becomes -4 with fraction 0.75. In a ring of 8 the
        // neighbours are then 4 and 5.
        whole = _mm_add_epi32(whole, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(whole), position)));
        const __m128 fraction = _mm_add_ps(_mm_sub_ps(position, _mm_cvtepi32_ps(whole)), zero);
        alignas(16) std::int32_t lower[4];
        alignas(16) std::int32_t upper[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lower), wrap(whole));
        _mm_store_si128(reinterpret_cast<__m128i*>(upper), wrap(_mm_add_epi32(whole, unit)));
        const __m128 a =
            _mm_setr_ps(samples[0][lower[0]], samples[1][lower[1]], samples[2][lower[2]], samples[3][lower[3]]);
        const __m128 b =
            _mm_setr_ps(samples[0][upper[0]], samples[1][upper[1]], samples[2][upper[2]], samples[3][upper[3]]);
        const __m128 blend = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(one, fraction), a), _mm_mul_ps(fraction, b));
        _mm_storeu_ps(taps.data() + 4 * g, blend);
    }
}
#else
void read(std::array<FractionalDelay, 4>& lines, const Taps& tapPosition, std::size_t groups, Taps& taps) {
    readPlain(lines, tapPosition, groups, taps);
}
#endif

} // namespace fourlinetaps
