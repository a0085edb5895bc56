/*
 * Gates a signal in three bands by the level of a separate key: both are split by one-pole
 * low-passes, and each key band's level against the threshold drives a fast and a slow follower
 * whose sum, on top of the depth floor, is that band's gain. The setters prepare the linear
 * threshold, its inverse and the floor, which process reads on its next call. With SSE2 process
 * runs processLanes, otherwise processPlain; both leave filter states and gains in the same
 * members, so consecutive calls continue one stream.
 */
#include "common/NoiseGateCore.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dsp4-utility/VelmarLogger.h"

namespace {

// The key and the signal are split at the same two corners, so a gain found from one key band acts
// on the matching band of the signal.
constexpr float kSplitLowHz = 300.0f;
constexpr float kSplitHighHz = 1080.0f;
constexpr float kOffThreshold = 1e-6f; // -120 dB
// Keeps the linear threshold above zero so its inverse stays finite: -200 dB gives 1e-10 and an
// inverse of 1e10.
constexpr float kLowestThresholdDb = -200.0f;

// Level of one band against the threshold: 0..1, 1 at or above it.
inline float bandLevel(float band, float threshold, float inverseThreshold) {
    // With a threshold of 0.01 and its inverse of 100, a band at -0.005 gives 0.5, and one at 0.3
    // is held to 0.01 and gives 1.
    return std::min(std::fabs(band), threshold) * inverseThreshold;
}

std::size_t bufferLength(int blockSize) {
    // At least one sample, since a negative size cast to size_t would ask for a huge buffer.
    return static_cast<std::size_t>(std::max(blockSize, 1));
}

} // namespace

NoiseGateCore::NoiseGateCore(float sampleRate) : NoiseGateCore(1, sampleRate) {}

NoiseGateCore::NoiseGateCore(int blockSize, float sampleRate)
    : keySplitLow(kSplitLowHz, sampleRate), keySplitHigh(kSplitHighHz, sampleRate), lowFast(20.0f, sampleRate),
      lowSlow(3.0f, sampleRate), midFast(50.0f, sampleRate), midSlow(10.0f, sampleRate), highFast(100.0f, sampleRate),
      highSlow(30.0f, sampleRate), signalSplitLow(kSplitLowHz, sampleRate), signalSplitHigh(kSplitHighHz, sampleRate),
      inputBuffer(bufferLength(blockSize)), keyBuffer(bufferLength(blockSize)) {}

void NoiseGateCore::setThresholdDB(float thresholdDb) {
    // A NaN would stay in the band followers for good: it is ignored, the threshold kept.
    if (std::isnan(thresholdDb)) {
        return;
    }
    float db = thresholdDb;
    if (db > 0.0f) {
        VLX_LOG_WARN("invalid value- thresh must be under 0dB: %f", static_cast<double>(db));
        db = 0.0f;
    } else if (db < kLowestThresholdDb) {
        VLX_LOG_WARN("invalid value- thresh must be over %fdB: %f", static_cast<double>(kLowestThresholdDb),
                     static_cast<double>(db));
        db = kLowestThresholdDb;
    }
    // At -40 dB this gives 0.01 and an inverse of 100; the inverse is stored so that the sample
    // loops multiply rather than divide, and the two must change together.
    threshold = std::pow(10.0f, db / 20.0f);
    inverseThreshold = 1.0f / threshold;
}

void NoiseGateCore::setDepth(float knob) {
    if (std::isnan(knob)) {
        return;
    }
    const float k = std::clamp(knob, 0.0f, 1.0f);
    // Knob 0 leaves a floor of 0.5, knob 0.5 one of 0.25, and knob 1 one of 0, which lets a band
    // close completely once its followers have decayed.
    depthGain = 0.5f - 0.5f * k;
}

void NoiseGateCore::process(const float* key, const float* input, float* output, int count) {
    if (count <= 0) {
        return;
    }
#if defined(__SSE2__)
    processLanes(key, input, output, count);
#else
    processPlain(key, input, output, count);
#endif
}

void NoiseGateCore::processPlain(const float* key, const float* input, float* output, int count) {
    // With the gate off the loop still runs every filter and updates the gains, but passes the
    // input through unchanged, so the followers are current when it comes back on.
    const bool gateOff = threshold <= kOffThreshold;
    for (int i = 0; i < count; ++i) {
        const float k = key[i];
        const float keyLow = keySplitLow.process(k);
        const float keyBelowHigh = keySplitHigh.process(k);
        const float lowLevel = bandLevel(keyLow, threshold, inverseThreshold);
        // Subtracting neighbouring low-pass outputs yields bands that add back up to the input,
        // apart from rounding, so gains of 1 leave the signal as it was.
        const float midLevel = bandLevel(keyBelowHigh - keyLow, threshold, inverseThreshold);
        const float highLevel = bandLevel(k - keyBelowHigh, threshold, inverseThreshold);

        const float lf = lowFast.process(lowLevel);
        const float ls = lowSlow.process(lowLevel);
        const float mf = midFast.process(midLevel);
        const float ms = midSlow.process(midLevel);
        const float hf = highFast.process(highLevel);
        const float hs = highSlow.process(highLevel);
        // The ceiling limits only the floor plus the slow follower; the fast one is added after
        // it. A floor of 0.25, slow at 0.3 and fast at 0.2 give 0.75 if the ceiling is at least
        // 0.55.
        lowGain = std::min(1.0f, std::min(depthGain + ls, ceiling) + lf);
        midGain = std::min(1.0f, std::min(depthGain + ms, ceiling) + mf);
        highGain = std::min(1.0f, std::min(depthGain + hs, ceiling) + hf);

        // Read before writing: output may be the input buffer.
        const float x = input[i];
        const float xLow = signalSplitLow.process(x);
        const float xBelowHigh = signalSplitHigh.process(x);
        output[i] = gateOff ? x : lowGain * xLow + midGain * (xBelowHigh - xLow) + highGain * (x - xBelowHigh);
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

} // namespace

// The plain loop's arithmetic, lane by lane: the four splitters (key low, key below high, signal
// low, signal below high) in one vector, the three band levels in another, the fast and the slow
// followers of the three bands in two more. std::min(a, b) is (b < a) ? b : a, _mm_min_ps(b, a).
void NoiseGateCore::processLanes(const float* key, const float* input, float* output, int count) {
    const bool gateOff = threshold <= kOffThreshold;
    const __m128 splitA = weights(keySplitLow, keySplitHigh, signalSplitLow, signalSplitHigh, true);
    const __m128 splitB = weights(keySplitLow, keySplitHigh, signalSplitLow, signalSplitHigh, false);
    // There are only three bands, so highFast is repeated to fill lane 3, whose level comes from k
    // less k and whose result is never written back.
    const __m128 fastA = weights(lowFast, midFast, highFast, highFast, true);
    const __m128 fastB = weights(lowFast, midFast, highFast, highFast, false);
    const __m128 slowA = weights(lowSlow, midSlow, highSlow, highSlow, true);
    const __m128 slowB = weights(lowSlow, midSlow, highSlow, highSlow, false);
    __m128 split = _mm_setr_ps(keySplitLow.getState(), keySplitHigh.getState(), signalSplitLow.getState(),
                               signalSplitHigh.getState());
    __m128 fast = _mm_setr_ps(lowFast.getState(), midFast.getState(), highFast.getState(), 0.0f);
    __m128 slow = _mm_setr_ps(lowSlow.getState(), midSlow.getState(), highSlow.getState(), 0.0f);
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const __m128 top = _mm_set1_ps(threshold);
    const __m128 inverse = _mm_set1_ps(inverseThreshold);
    const __m128 depth = _mm_set1_ps(depthGain);
    const __m128 most = _mm_set1_ps(ceiling);
    const __m128 one = _mm_set1_ps(1.0f);
    __m128 gains = _mm_setr_ps(lowGain, midGain, highGain, 0.0f);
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
        if (gateOff) {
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
    // The vectors held the running state during the loop; without these stores the next call would
    // start from the states before this block.
    keySplitLow.setState(lane(split, 0));
    keySplitHigh.setState(lane(split, 1));
    signalSplitLow.setState(lane(split, 2));
    signalSplitHigh.setState(lane(split, 3));
    lowFast.setState(lane(fast, 0));
    midFast.setState(lane(fast, 1));
    highFast.setState(lane(fast, 2));
    lowSlow.setState(lane(slow, 0));
    midSlow.setState(lane(slow, 1));
    highSlow.setState(lane(slow, 2));
    lowGain = lane(gains, 0);
    midGain = lane(gains, 1);
    highGain = lane(gains, 2);
}
#endif

void NoiseGateCore::reset() {
    // Threshold and depth keep their settings, and the band gains need no clearing because the
    // next sample recomputes them before use.
    for (OnePoleLpf* filter : {&keySplitLow, &keySplitHigh, &lowFast, &lowSlow, &midFast, &midSlow, &highFast,
                               &highSlow, &signalSplitLow, &signalSplitHigh}) {
        filter->reset();
    }
}
