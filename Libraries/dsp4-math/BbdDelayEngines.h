#pragma once

// The bucket-brigade delay's engines: the four filter sections side by side in vector lanes and
// the passes of processSaturatedEach and processEach, each a few steps (the pass's clocks, its
// sections, its clock and buckets, its output) that inline into one loop. Only the sources that
// call those run forms include this header; the rest see BbdDelay.h alone.

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "dsp4-math/BbdDelay.h"
#include "dsp4-math/TargetClones.h"

namespace bbddelay {

// The coefficients of four direct-form II sections, one a vector lane.
struct SectionLanes {
    __m128 a1;
    __m128 a2;
    __m128 b2;
    __m128 b1;
    __m128 b0;
};

// Lane l takes BbdDelay::kSections[sectionOfLane[l]].
DSP4_ALWAYS_INLINE inline SectionLanes sectionLanes(const int (&sectionOfLane)[4]) {
    const auto& s = BbdDelay::kSections;
    const auto lanes = [&](int c) DSP4_ALWAYS_INLINE {
        return _mm_setr_ps(s[sectionOfLane[0]][c], s[sectionOfLane[1]][c], s[sectionOfLane[2]][c],
                           s[sectionOfLane[3]][c]);
    };
    return {lanes(0), lanes(1), lanes(2), lanes(3), lanes(4)};
}

// One step of each lane's section from its input x and states w1, w2, rounded as
// BiQuad::processSample rounds it: sets y to the outputs and returns the new first states.
DSP4_ALWAYS_INLINE inline __m128 sectionsStep(const SectionLanes& c, __m128 x, __m128 w1, __m128 w2, __m128& y) {
    const __m128 w = _mm_sub_ps(_mm_sub_ps(x, _mm_mul_ps(c.a1, w1)), _mm_mul_ps(c.a2, w2));
    y = _mm_add_ps(_mm_add_ps(_mm_mul_ps(c.b2, w2), _mm_mul_ps(c.b1, w1)), _mm_mul_ps(c.b0, w));
    return w;
}

// The lanes of a where mask is all ones, of b where it is 0.
DSP4_ALWAYS_INLINE inline __m128 select(__m128 mask, __m128 a, __m128 b) {
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}

} // namespace bbddelay

// The clock of each sample of a pass as setClockRate leaves it: period, hiss factor, output filter
// weights.
struct BbdDelay::PassClocks {
    float period[kPass];
    float hissFactor[kPass];
    float inputWeight[kPass];
    float feedbackWeight[kPass];

    // Samples [0, n) from clocksHz, limited as setClockRate(hz, maxHz) limits them; returns the last
    // one's clock (Hz).
    DSP4_ALWAYS_INLINE float take(const float* clocksHz, float maxHz, int n, float sampleRate) {
        float hz = 0.0f;
        int i = 0;
        const float top = maxHz < kMaxClockHz ? maxHz : kMaxClockHz;
        if (sampleRate > 0.0f) {
            for (; i + 4 <= n; i += 4) {
                hz = takeFour(clocksHz, maxHz, top, i, sampleRate);
            }
        }
        for (; i < n; ++i) {
            hz = clocksHz[i] < maxHz ? clocksHz[i] : maxHz;
            hz = hz > kMinClockHz ? hz : kMinClockHz;
            hz = hz < kMaxClockHz ? hz : kMaxClockHz;
            period[i] = 1.0f / hz;
            hissFactor[i] = 1.0f - hz / top;
            const float a = 1.0f - onepole::poleFast(hz / 4.0f, sampleRate);
            inputWeight[i] = a;
            feedbackWeight[i] = 1.0f - a;
        }
        return hz;
    }

private:
    // Samples i to i + 3, each lane the scalar loop's operations. The poles' exponents (of a cutoff
    // of 1250 Hz or more at a positive rate) stay in int range, where the lanes' conversion gives
    // the scalar one's bits. Returns the clock of sample i + 3.
    DSP4_ALWAYS_INLINE float takeFour(const float* clocksHz, float maxHz, float top, int i, float sampleRate) {
        using Lanes = float __attribute__((vector_size(16)));
        using IntLanes = std::int32_t __attribute__((vector_size(16)));
        const auto all = [](float v) { return Lanes{v, v, v, v}; };
        Lanes h;
        std::memcpy(&h, clocksHz + i, sizeof h);
        h = h < all(maxHz) ? h : all(maxHz);
        h = h > all(kMinClockHz) ? h : all(kMinClockHz);
        h = h < all(kMaxClockHz) ? h : all(kMaxClockHz);
        const Lanes periods = all(1.0f) / h;
        const Lanes factors = all(1.0f) - h / all(top);
        const Lanes p = all(-onepole::kTwoPi) * (h / all(4.0f)) / all(sampleRate) * all(onepole::kLog2E);
        const Lanes clipped = p >= all(-126.0f) ? p : all(-126.0f);
        const Lanes offset = clipped < all(0.0f) ? all(1.0f) : all(0.0f);
        const Lanes z = clipped - __builtin_convertvector(__builtin_convertvector(clipped, IntLanes), Lanes) + offset;
        const Lanes v = (clipped + all(121.274055f) + all(27.728024f) / (all(4.8425255f) - z) - all(1.4901291f) * z) *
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
        return h[3];
    }
};

// A pass's four sections in vector lanes [anti-aliasing 0, reconstruction 0, anti-aliasing 1,
// reconstruction 1]: at step t the first sections take sub-step t and the second sections sub-step
// t - 2 (two steps behind, so the vector's chain is a section's own, not a section's and then its
// follower's).
class BbdDelay::PassSections {
public:
    // The members hold [anti-aliasing 0, anti-aliasing 1, reconstruction 0, reconstruction 1].
    DSP4_ALWAYS_INLINE explicit PassSections(const BbdDelay& line)
        : coefficients_(bbddelay::sectionLanes({0, 0, 1, 1})), w1_(_mm_loadu_ps(line.w1_)),
          w2_(_mm_loadu_ps(line.w2_)) {
        w1_ = _mm_shuffle_ps(w1_, w1_, _MM_SHUFFLE(3, 1, 2, 0));
        w2_ = _mm_shuffle_ps(w2_, w2_, _MM_SHUFFLE(3, 1, 2, 0));
    }

    // One step: input into the first anti-aliasing section, post into the first reconstruction
    // section, the first sections' outputs two steps back into the second ones; returns the four
    // outputs. firstsRun and secondsRun: which pairs of lanes have a sub-step (the others keep
    // their states).
    DSP4_ALWAYS_INLINE __m128 step(__m128 input, __m128 post, bool firstsRun, bool secondsRun) {
        const __m128 x = _mm_movelh_ps(_mm_unpacklo_ps(input, post), yTwoBefore_);
        __m128 y;
        const __m128 w = bbddelay::sectionsStep(coefficients_, x, w1_, w2_, y);
        if (firstsRun && secondsRun) {
            w2_ = w1_;
            w1_ = w;
        } else {
            const __m128 run = firstsRun ? _mm_castsi128_ps(_mm_setr_epi32(-1, -1, 0, 0))
                                         : _mm_castsi128_ps(_mm_setr_epi32(0, 0, -1, -1));
            w2_ = bbddelay::select(run, w1_, w2_);
            w1_ = bbddelay::select(run, w, w1_);
        }
        yTwoBefore_ = yBefore_;
        yBefore_ = y;
        return y;
    }

    DSP4_ALWAYS_INLINE void store(BbdDelay& line) const {
        _mm_storeu_ps(line.w1_, _mm_shuffle_ps(w1_, w1_, _MM_SHUFFLE(3, 1, 2, 0)));
        _mm_storeu_ps(line.w2_, _mm_shuffle_ps(w2_, w2_, _MM_SHUFFLE(3, 1, 2, 0)));
    }

private:
    bbddelay::SectionLanes coefficients_;
    __m128 w1_;
    __m128 w2_;
    __m128 yBefore_ = _mm_setzero_ps(); // the lanes' outputs one step back
    __m128 yTwoBefore_ = _mm_setzero_ps();
};

// A pass's clock and bucket ring. The clock's phase advances by selects, and every sub-step reads
// the bucket the next tick would take and stores the value its tick would write; only a tick moves
// the counters, so a store that is no tick's is overwritten before any read can see it. A read
// needs the write of the tick a bucket count less one before it, and the writes trail the reads by
// two sub-steps (two ticks at most), so with more than sixteen buckets, a power of two, both run in
// the same loop.
class BbdDelay::PassBuckets {
public:
    // One sub-step of the clock: the bucket output into the reconstruction filter (its input gain
    // applied), the phase past the clock period (above 0 where it ticked) and whether it ticked
    // (all ones) or not (0). A step without one is all zeros.
    struct Tick {
        __m128 post;
        __m128 phasePast;
        std::uint32_t moved;
    };

    DSP4_ALWAYS_INLINE explicit PassBuckets(BbdDelay& line)
        : subStep_(_mm_set_ss(line.subStepPeriod_)), subStepRate_(_mm_set_ss(line.subStepRate_)),
          phase_(_mm_set_ss(line.clockPhase_)), bucket_(_mm_set_ss(line.bucketOutput_)),
          previous_(_mm_set_ss(line.previousInput_)), readCounter_(line.writeCounter_),
          writeCounter_(line.writeCounter_), mask_(line.mask_), slots_(line.buckets_.data()) {}

    // The first sections' sub-step of a sample with the given clock period.
    DSP4_ALWAYS_INLINE Tick advance(__m128 clockPeriod) {
        const __m128 d = _mm_sub_ss(phase_, clockPeriod);
        const __m128 tick = _mm_cmpgt_ss(d, _mm_setzero_ps());
        phase_ = bbddelay::select(tick, _mm_add_ss(d, subStep_), _mm_add_ss(phase_, subStep_));
        const __m128 next = _mm_load_ss(slots_ + ((readCounter_ + 1u) & mask_));
        bucket_ = bbddelay::select(tick, next, bucket_);
        const auto moved = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_castps_si128(tick)));
        readCounter_ -= moved;
        return {_mm_mul_ss(bucket_, _mm_set_ss(kFilterInputGain)), d, moved};
    }

    // The sections' outputs y of the step: the anti-aliasing filter's output for the sub-step two
    // back is the value its tick (if any) writes, the input interpolated back to the clock instant.
    DSP4_ALWAYS_INLINE void write(__m128 y) {
        const __m128 v = _mm_movehl_ps(y, y);
        const __m128 written =
            _mm_add_ss(v, _mm_mul_ss(_mm_mul_ss(tickPhaseTwoBefore_, subStepRate_), _mm_sub_ss(previous_, v)));
        _mm_store_ss(slots_ + (writeCounter_ & mask_), written);
        writeCounter_ -= tickTwoBefore_;
        previous_ = v;
    }

    // After each step, its tick.
    DSP4_ALWAYS_INLINE void keep(const Tick& tick) {
        tickPhaseTwoBefore_ = tickPhaseBefore_;
        tickPhaseBefore_ = tick.phasePast;
        tickTwoBefore_ = tickBefore_;
        tickBefore_ = tick.moved;
    }

    DSP4_ALWAYS_INLINE void store(BbdDelay& line) const {
        line.clockPhase_ = _mm_cvtss_f32(phase_);
        line.bucketOutput_ = _mm_cvtss_f32(bucket_);
        line.previousInput_ = _mm_cvtss_f32(previous_);
        line.writeCounter_ = writeCounter_;
        // The slot the next tick writes holds the bucket last read (a store that was no tick's may
        // sit there).
        slots_[writeCounter_ & mask_] = line.bucketOutput_;
    }

private:
    const __m128 subStep_;
    const __m128 subStepRate_;
    __m128 phase_;
    __m128 bucket_;
    __m128 previous_;
    std::uint32_t readCounter_;
    std::uint32_t writeCounter_;
    const std::uint32_t mask_;
    float* const slots_;
    // The last two sub-steps' phase past the clock period and tick (all ones) or none (0).
    __m128 tickPhaseBefore_ = _mm_setzero_ps();
    __m128 tickPhaseTwoBefore_ = _mm_setzero_ps();
    std::uint32_t tickBefore_ = 0;
    std::uint32_t tickTwoBefore_ = 0;
};

// The line's output of a pass's samples: the hiss added, then (Saturated) the saturation and the
// output filter.
class BbdDelay::PassOutput {
public:
    DSP4_ALWAYS_INLINE PassOutput(const BbdDelay& line, const PassClocks& clocks)
        : clocks_(clocks), noise_(line.noise_), noiseFilter_(line.noiseFilter_), output_(line.outputFilter_.getState()),
          hiss_(line.noiseAmount_), p1_(line.p1_), p2_(line.p2_), p3_(line.p3_) {}

    // Sample i's output from the line's output z.
    template <bool Saturated> DSP4_ALWAYS_INLINE float of(int i, float z) {
        z = z + clocks_.hissFactor[i] * hiss_ * noiseFilter_.process(noise_.next());
        if (!Saturated) {
            return z;
        }
        float s = z + p3_ - p1_ * (z * z) - p2_ * (z * z * z);
        // A NaN leaves as 1, as in processSaturated.
        s = s < 1.0f ? s : 1.0f;
        s = s > -1.0f ? s : -1.0f;
        output_ = clocks_.inputWeight[i] * s + clocks_.feedbackWeight[i] * output_;
        return output_;
    }

    DSP4_ALWAYS_INLINE void store(BbdDelay& line) const {
        line.noise_ = noise_;
        line.noiseFilter_ = noiseFilter_;
        line.outputFilter_.setState(output_);
    }

private:
    const PassClocks& clocks_;
    RandomUniform noise_;
    OnePoleLpf noiseFilter_;
    float output_;
    const float hiss_;
    const float p1_;
    const float p2_;
    const float p3_;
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

// One pass of processSaturatedEach (Saturated) or processEach over n samples (1 <= n <= kPass):
// the clocks of its samples first, then one loop over their sub-steps, each step the clock's
// sub-step, the sections' and the write of the tick two sub-steps back; a sample's output leaves
// two steps after its last sub-step.
template <bool Saturated, typename Source, typename Sink>
void BbdDelay::processPass(const float* clocksHz, float maxHz, int n, Source& source, Sink& sink) {
    PassClocks clocks;
    const float hz = clocks.take(clocksHz, maxHz, n, sampleRate_);
    clockHz_ = hz;
    clockPeriod_ = clocks.period[n - 1];
    clockNoiseFactor_ = clocks.hissFactor[n - 1];
    outputFilter_.setFreqFast(hz / 4.0f);

    PassSections sections(*this);
    PassBuckets buckets(*this);
    PassOutput output(*this, clocks);
    // ticks: the first sections' sub-step is a sample's (its clock period given); secondsRun: the
    // second sections have one.
    const auto step = [&](__m128 input, __m128 clockPeriod, bool ticks, bool secondsRun) DSP4_ALWAYS_INLINE {
        const PassBuckets::Tick tick = ticks ? buckets.advance(clockPeriod) : PassBuckets::Tick{};
        const __m128 y = sections.step(input, tick.post, ticks, secondsRun);
        if (secondsRun) {
            buckets.write(y);
        }
        buckets.keep(tick);
        return y;
    };
    const auto lineOutput = [](__m128 y) { return _mm_cvtss_f32(_mm_shuffle_ps(y, y, _MM_SHUFFLE(3, 3, 3, 3))); };

    float nextInput = source(0);
    for (int i = 0; i < n; ++i) {
        const __m128 input = _mm_set_ss(nextInput * kFilterInputGain);
        const __m128 clockPeriod = _mm_set_ss(clocks.period[i]);
        if (i == 0) {
            step(input, clockPeriod, true, false);
            step(input, clockPeriod, true, false);
        } else {
            step(input, clockPeriod, true, true);
            sink(i - 1, output.of<Saturated>(i - 1, lineOutput(step(input, clockPeriod, true, true))));
        }
        if (i + 1 < n) {
            nextInput = source(i + 1);
        }
#pragma GCC unroll 14
        for (int k = 2; k < kSubSteps; ++k) {
            step(input, clockPeriod, true, true);
        }
    }
    const __m128 zero = _mm_setzero_ps();
    step(zero, zero, false, true);
    sink(n - 1, output.of<Saturated>(n - 1, lineOutput(step(zero, zero, false, true))));

    buckets.store(*this);
    sections.store(*this);
    output.store(*this);
}
