#pragma once

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "dsp4-math/BiQuad.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/RandomUniform.h"

// Bucket-brigade delay: samples move through stages/2 buckets at the line's own clock rate,
// simulated sixteen sub-steps per audio sample between an anti-aliasing and a reconstruction
// low-pass (two fixed sections each, run at the sub-step rate), with clock-dependent hiss. The
// delay is (stages/2)/clock seconds; a clock change takes effect at the next sub-step without
// clearing the buckets, so the pitch of the stored audio bends as in the analogue device.
//
// Everything is allocated by the constructor; process() allocates, locks and logs nothing.
class BbdDelay {
public:
    static constexpr float kMinClockHz = 5000.0f;
    static constexpr float kMaxClockHz = 475000.0f;
    static constexpr int kSubSteps = 16;
    // Gain in front of each filter pair (the float with the bits 0x3bc51b28).
    static constexpr float kFilterInputGain = 0x1.8a365p-8f;
    // Both filters use these two sections (a1, a2, b2, b1, b0). With the input gain, at the
    // sub-step rate of 16 x 44.1 kHz: a low-pass with about 1 dB of ripple to 16 kHz, -15 dB at
    // 20 kHz and about -60 dB above 40 kHz; DC gain 0.891 per filter.
    static constexpr float kSections[2][5] = {
        {-1.89851f, 0.904688f, 0.033034f, -0.051489f, 0.033034f},
        {-1.946274f, 0.96606f, 13.524267f, -25.8064f, 13.524267f},
    };

    // stages: a power of two (a count below 2 is taken as 2, with a warning). p1..p3 are stored
    // for the owning algorithm. The hiss starts at the given level (depth 1).
    BbdDelay(int stages, float clockHz, int blockSize, float sampleRate, float p1, float p2, float p3,
             float noiseLevelDb);

    float process(float x);
    // process() followed by a one-pole low-pass at a quarter of the clock.
    float processFiltered(float x) { return outputFilter_.process(process(x)); }
    // process() through the saturation z + p3 - p1 z^2 - p2 z^3, limited to [-1, 1], then the same
    // low-pass (with p1 = p2 = p3 = 0 only the limit shapes the signal).
    float processSaturated(float x) {
        const float z = process(x);
        float s = z + p3_ - p1_ * z * z - p2_ * z * z * z;
        s = s < 1.0f ? s : 1.0f;
        s = s > -1.0f ? s : -1.0f;
        return outputFilter_.process(s);
    }

    // For each i of [0, count) in turn: setClockRate(clocksHz[i], maxHz), then
    // sink(i, processSaturated(source(i))), bit for bit, in one loop over all the samples' sub-steps
    // (each filter section's recursion beside the clock's, with no branch on the clock's ticks), so a
    // caller's stages in source and sink run beside the line too. source is called once per sample in
    // order, up to two samples ahead of sink; sink once per sample in order, after source(i) and
    // never before source(i + 1) where there is one.
    template <typename Source, typename Sink>
    void processSaturatedEach(const float* clocksHz, float maxHz, int count, Source&& source, Sink&& sink) {
        processEachAs<true>(clocksHz, maxHz, count, source, sink);
    }
    // The same with process in place of processSaturated.
    template <typename Source, typename Sink>
    void processEach(const float* clocksHz, float maxHz, int count, Source&& source, Sink&& sink) {
        processEachAs<false>(clocksHz, maxHz, count, source, sink);
    }
    // processSaturatedEach and processEach from in into out (out may be in), in the processor's
    // widest encodings (the same operations, so the same bits).
    void processSaturatedBlock(const float* in, const float* clocksHz, float maxHz, float* out, int count) {
        processBlockAs<true>(in, clocksHz, maxHz, out, count);
    }
    void processBlock(const float* in, const float* clocksHz, float maxHz, float* out, int count) {
        processBlockAs<false>(in, clocksHz, maxHz, out, count);
    }

    // Limited to [5000, 475000] Hz; the hiss falls to 0 at the highest clock.
    void setClockRate(float hz);
    // The same with a lower upper limit (a line whose clock driver tops out below 475 kHz).
    void setClockRate(float hz, float maxHz) { setClockRate(hz < maxHz ? hz : maxHz); }
    // Hiss level = depth limited to [0, 1] times the constructor's level.
    void setDepth(float x);
    // Silences the line: buckets, clock phase, filter and noise states.
    void reset();

    float getClockRate() const { return clockHz_; }
    int getBlockSize() const { return blockSize_; }
    float getSampleRate() const { return sampleRate_; }
    float getClockNoiseFactor() const { return clockNoiseFactor_; }
    float getNoiseAmount() const { return noiseAmount_; }
    int getBucketCount() const { return static_cast<int>(buckets_.size()); }
    float getParameter1() const { return p1_; }
    float getParameter2() const { return p2_; }
    float getParameter3() const { return p3_; }

private:
    // Samples a pass of processSaturatedEach takes at most (its per-sample clock values on the stack).
    static constexpr int kPass = 64;

    std::vector<float> buckets_;
    std::uint32_t mask_;
    std::uint32_t writeCounter_ = 0;
    int blockSize_;
    float sampleRate_;
    float subStepRate_;
    float subStepPeriod_;
    float clockHz_;
    float clockPeriod_;
    float clockPhase_ = 0.0f;
    float bucketOutput_ = 0.0f;
    float previousInput_ = 0.0f;
    float p1_;
    float p2_;
    float p3_;
    float noiseLevel_;
    float noiseAmount_;
    float clockNoiseFactor_ = 1.0f;
    RandomUniform noise_;
    OnePoleLpf noiseFilter_;
    OnePoleLpf outputFilter_;
    // The two filters' sections as four lanes: the anti-aliasing pair, then the reconstruction
    // pair; each a direct-form II section (see BiQuad) with its two intermediate values.
    static constexpr int kLanes = 4;
    float w1_[kLanes] = {};
    float w2_[kLanes] = {};

    float processInOrder(float in);
    float processSkewed(float in);
    // Whether processSaturatedEach can run its one loop: the ring as processSkewed needs it.
    bool runsSubStepsTogether() const {
        return (mask_ & (mask_ + 1u)) == 0u && mask_ + 1u > static_cast<std::uint32_t>(kSubSteps);
    }
    template <bool Saturated>
    void processBlockAs(const float* in, const float* clocksHz, float maxHz, float* out, int count);
    template <bool Saturated>
    void processBlockBaseline(const float* in, const float* clocksHz, float maxHz, float* out, int count);
    template <bool Saturated>
    void processBlockAvx2(const float* in, const float* clocksHz, float maxHz, float* out, int count);
    template <bool Saturated>
    void processBlockAvx512(const float* in, const float* clocksHz, float maxHz, float* out, int count);
    template <bool Saturated, typename Source, typename Sink>
    void processEachAs(const float* clocksHz, float maxHz, int count, Source& source, Sink& sink);
    template <bool Saturated, typename Source, typename Sink>
    void processPass(const float* clocksHz, float maxHz, int count, Source& source, Sink& sink);
};

template <bool Saturated, typename Source, typename Sink>
void BbdDelay::processEachAs(const float* clocksHz, float maxHz, int count, Source& source, Sink& sink) {
    if (!runsSubStepsTogether()) {
        for (int i = 0; i < count; ++i) {
            setClockRate(clocksHz[i], maxHz);
            const float x = source(i);
            sink(i, Saturated ? processSaturated(x) : process(x));
        }
        return;
    }
    for (int done = 0; done < count; done += kPass) {
        const int n = std::min(kPass, count - done);
        auto passSource = [&source, done](int i) { return source(done + i); };
        auto passSink = [&sink, done](int i, float y) { sink(done + i, y); };
        processPass<Saturated>(clocksHz + done, maxHz, n, passSource, passSink);
    }
}

// One pass of processSaturatedEach (Saturated) or processEach over n samples (1 <= n <= kPass). The
// sections run in vector lanes [anti-aliasing 0, reconstruction 0, anti-aliasing 1, reconstruction
// 1]; at step t the first sections take sub-step t and the second sections sub-step t - 2 (two steps
// behind, so the vector's chain is a section's own, not a section's and then its follower's). The
// clock's phase advances by selects, and every sub-step reads the bucket the next tick would take
// and stores the value its tick would write; only a tick moves the counters, so a store that is no
// tick's is overwritten before any read can see it. A read needs the write of the tick a bucket
// count less one before it, and the writes trail the reads by two sub-steps (two ticks at most), so
// with more than sixteen buckets, a power of two, both run in the same loop.
template <bool Saturated, typename Source, typename Sink>
void BbdDelay::processPass(const float* clocksHz, float maxHz, int n, Source& source, Sink& sink) {
    // The clock of each sample as setClockRate leaves it: period, hiss factor, output filter weights.
    float period[kPass];
    float hissFactor[kPass];
    float inputWeight[kPass];
    float feedbackWeight[kPass];
    float hz = clockHz_;
    int i = 0;
    if (sampleRate_ > 0.0f) {
        // Four samples a vector, each lane the scalar loop's operations. The poles' exponents (of a
        // cutoff of 1250 Hz or more at a positive rate) stay in int range, where the lanes' conversion
        // gives the scalar one's bits.
        using Lanes = float __attribute__((vector_size(16)));
        using IntLanes = std::int32_t __attribute__((vector_size(16)));
        const auto all = [](float v) { return Lanes{v, v, v, v}; };
        for (; i + 4 <= n; i += 4) {
            Lanes h;
            std::memcpy(&h, clocksHz + i, sizeof h);
            h = h < all(maxHz) ? h : all(maxHz);
            h = h > all(kMinClockHz) ? h : all(kMinClockHz);
            h = h < all(kMaxClockHz) ? h : all(kMaxClockHz);
            const Lanes periods = all(1.0f) / h;
            const Lanes factors = all(1.0f) - h / all(kMaxClockHz);
            const Lanes p = all(-onepole::kTwoPi) * (h / all(4.0f)) / all(sampleRate_) * all(onepole::kLog2E);
            const Lanes clipped = p >= all(-126.0f) ? p : all(-126.0f);
            const Lanes offset = clipped < all(0.0f) ? all(1.0f) : all(0.0f);
            const Lanes z =
                clipped - __builtin_convertvector(__builtin_convertvector(clipped, IntLanes), Lanes) + offset;
            const Lanes v =
                (clipped + all(121.274055f) + all(27.728024f) / (all(4.8425255f) - z) - all(1.4901291f) * z) *
                all(8388608.0f);
            const IntLanes bits = __builtin_convertvector(v, IntLanes);
            Lanes e;
            std::memcpy(&e, &bits, sizeof e);
            const Lanes a = all(1.0f) - e;
            const Lanes b = all(1.0f) - a;
            std::memcpy(period + i, &periods, sizeof periods);
            std::memcpy(hissFactor + i, &factors, sizeof factors);
            std::memcpy(inputWeight + i, &a, sizeof a);
            std::memcpy(feedbackWeight + i, &b, sizeof b);
            hz = h[3];
        }
    }
    for (; i < n; ++i) {
        hz = clocksHz[i] < maxHz ? clocksHz[i] : maxHz;
        hz = hz > kMinClockHz ? hz : kMinClockHz;
        hz = hz < kMaxClockHz ? hz : kMaxClockHz;
        period[i] = 1.0f / hz;
        hissFactor[i] = 1.0f - hz / kMaxClockHz;
        const float a = 1.0f - onepole::poleFast(hz / 4.0f, sampleRate_);
        inputWeight[i] = a;
        feedbackWeight[i] = 1.0f - a;
    }
    clockHz_ = hz;
    clockPeriod_ = period[n - 1];
    clockNoiseFactor_ = hissFactor[n - 1];
    outputFilter_.setFreqFast(hz / 4.0f);

    const auto lanes = [](int coefficient) {
        return _mm_setr_ps(kSections[0][coefficient], kSections[0][coefficient], kSections[1][coefficient],
                           kSections[1][coefficient]);
    };
    const __m128 a1 = lanes(0);
    const __m128 a2 = lanes(1);
    const __m128 b2 = lanes(2);
    const __m128 b1 = lanes(3);
    const __m128 b0 = lanes(4);
    // The members hold [anti-aliasing 0, anti-aliasing 1, reconstruction 0, reconstruction 1].
    __m128 w1 = _mm_loadu_ps(w1_);
    __m128 w2 = _mm_loadu_ps(w2_);
    w1 = _mm_shuffle_ps(w1, w1, _MM_SHUFFLE(3, 1, 2, 0));
    w2 = _mm_shuffle_ps(w2, w2, _MM_SHUFFLE(3, 1, 2, 0));
    __m128 yBefore = _mm_setzero_ps(); // the lanes' outputs one step back
    __m128 yTwoBefore = _mm_setzero_ps();
    const __m128 firsts = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, 0, 0));
    const __m128 gain = _mm_set_ss(kFilterInputGain);
    const __m128 subStep = _mm_set_ss(subStepPeriod_);
    const __m128 subStepRate = _mm_set_ss(subStepRate_);
    const __m128 zero = _mm_setzero_ps();
    __m128 phase = _mm_set_ss(clockPhase_);
    __m128 bucket = _mm_set_ss(bucketOutput_);
    __m128 previous = _mm_set_ss(previousInput_);
    std::uint32_t readCounter = writeCounter_;
    std::uint32_t writeCounter = writeCounter_;
    const std::uint32_t mask = mask_;
    float* slots = buckets_.data();
    // The last two sub-steps' phase past the clock period and tick (all ones) or none (0).
    __m128 tickPhaseBefore = zero;
    __m128 tickPhaseTwoBefore = zero;
    std::uint32_t tickBefore = 0;
    std::uint32_t tickTwoBefore = 0;
    RandomUniform noise = noise_;
    OnePoleLpf noiseFilter = noiseFilter_;
    float output = outputFilter_.getState();
    const float hiss = noiseAmount_;
    const float p1 = p1_;
    const float p2 = p2_;
    const float p3 = p3_;

    // The line's output for sample i with the hiss, then (Saturated) through the saturation and the
    // output filter.
    const auto finish = [&](int i, float z) {
        z = z + hissFactor[i] * hiss * noiseFilter.process(noise.next());
        if (!Saturated) {
            sink(i, z);
            return;
        }
        float s = z + p3 - p1 * z * z - p2 * z * z * z;
        s = s < 1.0f ? s : 1.0f;
        s = s > -1.0f ? s : -1.0f;
        output = inputWeight[i] * s + feedbackWeight[i] * output;
        sink(i, output);
    };
    // One step. ticks: the first sections' sub-step is a sample's (its clock period given); firsts and
    // seconds: which pairs of lanes have a sub-step.
    const auto step = [&](__m128 input, __m128 clockPeriod, bool ticks, bool firstsRun, bool secondsRun) {
        __m128 post = zero;
        __m128 d = zero;
        std::uint32_t moved = 0;
        if (ticks) {
            d = _mm_sub_ss(phase, clockPeriod);
            const __m128 tick = _mm_cmpgt_ss(d, zero);
            phase =
                _mm_or_ps(_mm_and_ps(tick, _mm_add_ss(d, subStep)), _mm_andnot_ps(tick, _mm_add_ss(phase, subStep)));
            const __m128 next = _mm_load_ss(slots + ((readCounter + 1u) & mask));
            bucket = _mm_or_ps(_mm_and_ps(tick, next), _mm_andnot_ps(tick, bucket));
            moved = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_castps_si128(tick)));
            readCounter -= moved;
            post = _mm_mul_ss(bucket, gain);
        }
        const __m128 x = _mm_movelh_ps(_mm_unpacklo_ps(input, post), yTwoBefore);
        const __m128 w = _mm_sub_ps(_mm_sub_ps(x, _mm_mul_ps(a1, w1)), _mm_mul_ps(a2, w2));
        const __m128 y = _mm_add_ps(_mm_add_ps(_mm_mul_ps(b2, w2), _mm_mul_ps(b1, w1)), _mm_mul_ps(b0, w));
        if (firstsRun && secondsRun) {
            w2 = w1;
            w1 = w;
        } else {
            const __m128 run = firstsRun ? firsts : _mm_castsi128_ps(_mm_setr_epi32(0, 0, -1, -1));
            w2 = _mm_or_ps(_mm_and_ps(run, w1), _mm_andnot_ps(run, w2));
            w1 = _mm_or_ps(_mm_and_ps(run, w), _mm_andnot_ps(run, w1));
        }
        if (secondsRun) {
            // The anti-aliasing filter's output for the sub-step two back: the value its tick (if
            // any) writes, the input interpolated back to the clock instant.
            const __m128 v = _mm_movehl_ps(y, y);
            const __m128 written =
                _mm_add_ss(v, _mm_mul_ss(_mm_mul_ss(tickPhaseTwoBefore, subStepRate), _mm_sub_ss(previous, v)));
            _mm_store_ss(slots + (writeCounter & mask), written);
            writeCounter -= tickTwoBefore;
            previous = v;
        }
        tickPhaseTwoBefore = tickPhaseBefore;
        tickPhaseBefore = d;
        tickTwoBefore = tickBefore;
        tickBefore = moved;
        yTwoBefore = yBefore;
        yBefore = y;
        return y;
    };
    const auto lineOutput = [](__m128 y) { return _mm_cvtss_f32(_mm_shuffle_ps(y, y, _MM_SHUFFLE(3, 3, 3, 3))); };

    float nextInput = source(0);
    for (int i = 0; i < n; ++i) {
        const __m128 input = _mm_set_ss(nextInput * kFilterInputGain);
        const __m128 clockPeriod = _mm_set_ss(period[i]);
        if (i == 0) {
            step(input, clockPeriod, true, true, false);
            step(input, clockPeriod, true, true, false);
        } else {
            step(input, clockPeriod, true, true, true);
            finish(i - 1, lineOutput(step(input, clockPeriod, true, true, true)));
        }
        if (i + 1 < n) {
            nextInput = source(i + 1);
        }
#pragma GCC unroll 14
        for (int k = 2; k < kSubSteps; ++k) {
            step(input, clockPeriod, true, true, true);
        }
    }
    step(zero, zero, false, false, true);
    finish(n - 1, lineOutput(step(zero, zero, false, false, true)));

    clockPhase_ = _mm_cvtss_f32(phase);
    bucketOutput_ = _mm_cvtss_f32(bucket);
    previousInput_ = _mm_cvtss_f32(previous);
    writeCounter_ = writeCounter;
    // The slot the next tick writes holds the bucket last read (a store that was no tick's may sit there).
    slots[writeCounter & mask] = bucketOutput_;
    w1 = _mm_shuffle_ps(w1, w1, _MM_SHUFFLE(3, 1, 2, 0));
    w2 = _mm_shuffle_ps(w2, w2, _MM_SHUFFLE(3, 1, 2, 0));
    _mm_storeu_ps(w1_, w1);
    _mm_storeu_ps(w2_, w2);
    noise_ = noise;
    noiseFilter_ = noiseFilter;
    outputFilter_.setState(output);
}
