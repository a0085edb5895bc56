/*
 * Runs both halves of the push-pull curve over a span in place, two samples a vector, and hands
 * back how many samples it finished.
 */
#include "dsp4-math/kernels/PushPullCurves.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pushpullcurves {

// The count is even, and 0 where SSE2 is absent; run passes the remainder to runPlain, so of 5
// samples 4 are done here and the last there.
int runLanes(const HalfConstants& a, const HalfConstants& b, float* span, int samples) {
    int i = 0;
#if defined(__SSE2__)
    const cubic_spline::DoubleLanes phaseA = wide_spline::twoLanes(a.phase);
    const cubic_spline::DoubleLanes phaseB = wide_spline::twoLanes(b.phase);
    const cubic_spline::DoubleLanes outputA = wide_spline::twoLanes(a.output);
    const cubic_spline::DoubleLanes outputB = wide_spline::twoLanes(b.output);
    const __m128 phaseRestA = _mm_set1_ps(a.phaseRest);
    const __m128 outputRestA = _mm_set1_ps(a.outputRest);
    const __m128 phaseRestB = _mm_set1_ps(b.phaseRest);
    const __m128 outputRestB = _mm_set1_ps(b.outputRest);
    for (; i + 2 <= samples; i += 2) {
        // Loads just two floats, so nothing past the pair is read.
        const __m128 drive = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(span + i)));
        const __m128 halfA =
            _mm_add_ps(outputA.floatsTwo(_mm_add_ps(phaseA.floatsTwo(drive), phaseRestA)), outputRestA);
        const __m128 halfB =
            _mm_add_ps(outputB.floatsTwo(_mm_add_ps(phaseB.floatsTwo(drive), phaseRestB)), outputRestB);
        // Both halves were computed from drive before this store overwrites the pair, which is
        // what makes working in place possible.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(span + i), _mm_castps_si128(_mm_sub_ps(halfA, halfB)));
    }
#else
    static_cast<void>(a);
    static_cast<void>(b);
    static_cast<void>(span);
    static_cast<void>(samples);
#endif
    return i;
}

} // namespace pushpullcurves
