#pragma once

#include <vector>

#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/SVHpf.h"
#include "dsp4-math/SVLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

// The stages of RackPreamp. Each control value glides in block steps (3.2 ms) from 0. One owner
// thread; nothing allocates.

// The stages' knob tapers, defined in RackPreampStages.cpp: Pre -> linear gain after the input stage's
// 20 Hz high-pass; Level -> potentiometer position of the oversampled drive stage; Post -> fraction v of the
// output range, the output level being 26.5 v - 26.5 dB. Immutable vectors built during static
// initialisation; each stage copies its own when it is built.
namespace tables {
extern const std::vector<float> kRackPreampPreTaper;
extern const std::vector<float> kRackPreampLevelTaper;
extern const std::vector<float> kRackPreampPostTaper;
} // namespace tables

// A 20 Hz high-pass (Q 0.45) and the "pre" gain.
class RackPreampInputStage {
public:
    RackPreampInputStage(int blockSize, float sampleRate);
    // The knob 0..1 through the pre taper, a linear gain.
    void setPre(float knob, bool immediate);
    // One block of the construction size; out may be in.
    void process(const float* in, float* out);
    // The 20 Hz high-pass, as built.
    const SVHpf& getHighPass() const { return highPass; }
    // The gain's glide, stepped once a block.
    const SmoothedValue& getGainSmoother() const { return gain; }

private:
    int blockSize;
    float sampleRate;
    SVHpf highPass;
    TaperPiecewiseLinear preTaper;
    SmoothedValue gain;
};

// At four times the rate: the inverting op-amp stage whose feedback pot follows "level" (mid-band
// gain -30.3 x the pot position, low corner near 10.3 Hz), an 18 kHz low-pass and the first rail
// curve.
class RackPreampDriveStage {
public:
    // Built for oversampled blocks of blockSize samples at sampleRate (the base rate times the
    // oversampling factor); the pot glides one step a block.
    RackPreampDriveStage(int blockSize, float sampleRate);
    // The knob 0..1 through the level taper, the pot position (0.001..0.9999).
    void setLevel(float knob, bool immediate);
    // One block of the construction size, in to out (out may be in): the pot's step for the block,
    // then the block's samples in order.
    void process(const float* in, float* out);
    void reset();
    // The op-amp stage's coefficients for the pot position (process does it once a block).
    void updateCoefficients(double position);
    // The 18 kHz low-pass, as built.
    const SVLpf& getLowPass() const { return lowPass; }
    // The pot's glide, stepped once a block.
    const SmoothedValue& getPotSmoother() const { return pot; }

private:
    int blockSize;
    float sampleRate;
    // The op-amp stage, made digital by the bilinear transform with K = 2 x the (oversampled) rate
    // and no prewarping, run in direct form I in double.
    double k;
    double k2;
    double b0 = 0.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a0 = 1.0;
    double a1 = 0.0;
    double a2 = 0.0;
    double x1 = 0.0;
    double x2 = 0.0;
    double y1 = 0.0;
    double y2 = 0.0;
    SmoothedValue pot;
    TaperPiecewiseLinear levelTaper;
    CubicSpline<256, float> curve;
    SVLpf lowPass;
};

// +10.1 dB into the second rail curve.
class RackPreampClipper {
public:
    // Blocks of blockSize samples at sampleRate (the oversampled block and rate).
    RackPreampClipper(int blockSize, float sampleRate);
    // One block of the construction size through the memoryless curve; out may be in.
    void process(const float* in, float* out);

    // The drive into the curve, 10^0.505 (+10.1 dB).
    static constexpr float kClipDrive = 3.19889511f;

private:
    int blockSize;
    [[maybe_unused]] float sampleRate;
    CubicSpline<256, float> curve;
};

// The "post" level, -26.5 dB at 0 to 0 dB at 1, gliding in dB.
class RackPreampOutputStage {
public:
    RackPreampOutputStage(int blockSize, float sampleRate);
    void setPost(float knob, bool immediate);
    // The level's glide in dB, stepped once a block.
    const SmoothedValue& getLevelSmoother() const { return levelDb; }
    // One block of the construction size; out may be in.
    void process(const float* in, float* out);

private:
    int blockSize;
    float sampleRate;
    TaperPiecewiseLinear postTaper;
    SmoothedValue levelDb;
};
