#pragma once

#include <vector>

#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/PiecewiseCubicShaper.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/UpDownSampler.h"

// The block of the RoundFuzz silicon two-transistor fuzz. At the sample rate: a
// one-pole input high-pass (10 Hz unless the owner retunes it), the input trim and the source
// impedance's gain. At three times the rate: a fast follower of the signal's level (2 ms and 2.1 ms,
// counted at the base rate) that lowers the first stage's operating point 0.938069 by its depth times
// the level, the first transistor curve, an 1810 Hz low-pass, the drive gain, the second stage's
// operating point 2.103511 and the second curve. Back at the sample rate: an 83 Hz high-pass, the
// line-level scale 10^-0.3 x 0.054209918, a 15 kHz low-pass and the output level. With the drive at
// 0 the second stage rests at its zero and the output is silent.
//
// Drive and level glide in block steps (3.2 ms counted in blocks) and start at 0.3. One owner thread;
// nothing allocates after construction. A call handles at most one block of the construction size.
class TransistorFuzzCore {
public:
    TransistorFuzzCore(int blockSize, float sampleRate, float inputTrim, float biasDepth);
    TransistorFuzzCore(const TransistorFuzzCore&) = delete;
    TransistorFuzzCore& operator=(const TransistorFuzzCore&) = delete;

    void setInputCorner(float hz);
    void setGain(float gain, bool immediate);
    void setLevel(float level, bool immediate);
    // The source setting held to 0.1..1; returns the gain it gives.
    float setSourceImpedance(float setting);
    // Clears the one-pole filters and the oversampling filters and jumps drive and level to their
    // targets; the level follower keeps its state.
    void reset();
    // count samples (at most one block) from in into out; out may equal in.
    void process(const float* in, float* out, int count);

private:
    int blockSize;
    float inputTrim;
    float biasDepth;
    float sourceGain = 1.0f;
    float envelope = 0.0f;
    float attack;
    float release;
    OnePoleLag inputHighPass;
    OnePoleLpf interStageLowPass;
    OnePoleLag outputHighPass;
    OnePoleLpf outputLowPass;
    // Each with its scratch block for processCopy; the block runs them sample by sample (calc)
    // inside the cascades' shared pass, the same values as processCopy over the whole block.
    PiecewiseCubicShaper<double> stage1;
    PiecewiseCubicShaper<double> stage2;
    UpDownSampler::UpSampleFilter36 antiImaging;
    UpDownSampler::UpSampleFilter36 antiAliasing;
    SmoothedValue gain;
    SmoothedValue level;
    std::vector<float> work;
    std::vector<float> oversampled;
};
