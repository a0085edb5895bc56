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
// Everything is allocated by the constructor; process() allocates, locks and logs nothing.
class BbdDelay {
public:
    static constexpr float kMinClockHz = 5000.0f;
    static constexpr float kMaxClockHz = 475000.0f;
    static constexpr int kSubSteps = 16;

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
};
