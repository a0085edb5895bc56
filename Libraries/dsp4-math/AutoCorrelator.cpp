#include "dsp4-math/AutoCorrelator.h"

#include <cmath>
#include <cstddef>

#include "dsp4-math/TargetClones.h"
#include "dsp4-utility/SourcePath.h"
#include "dsp4-utility/VelmarLogger.h"

#if DSP4_AVX2_VARIANTS
#include <immintrin.h>
#endif

namespace {

// A stride below 1 is logged and taken as 1: the ring counts its products as the window over the
// stride, so a stride of 0 would divide by 0, and a negative one would step its indices forwards
// past the ring's end on every push.
int checkedStride(int stride) {
    if (stride < 1) {
        VLX_LOG_ERROR_AT(VLX_SOURCE_PATH, "calculationStride < 1");
        return 1;
    }
    return stride;
}

// sum + ring[newer]·ring[older] + ring[newer - S]·ring[older - S] + ... over count products, each
// added in turn. Sixteen products a pass (then four, then one): the additions stay one after
// another, only the loop's own steps are shared, and both reads are indexed from one position (the
// older sample sits a fixed distance from the newer one within a stretch). S is the stride (the
// detector's 4 is known here, so that its offsets are constants).
template <int S>
float addProducts(float sum, const float* ring, std::int32_t newer, std::int32_t older, std::int32_t count) {
    const std::ptrdiff_t apart = static_cast<std::ptrdiff_t>(older) - newer;
    std::ptrdiff_t i = newer;
    std::int32_t k = 0;
    for (; k + 16 <= count; k += 16) {
        for (int j = 0; j < 16; ++j) {
            sum += ring[i - j * S] * ring[i + apart - j * S];
        }
        i -= 16 * S;
    }
    for (; k + 4 <= count; k += 4) {
        for (int j = 0; j < 4; ++j) {
            sum += ring[i - j * S] * ring[i + apart - j * S];
        }
        i -= 4 * S;
    }
    for (; k < count; ++k) {
        sum += ring[i] * ring[i + apart];
        i -= S;
    }
    return sum;
}

#if DSP4_AVX2_VARIANTS
// The same sum for stride 4 on AVX2: sixteen pairs a pass (then eight) gathered into vectors and multiplied
// there (each product the one the scalar form gives), the products then added to the sum one after
// another in their order, so both builds give the same bits.
DSP4_AVX2 float addProductsAvx2(float sum, const float* ring, std::int32_t newer, std::int32_t older,
                                std::int32_t count) {
    const __m256i back = _mm256_setr_epi32(0, -4, -8, -12, -16, -20, -24, -28);
    alignas(32) float products[16];
    std::int32_t k = 0;
    for (; k + 16 <= count; k += 16) {
        const __m256 n0 = _mm256_i32gather_ps(ring + newer, back, 4);
        const __m256 o0 = _mm256_i32gather_ps(ring + older, back, 4);
        const __m256 n1 = _mm256_i32gather_ps(ring + newer - 32, back, 4);
        const __m256 o1 = _mm256_i32gather_ps(ring + older - 32, back, 4);
        _mm256_store_ps(products, _mm256_mul_ps(n0, o0));
        _mm256_store_ps(products + 8, _mm256_mul_ps(n1, o1));
        // Held in memory, so that each addition reads its product there (one instruction) rather
        // than the compiler taking every lane out of its vector first.
        asm("" : "+m"(products));
        for (int j = 0; j < 16; ++j) {
            sum += products[j];
        }
        newer -= 64;
        older -= 64;
    }
    if (k + 8 <= count) {
        _mm256_store_ps(products, _mm256_mul_ps(_mm256_i32gather_ps(ring + newer, back, 4),
                                                _mm256_i32gather_ps(ring + older, back, 4)));
        asm("" : "+m"(products));
        for (int j = 0; j < 8; ++j) {
            sum += products[j];
        }
        newer -= 32;
        older -= 32;
        k += 8;
    }
    return addProducts<4>(sum, ring, newer, older, count - k);
}
#endif

float addProducts(float sum, const float* ring, std::int32_t newer, std::int32_t older, std::int32_t stride,
                  std::int32_t count) {
    if (stride == 4) {
#if DSP4_AVX2_VARIANTS
        if (dsp4HasAvx2()) {
            return addProductsAvx2(sum, ring, newer, older, count);
        }
#endif
        return addProducts<4>(sum, ring, newer, older, count);
    }
    for (std::int32_t k = 0; k < count; ++k) {
        sum += ring[newer] * ring[older];
        newer -= stride;
        older -= stride;
    }
    return sum;
}

} // namespace

// A window shorter than one sample (0 or negative, which only a bad caller gives) would leave the
// ring empty and its index arithmetic dividing by 0: it is taken as 1.
CorrelationRing::CorrelationRing(int windowLength, int stride)
    : windowLength(windowLength > 1 ? windowLength : 1), length(2 * this->windowLength),
      buffer(static_cast<std::size_t>(length), 0.0f), stride(stride) {}

float CorrelationRing::push(float value, int& lag) {
    lag = writeIndex - readIndex;
    if (lag < 0) {
        lag += length;
    }
    buffer[static_cast<std::size_t>(writeIndex)] = value;
    // The products k = 0, 1, 2, ... while k·stride < windowLength of
    // buffer[(writeIndex - k·stride) mod length] and buffer[(readIndex - k·stride) mod length],
    // added one after another in that order. Both indices step back by the stride and wrap at most
    // once (a window is half the ring), so the sum runs in up to three stretches, each between two
    // wraps: every product and every addition is the detector's own, in the detector's order.
    //
    // One chain of N / stride dependent additions a sample (348 at 44.1 kHz) that no vector form can
    // split: only the products are formed in vectors. It costs the pitch units about 30 % more
    // instructions a block than four partial sums did (the harmony pedal: 606k to 781k), past the
    // 3 % each unit is held to, and the additions keep the detector's order all the same.
    const std::int32_t count = (windowLength + stride - 1) / stride;
    // The first k at which each index has passed below 0.
    const std::int32_t newerWrap = writeIndex / stride + 1;
    const std::int32_t olderWrap = readIndex / stride + 1;
    float sum = 0.0f;
    std::int32_t k = 0;
    while (k < count) {
        std::int32_t end = count;
        if (newerWrap > k && newerWrap < end) {
            end = newerWrap;
        }
        if (olderWrap > k && olderWrap < end) {
            end = olderWrap;
        }
        const std::int32_t back = k * stride;
        const std::int32_t newer = writeIndex - back + (k >= newerWrap ? length : 0);
        const std::int32_t older = readIndex - back + (k >= olderWrap ? length : 0);
        sum = addProducts(sum, buffer.data(), newer, older, stride, end - k);
        k = end;
    }
    if (++writeIndex > length - 1) {
        writeIndex = 0;
    }
    if (lag >= windowLength - 1) {
        readIndex = writeIndex;
    }
    return sum;
}

PeakPicker::PeakPicker(int initialLag, float ratio) : candidateLag(initialLag), peakLag(initialLag), ratio(ratio) {}

void PeakPicker::update(float value, int lag) {
    if (lag == 0) {
        lagZeroValue = value;
        threshold = value * ratio;
        waiting = true;
        candidatePrevious = candidatePeak = candidateNext = 0.0f;
        candidateJustSet = false;
        peakCount = 0;
    }
    if (waiting) {
        if (value < threshold) {
            waiting = false;
        }
        return;
    }
    if (value > threshold && value > candidatePeak) {
        candidatePrevious = candidatePeak;
        candidatePeak = value;
        candidateLag = lag;
        candidateJustSet = true;
    } else if (candidateJustSet) {
        candidateNext = value;
        candidateJustSet = false;
    }
    if (value <= threshold && candidatePeak != 0.0f) {
        peakLag = candidateLag;
        peakPrevious = candidatePrevious;
        peakValue = candidatePeak;
        peakNext = candidateNext;
        ++peakCount;
        candidatePrevious = candidatePeak = candidateNext = 0.0f;
    }
}

float PeakPicker::getInterpolatedLag() const {
    return static_cast<float>(peakLag) +
           (peakNext - peakPrevious) / (2.0f * (2.0f * peakValue - peakNext - peakPrevious));
}

void PeakPicker::reset() {
    waiting = true;
    candidatePrevious = candidatePeak = candidateNext = 0.0f;
    threshold = 0.0f;
    lagZeroValue = 0.0f;
    candidateJustSet = false;
    peakCount = 0;
}

AutoCorrelator::AutoCorrelator(float sampleRate, int windowLength, int power, int calculationStride, float thresholdDb)
    : sampleRate(sampleRate), windowLength(windowLength),
      // A power below 0 gives 2^power below 1, whose integer part 0 would divide the frequency limits
      // by 0 and keep no sample: it counts as power 0 (decimation 1).
      decimation(power > 0 ? static_cast<std::int32_t>(std::exp2(power)) : 1),
      // The upper limit and the quiet line are their formulas worked in double and rounded once (the
      // lower limit is one float division, rounded once as it is): in float,
      // fs / 2.1f lies a float step above fs / 2.1 at 48 kHz (22857.1445 for 22857.1426 Hz), and
      // 10^(dB / 10) from powf a step below its value at -66.32 dB.
      maxFrequency(static_cast<float>(static_cast<double>(sampleRate) / static_cast<double>(decimation) / 2.1)),
      minFrequency(sampleRate / static_cast<float>(decimation) / static_cast<float>(this->windowLength)),
      antiAlias(0.0f, maxFrequency, 0.707f, sampleRate), ring(windowLength, checkedStride(calculationStride)),
      peaks(windowLength - 1, 0.9f),
      productCount(static_cast<float>(windowLength / (calculationStride < 1 ? 1 : calculationStride))),
      energyThreshold(static_cast<float>(std::pow(10.0, static_cast<double>(thresholdDb) / 10.0) *
                                         static_cast<double>(productCount))) {}

void AutoCorrelator::process(float x) {
    // The detector's low-pass sums its taps newest first (y = b0·w + b1·w1 + b2·w2), the order
    // of the detector's own step; the section's plain step sums them oldest first.
    // The two differ in the last bits, and the detector's order holds here.
    const float y = antiAlias.processSampleNewestFirst(x);
    if (decimation != 1) {
        const bool keep = decimationPhase == 0;
        if (++decimationPhase == decimation) {
            decimationPhase = 0;
        }
        if (!keep) {
            return;
        }
    }
    int lag = 0;
    const float sum = ring.push(y, lag);
    if (lag == 0) {
        level = sum;
        if (sum < energyThreshold) {
            ring.restartSweep();
            return;
        }
    }
    peaks.update(sum, lag);
    if (peaks.getPeakCount() > 0) {
        ring.restartSweep();
        period = peaks.getInterpolatedLag();
    }
}

void AutoCorrelator::processBlock(const float* samples, int count) {
    for (int i = 0; i < count; ++i) {
        process(samples[i]);
    }
}

float AutoCorrelator::getFrequency() const {
    return sampleRate / static_cast<float>(decimation) / period;
}

float AutoCorrelator::getNote() const {
    const float f = getFrequency();
    if (!validFrequency(f)) {
        return -1.0f;
    }
    return 12.0f * std::log2(f / kNoteZeroHz);
}

float AutoCorrelator::getPitchClass() {
    const float f = getFrequency();
    if (!validFrequency(f)) {
        pitchClass = -1.0f;
        return -1.0f;
    }
    float b = 12.0f * std::log2(f / kNoteZeroHz);
    while (b >= 12.0f) {
        b -= 12.0f;
    }
    pitchClass = b;
    return b >= 11.5f ? b - 12.0f : b;
}

int AutoCorrelator::getNoteIndex() {
    const float p = getPitchClass();
    if (p == -1.0f) {
        return -1;
    }
    return static_cast<int>(std::round(p + 1.0f)) - 1;
}

float AutoCorrelator::getCents() {
    const float p = getPitchClass();
    if (p == -1.0f) {
        return 0.0f;
    }
    return (p - static_cast<float>(static_cast<int>(std::round(p + 1.0f)) - 1)) * 100.0f;
}

float AutoCorrelator::getLevelDb() const {
    return 10.0f * std::log10(level / productCount);
}

void AutoCorrelator::reset() {
    antiAlias.reset();
    ring.restartSweep();
    peaks.reset();
}
