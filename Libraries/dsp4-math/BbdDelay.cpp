#include "dsp4-math/BbdDelay.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>

#include "dsp4-math/BbdDelayEngines.h"
#include "dsp4-math/TargetClones.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr float kNoiseCutoffHz = 16000.0f;

// One direct-form II step of the section of a lane (anti-aliasing sections 0 and 1, reconstruction
// sections 0 and 1), rounded as BiQuad::processSample rounds it.
inline float sectionStep(int lane, float x, float* w1, float* w2) {
    const float(&c)[5] = BbdDelay::kSections[lane & 1];
    const float w = x - c[0] * w1[lane] - c[1] * w2[lane];
    const float y = c[2] * w2[lane] + c[3] * w1[lane] + c[4] * w;
    w2[lane] = w1[lane];
    w1[lane] = w;
    return y;
}

int validBucketCount(int stages) {
    if (stages < 2) {
        VLX_LOG_WARN("invalid stage count %d, using 2", stages);
        return 1;
    }
    return stages / 2;
}

} // namespace

BbdDelay::BbdDelay(int stages, float clockHz, int blockSize, float sampleRate, float p1, float p2, float p3,
                   float noiseLevelDb)
    : buckets_(static_cast<std::size_t>(validBucketCount(stages)), 0.0f),
      mask_(static_cast<std::uint32_t>(buckets_.size() - 1)), blockSize_(blockSize), sampleRate_(sampleRate),
      subStepRate_(kSubSteps * sampleRate), subStepPeriod_(1.0f / subStepRate_), clockHz_(clockHz),
      clockPeriod_(1.0f / clockHz), p1_(p1), p2_(p2), p3_(p3), noiseLevel_(std::pow(10.0f, noiseLevelDb / 20.0f)),
      noiseAmount_(noiseLevel_), noise_(-1.0f, 1.0f), noiseFilter_(kNoiseCutoffHz, sampleRate),
      outputFilter_(clockHz / 4.0f, sampleRate) {}

float BbdDelay::process(float x) {
    const float in = x * kFilterInputGain;
    // The passes need the buckets of one sample's ticks to be distinct from those it reads: a
    // ring of more buckets than sub-steps, a power of two.
    const bool ring = (mask_ & (mask_ + 1u)) == 0u && mask_ + 1u > static_cast<std::uint32_t>(kSubSteps);
    const float y = ring ? processSkewed(in) : processInOrder(in);
    const float n = noiseFilter_.process(noise_.next());
    return y + clockNoiseFactor_ * noiseAmount_ * n;
}

// The sub-steps one after another: each filters the input, moves a bucket when the clock ticks and
// filters the bucket output.
float BbdDelay::processInOrder(float in) {
    float y = 0.0f;
    for (int k = 0; k < kSubSteps; ++k) {
        const float v = sectionStep(1, sectionStep(0, in, w1_, w2_), w1_, w2_);
        const float d = clockPhase_ - clockPeriod_;
        if (d > 0.0f) {
            // A bucket transfer: the input interpolated back to the exact clock instant goes in,
            // the oldest bucket comes out.
            buckets_[writeCounter_ & mask_] = v + d * subStepRate_ * (previousInput_ - v);
            ++writeCounter_;
            bucketOutput_ = buckets_[(writeCounter_ - 1u - mask_) & mask_];
            clockPhase_ = d;
        }
        previousInput_ = v;
        clockPhase_ += subStepPeriod_;
        y = sectionStep(3, sectionStep(2, bucketOutput_ * kFilterInputGain, w1_, w2_), w1_, w2_);
    }
    return y;
}

// One sample's clock over its sub-steps: the sub-step and the phase past the clock period of each
// tick.
struct BbdDelay::SubStepTicks {
    int at[kSubSteps];
    float phasePast[kSubSteps];
    int count;

    // With a ring of more buckets than sub-steps, a bucket read in this sample was last written
    // before it, so the ticks and the bucket outputs come before the sections. post: the bucket
    // output into the reconstruction filter at each sub-step (its input gain applied), then two
    // zeros for the steps that finish the second sections. It is the caller's array, not a member:
    // indexed by constants alone, its values stay in registers, which an object also holding the
    // ticks' arrays (indexed by the count) would not allow.
    DSP4_ALWAYS_INLINE SubStepTicks(BbdDelay& line, float (&post)[kSubSteps + 2]) {
        std::uint32_t counter = line.writeCounter_;
        float phase = line.clockPhase_;
        float bucket = line.bucketOutput_;
        const float period = line.clockPeriod_;
        const float subStep = line.subStepPeriod_;
        const std::uint32_t mask = line.mask_;
        const float* buckets = line.buckets_.data();
        int ticks = 0;
        for (int k = 0; k < kSubSteps; ++k) {
            const float d = phase - period;
            if (d > 0.0f) {
                at[ticks] = k;
                phasePast[ticks] = d;
                ++ticks;
                ++counter;
                bucket = buckets[(counter - 1u - mask) & mask];
                phase = d;
            }
            phase += subStep;
            post[k] = bucket * kFilterInputGain;
        }
        post[kSubSteps] = 0.0f;
        post[kSubSteps + 1] = 0.0f;
        count = ticks;
        line.clockPhase_ = phase;
        line.bucketOutput_ = bucket;
    }

    // The ticks write the anti-aliased input (lane 1 of the sub-steps' outputs) into the buckets,
    // interpolated back to each tick's instant.
    DSP4_ALWAYS_INLINE void write(BbdDelay& line, const float (&outputs)[kSubSteps][kLanes]) const {
        float* slots = line.buckets_.data();
        for (int t = 0; t < count; ++t) {
            const int k = at[t];
            const float v = outputs[k][1];
            const float previous = k > 0 ? outputs[k - 1][1] : line.previousInput_;
            slots[line.writeCounter_ & line.mask_] = v + phasePast[t] * line.subStepRate_ * (previous - v);
            ++line.writeCounter_;
        }
        line.previousInput_ = outputs[kSubSteps - 1][1];
    }
};

namespace {

// The four sections over one sample's sub-steps, from the input in (anti-aliasing) and the bucket
// outputs post (reconstruction) into outputs[k], the sections' outputs of sub-step k, with the
// states w1s and w2s. Step t: lane 0 sub-step t of the first anti-aliasing section, lane 1 sub-step
// t - 2 of the second (two behind, so that a step waits on each section's own recursion, not on its
// first section's step just before), lanes 2 and 3 the same for the reconstruction sections. Steps
// 0 and 1, kSubSteps and kSubSteps + 1 leave the lanes with no sub-step as they were.
DSP4_ALWAYS_INLINE inline void filterSubSteps(float in, const float* post, float* w1s, float* w2s,
                                              float (&outputs)[BbdDelay::kSubSteps][4]) {
    constexpr int kSubSteps = BbdDelay::kSubSteps;
    const bbddelay::SectionLanes coefficients = bbddelay::sectionLanes({0, 1, 0, 1});
    const __m128 input = _mm_set1_ps(in);
    __m128 w1 = _mm_loadu_ps(w1s);
    __m128 w2 = _mm_loadu_ps(w2s);
    __m128 yBefore = _mm_setzero_ps();
    __m128 yTwoBefore = _mm_setzero_ps();
    // [in, lane 0 two steps back, post[t], lane 2 two steps back] through the sections.
    const auto step = [&](int t) DSP4_ALWAYS_INLINE {
        const __m128 fresh = _mm_unpacklo_ps(input, _mm_load_ss(&post[t]));
        const __m128 x = _mm_unpacklo_ps(fresh, _mm_shuffle_ps(yTwoBefore, yTwoBefore, _MM_SHUFFLE(0, 0, 2, 0)));
        __m128 y;
        const __m128 w = bbddelay::sectionsStep(coefficients, x, w1, w2, y);
        yTwoBefore = yBefore;
        yBefore = y;
        return w;
    };
    const __m128 firsts = _mm_castsi128_ps(_mm_set_epi32(0, -1, 0, -1));
    for (int t = 0; t < 2; ++t) {
        const __m128 w = step(t);
        w2 = bbddelay::select(firsts, w1, w2);
        w1 = bbddelay::select(firsts, w, w1);
    }
    for (int t = 2; t < kSubSteps; ++t) {
        const __m128 w = step(t);
        w2 = w1;
        w1 = w;
        _mm_store_ps(outputs[t - 2], yBefore);
    }
    for (int t = kSubSteps; t < kSubSteps + 2; ++t) {
        const __m128 w = step(t);
        // The first sections keep their states (the operands in this order give the fewest spills).
        w2 = _mm_or_ps(_mm_andnot_ps(firsts, w1), _mm_and_ps(firsts, w2));
        w1 = _mm_or_ps(_mm_andnot_ps(firsts, w), _mm_and_ps(firsts, w1));
        _mm_store_ps(outputs[t - 2], yBefore);
    }
    _mm_storeu_ps(w1s, w1);
    _mm_storeu_ps(w2s, w2);
}

} // namespace

// The same sub-steps in three passes: the clock's ticks and the bucket outputs, the four sections
// side by side in vector lanes, each second section two sub-steps behind its first, then the ticks'
// writes of the filtered input.
DSP4_TARGET_CLONES float BbdDelay::processSkewed(float in) {
    float post[kSubSteps + 2];
    const SubStepTicks ticks(*this, post);
    alignas(16) float outputs[kSubSteps][kLanes];
    filterSubSteps(in, post, w1_, w2_, outputs);
    ticks.write(*this, outputs);
    return outputs[kSubSteps - 1][3];
}

template <bool Saturated>
void BbdDelay::processBlockAs(const float* in, const float* clocksHz, float maxHz, float* out, int count) {
#if DSP4_AVX2_VARIANTS
    if (dsp4HasAvx512()) {
        processBlockAvx512<Saturated>(in, clocksHz, maxHz, out, count);
        return;
    }
    if (dsp4HasAvx2()) {
        processBlockAvx2<Saturated>(in, clocksHz, maxHz, out, count);
        return;
    }
#endif
    processBlockBaseline<Saturated>(in, clocksHz, maxHz, out, count);
}

template <bool Saturated>
__attribute__((flatten)) void BbdDelay::processBlockBaseline(const float* in, const float* clocksHz, float maxHz,
                                                             float* out, int count) {
    auto source = [in](int i) { return in[i]; };
    auto sink = [out](int i, float y) { out[i] = y; };
    processEachAs<Saturated>(clocksHz, maxHz, count, source, sink);
}

#if DSP4_AVX2_VARIANTS
template <bool Saturated>
DSP4_AVX2 __attribute__((flatten)) void BbdDelay::processBlockAvx2(const float* in, const float* clocksHz, float maxHz,
                                                                   float* out, int count) {
    auto source = [in](int i) { return in[i]; };
    auto sink = [out](int i, float y) { out[i] = y; };
    processEachAs<Saturated>(clocksHz, maxHz, count, source, sink);
}

template <bool Saturated>
DSP4_AVX512 __attribute__((flatten)) void BbdDelay::processBlockAvx512(const float* in, const float* clocksHz,
                                                                       float maxHz, float* out, int count) {
    auto source = [in](int i) { return in[i]; };
    auto sink = [out](int i, float y) { out[i] = y; };
    processEachAs<Saturated>(clocksHz, maxHz, count, source, sink);
}
#endif

template void BbdDelay::processBlockAs<true>(const float*, const float*, float, float*, int);
template void BbdDelay::processBlockAs<false>(const float*, const float*, float, float*, int);

void BbdDelay::setClockRate(float hz) {
    hz = hz > kMinClockHz ? hz : kMinClockHz;
    hz = hz < kMaxClockHz ? hz : kMaxClockHz;
    clockHz_ = hz;
    clockPeriod_ = 1.0f / hz;
    clockNoiseFactor_ = 1.0f - hz / kMaxClockHz;
    outputFilter_.setFreqFast(hz / 4.0f);
}

void BbdDelay::setClockRate(float hz, float maxHz) {
    const float top = maxHz < kMaxClockHz ? maxHz : kMaxClockHz;
    hz = hz < maxHz ? hz : maxHz;
    hz = hz > kMinClockHz ? hz : kMinClockHz;
    hz = hz < kMaxClockHz ? hz : kMaxClockHz;
    clockHz_ = hz;
    clockPeriod_ = 1.0f / hz;
    clockNoiseFactor_ = 1.0f - hz / top;
    outputFilter_.setFreqFast(hz / 4.0f);
}

void BbdDelay::setDepth(float x) {
    x = x > 0.0f ? x : 0.0f;
    x = x < 1.0f ? x : 1.0f;
    noiseAmount_ = x * noiseLevel_;
}

void BbdDelay::reset() {
    std::fill(buckets_.begin(), buckets_.end(), 0.0f);
    clockPhase_ = 0.0f;
    bucketOutput_ = 0.0f;
    previousInput_ = 0.0f;
    noiseFilter_.reset();
    outputFilter_.reset();
    std::fill(std::begin(w1_), std::end(w1_), 0.0f);
    std::fill(std::begin(w2_), std::end(w2_), 0.0f);
}
