#pragma once

#include <vector>

#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"

// The bias the Rangemaster's operating point drifts towards at a block's input RMS: nothing up
// to an RMS of about 0.0585, rising linearly to its limit of 0.0717952 at about 0.15. A NaN RMS
// gives 0.
float rangemasterBiasTarget(float rms);

// A single-transistor germanium treble booster. A 1600 Hz input coupling high-pass feeds the
// transistor's inverting, asymmetric transfer curve at five times the sample rate; loud playing
// shifts the operating point towards the curve's compressed side (the block's RMS sets the
// target, smoothed at 10 Hz from block to block); a 30 Hz output coupling high-pass and the
// "out" level follow, with the sign turned back to the input's polarity.
//
// The level is smoothed once per block from 0, so the pedal is silent until setOut runs. setOut
// holds the value to 0..1 and takes a NaN as 0 (the limits and the "t10" taper pass a NaN on,
// and the level smoother would keep it for good).
//
// The owner writes the mono input of a block into getInputBuffer() and calls process on it. One
// owner thread; process allocates nothing.
class Rangemaster {
public:
    Rangemaster(int blockSize, float sampleRate);

    void setOut(float value, bool immediate);

    float* getInputBuffer() { return inputBuffer.data(); }
    // One block of the construction block size from in into out; out may equal in.
    void process(const float* in, float* out);

    // Read-backs of the two coupling high-passes and the bias smoother, as built.
    const OnePoleLag& getInputCoupling() const { return inputCoupling; }
    const OnePoleLag& getOutputCoupling() const { return outputCoupling; }
    const OnePoleLpf& getBiasSmoother() const { return biasSmoother; }
    // The output level's glide, stepped once a block.
    const SmoothedValue& getLevelSmoother() const { return level; }
    // The oversampler around the transfer curve, as built.
    UpDownSampler& getOversampler() { return oversampler; }

private:

    [[maybe_unused]] float sampleRate;
    int blockSize;
    int oversamplingFactor;
    int filterChoice;
    int oversampledLength;
    UpDownSampler oversampler;
    std::vector<float> work;
    std::vector<float> inputCopy;
    std::vector<float> oversampled;
    std::vector<float> inputBuffer;
    SmoothedValue level;
    StandardTaper levelTaper;
    OnePoleLag inputCoupling;
    OnePoleLag outputCoupling;
    OnePoleLpf biasSmoother;
    // The stage's transfer curve; the block runs the same table's rows through the in-order kernel
    // (splinetermsinorder), which picks each row as this curve does and sums the terms left to right.
    [[maybe_unused]] CubicSpline<127, float> transferCurve;
};
