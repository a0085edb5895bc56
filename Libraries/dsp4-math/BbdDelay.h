#pragma once

#include <cstdint>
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
// Everything is allocated by the constructor; process() allocates, locks and logs nothing. The
// passes of the run forms are in BbdDelayEngines.h, which the callers of processSaturatedEach and
// processEach include; the block forms are compiled once in BbdDelay.cpp.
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
    // low-pass (with p1 = p2 = p3 = 0 only the limit shapes the signal). The limit takes a NaN to 1:
    // once a NaN input has reached the line's sections they hold it for good, and passed on it would
    // turn the output low-pass and the owner's filters and feedback paths into NaN for good too;
    // held at the limit, the line's output stays a number the owner's stages can carry.
    float processSaturated(float x) {
        const float z = process(x);
        float s = z + p3_ - p1_ * (z * z) - p2_ * (z * z * z);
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
    // The same with a lower upper limit (a line whose clock driver tops out below 475 kHz, such as
    // the 256 kHz one of the chorus lines): the hiss falls to 0 at that limit, 1 - clock / maxHz.
    void setClockRate(float hz, float maxHz);
    // Hiss level = depth limited to [0, 1] times the constructor's level.
    void setDepth(float x);
    // Silences the line: buckets, clock phase, filter and noise states.
    void reset();

    float getClockRate() const { return clockHz_; }
    int getBlockSize() const { return blockSize_; }
    float getSampleRate() const { return sampleRate_; }
    float getClockNoiseFactor() const { return clockNoiseFactor_; }
    float getNoiseAmount() const { return noiseAmount_; }
    // The hiss level the line is built with (the level at depth 1).
    float getNoiseLevel() const { return noiseLevel_; }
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

    // The engines: a pass's clocks, its sections in vector lanes, its clock and buckets, its output
    // (BbdDelayEngines.h); one sample's ticks (BbdDelay.cpp).
    struct PassClocks;
    class PassSections;
    class PassBuckets;
    class PassOutput;
    struct SubStepTicks;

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
