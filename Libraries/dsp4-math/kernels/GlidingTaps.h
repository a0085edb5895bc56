#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Eight delay taps gliding toward their targets, a sample a call: each delay moves by glide times
// its distance to its target, is held to [0, longest] (0 winning where both bounds are crossed),
// and split into its whole samples and the fraction a linear read between two samples takes. The
// delays must be finite. stepPlain is the readable reference; step gives its bits, the eight taps
// in two four-lane vectors where the machine has them. Inline: the step runs inside the owner's
// per-sample loop.
namespace glidingtaps {

constexpr std::size_t kTaps = 8;
using Delays = std::array<float, kTaps>;
using Wholes = std::array<std::int32_t, kTaps>;

// The step on current in place, its split into whole and fraction; whether any delay moved.
inline bool stepPlain(Delays& current, const Delays& target, float glide, float longest, Wholes& whole,
                      Delays& fraction) {
    bool moved = false;
    for (std::size_t i = 0; i < kTaps; ++i) {
        const float previous = current[i];
        current[i] = previous + (target[i] - previous) * glide;
        moved = moved || current[i] != previous;
        const float limited = current[i] < 0.0f ? 0.0f : (current[i] > longest ? longest : current[i]);
        whole[i] = static_cast<std::int32_t>(limited);
        fraction[i] = limited - static_cast<float>(whole[i]);
    }
    return moved;
}

#if defined(__SSE2__)
inline bool step(Delays& current, const Delays& target, float glide, float longest, Wholes& whole, Delays& fraction) {
    const __m128 share = _mm_set1_ps(glide);
    const __m128 zero = _mm_setzero_ps();
    const __m128 top = _mm_set1_ps(longest);
    int moved = 0;
    for (std::size_t half = 0; half < kTaps; half += 4) {
        const __m128 previous = _mm_loadu_ps(current.data() + half);
        const __m128 aim = _mm_loadu_ps(target.data() + half);
        const __m128 now = _mm_add_ps(previous, _mm_mul_ps(_mm_sub_ps(aim, previous), share));
        moved |= _mm_movemask_ps(_mm_cmpneq_ps(now, previous));
        _mm_storeu_ps(current.data() + half, now);
        const __m128 below = _mm_cmplt_ps(now, zero);
        const __m128 above = _mm_cmpgt_ps(now, top);
        __m128 limited = _mm_or_ps(_mm_and_ps(above, top), _mm_andnot_ps(above, now));
        limited = _mm_andnot_ps(below, limited);
        const __m128i n = _mm_cvttps_epi32(limited);
        _mm_storeu_ps(fraction.data() + half, _mm_sub_ps(limited, _mm_cvtepi32_ps(n)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(whole.data() + half), n);
    }
    return moved != 0;
}
#else
inline bool step(Delays& current, const Delays& target, float glide, float longest, Wholes& whole, Delays& fraction) {
    return stepPlain(current, target, glide, longest, whole, fraction);
}
#endif

} // namespace glidingtaps
