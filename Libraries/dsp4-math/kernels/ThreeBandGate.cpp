#include "dsp4-math/kernels/ThreeBandGate.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace threebandgate {

namespace {

// Level of one band against the threshold: 0..1, 1 at or above it.
inline float bandLevel(float band, float threshold, float inverseThreshold) {
    return std::min(std::fabs(band), threshold) * inverseThreshold;
}

} // namespace

void runPlain(const Filters& f, const Settings& s, Gains& g, const float* key, const float* input, float* output,
              int count) {
    for (int i = 0; i < count; ++i) {
        const float k = key[i];
        const float keyLow = f.keySplitLow.process(k);
        const float keyBelowHigh = f.keySplitHigh.process(k);
        const float lowLevel = bandLevel(keyLow, s.threshold, s.inverseThreshold);
        const float midLevel = bandLevel(keyBelowHigh - keyLow, s.threshold, s.inverseThreshold);
        const float highLevel = bandLevel(k - keyBelowHigh, s.threshold, s.inverseThreshold);

        const float lf = f.lowFast.process(lowLevel);
        const float ls = f.lowSlow.process(lowLevel);
        const float mf = f.midFast.process(midLevel);
        const float ms = f.midSlow.process(midLevel);
        const float hf = f.highFast.process(highLevel);
        const float hs = f.highSlow.process(highLevel);
        g.low = std::min(1.0f, std::min(s.depthGain + ls, s.ceiling) + lf);
        g.mid = std::min(1.0f, std::min(s.depthGain + ms, s.ceiling) + mf);
        g.high = std::min(1.0f, std::min(s.depthGain + hs, s.ceiling) + hf);

        // Read before writing: output may be the input buffer.
        const float x = input[i];
        const float xLow = f.signalSplitLow.process(x);
        const float xBelowHigh = f.signalSplitHigh.process(x);
        output[i] = s.gateOff ? x : g.low * xLow + g.mid * (xBelowHigh - xLow) + g.high * (x - xBelowHigh);
    }
}

#if defined(__SSE2__)
namespace {

__m128 weights(const OnePoleLpf& a, const OnePoleLpf& b, const OnePoleLpf& c, const OnePoleLpf& d, bool input) {
    const auto weight = [input](const OnePoleLpf& f) { return input ? f.getInputWeight() : f.getFeedbackWeight(); };
    return _mm_setr_ps(weight(a), weight(b), weight(c), weight(d));
}

float lane(__m128 v, int i) {
    alignas(16) float f[4];
    _mm_store_ps(f, v);
    return f[i];
}

// runPlain's arithmetic, lane by lane: the four splitters (key low, key below high, signal low,
// signal below high) in one vector, the three band levels in another, the fast and the slow
// followers of the three bands in two more. std::min(a, b) is (b < a) ? b : a, _mm_min_ps(b, a).
void runLanes(const Filters& f, const Settings& s, Gains& g, const float* key, const float* input, float* output,
              int count) {
    const __m128 splitA = weights(f.keySplitLow, f.keySplitHigh, f.signalSplitLow, f.signalSplitHigh, true);
    const __m128 splitB = weights(f.keySplitLow, f.keySplitHigh, f.signalSplitLow, f.signalSplitHigh, false);
    const __m128 fastA = weights(f.lowFast, f.midFast, f.highFast, f.highFast, true);
    const __m128 fastB = weights(f.lowFast, f.midFast, f.highFast, f.highFast, false);
    const __m128 slowA = weights(f.lowSlow, f.midSlow, f.highSlow, f.highSlow, true);
    const __m128 slowB = weights(f.lowSlow, f.midSlow, f.highSlow, f.highSlow, false);
    __m128 split = _mm_setr_ps(f.keySplitLow.getState(), f.keySplitHigh.getState(), f.signalSplitLow.getState(),
                               f.signalSplitHigh.getState());
    __m128 fast = _mm_setr_ps(f.lowFast.getState(), f.midFast.getState(), f.highFast.getState(), 0.0f);
    __m128 slow = _mm_setr_ps(f.lowSlow.getState(), f.midSlow.getState(), f.highSlow.getState(), 0.0f);
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const __m128 top = _mm_set1_ps(s.threshold);
    const __m128 inverse = _mm_set1_ps(s.inverseThreshold);
    const __m128 depth = _mm_set1_ps(s.depthGain);
    const __m128 most = _mm_set1_ps(s.ceiling);
    const __m128 one = _mm_set1_ps(1.0f);
    __m128 gains = _mm_setr_ps(g.low, g.mid, g.high, 0.0f);
    for (int i = 0; i < count; ++i) {
        const float k = key[i];
        const float x = input[i];
        const __m128 in = _mm_setr_ps(k, k, x, x);
        split = _mm_add_ps(_mm_mul_ps(splitA, in), _mm_mul_ps(splitB, split));
        // [key low, key below high, k, k] less [0, key low, key below high, k]: the three key bands
        // (less 0 leaves a value as it is).
        const __m128 keyUpper = _mm_shuffle_ps(split, in, _MM_SHUFFLE(0, 0, 1, 0));
        const __m128 keyLower = _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(keyUpper), 4));
        const __m128 bands = _mm_sub_ps(keyUpper, keyLower);
        const __m128 levels = _mm_mul_ps(_mm_min_ps(top, _mm_and_ps(bands, magnitude)), inverse);
        fast = _mm_add_ps(_mm_mul_ps(fastA, levels), _mm_mul_ps(fastB, fast));
        slow = _mm_add_ps(_mm_mul_ps(slowA, levels), _mm_mul_ps(slowB, slow));
        gains = _mm_min_ps(_mm_add_ps(_mm_min_ps(most, _mm_add_ps(depth, slow)), fast), one);
        if (s.gateOff) {
            output[i] = x;
            continue;
        }
        // The signal's three bands the same way: [low, below high, x, x] less [0, low, below high, x].
        const __m128 signalUpper = _mm_shuffle_ps(split, in, _MM_SHUFFLE(2, 2, 3, 2));
        const __m128 signalLower = _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(signalUpper), 4));
        alignas(16) float terms[4];
        _mm_store_ps(terms, _mm_mul_ps(gains, _mm_sub_ps(signalUpper, signalLower)));
        output[i] = terms[0] + terms[1] + terms[2];
    }
    f.keySplitLow.setState(lane(split, 0));
    f.keySplitHigh.setState(lane(split, 1));
    f.signalSplitLow.setState(lane(split, 2));
    f.signalSplitHigh.setState(lane(split, 3));
    f.lowFast.setState(lane(fast, 0));
    f.midFast.setState(lane(fast, 1));
    f.highFast.setState(lane(fast, 2));
    f.lowSlow.setState(lane(slow, 0));
    f.midSlow.setState(lane(slow, 1));
    f.highSlow.setState(lane(slow, 2));
    g.low = lane(gains, 0);
    g.mid = lane(gains, 1);
    g.high = lane(gains, 2);
}

} // namespace
#endif

void run(const Filters& filters, const Settings& settings, Gains& gains, const float* key, const float* input,
         float* output, int count) {
#if defined(__SSE2__)
    runLanes(filters, settings, gains, key, input, output, count);
#else
    runPlain(filters, settings, gains, key, input, output, count);
#endif
}

} // namespace threebandgate
