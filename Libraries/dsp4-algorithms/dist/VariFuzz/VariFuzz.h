#pragma once

#include <vector>

#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dist/common/SegmentCurveStage.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"

// The VariFuzz two-transistor fuzz. At the sample rate: a six-position input coupling high-pass
// ("inputfiltermode" 0..5: 3948, 1874, 567, 274 and 154.5 Hz, anything else 10 Hz), the input trim
// 1/4.2426 of a unit input level and the source impedance's gain. At three times the rate: a fast
// follower of the signal's level (2 ms and 2.1 ms, counted at the base rate) that lowers the first
// stage's operating point 0.938069 by 0.16 of the level, the first transistor curve, an 1810 Hz
// low-pass, the drive gain, the second stage's operating point 2.103511 and the second curve. Back at
// the sample rate: an 83 Hz high-pass, the line-level scale 10^-0.3 x 0.054209918, a 15 kHz low-pass
// and the output level. "gain" goes through the "t10" taper and "level" through "t30".
//
// Built at gain and level 0.3 with the 10 Hz input filter. Gain and level glide in block steps. A
// setter holds the knob to 0..1 and takes a NaN as 0 (its taper would give NaN, which would stay in
// the smoother for good); each reads its taper, built once by the constructor, and allocates nothing.
// Logs under "RUVO_VariFuzz" from the constructor and the setters.
//
// The block is the silicon fuzzes' block (RoundFuzz's, with VariFuzz's input filter, trim and
// depth): it scales the input by one factor, the input trim times the source-impedance gain, and the
// output by the one constant 10^-0.3 x 0.054209918, each product formed first and multiplied once a
// sample (multiplied left to right, a sample would round apart in the last bits). Its two shaping
// stages are SegmentCurveStage objects, the double-row shaper under the stage's name, each run through
// its scratch block (processCopy) as the block runs every silicon fuzz's stages. The first
// is VariFuzz's own (tables/fitted/VariFuzz.curves: flat at +1.059 up to 0.8 and at -1.046 from 1.1
// to the end of the range); the second is the silicon fuzzes' shared second curve.
//
// The owner writes the mono input of a block into getInputBuffer() and calls process on it. One
// owner thread; process allocates nothing. A call longer than the construction block size runs in
// pieces of that size.
// The second curve's input range. The rows and breakpoints are the silicon fuzzes' shared second
// curve, but VariFuzz holds its input to its own range, a few parts in ten million narrower than
// the other fuzzes' [0.0246509, 2.155898].
namespace varifuzz {
constexpr float kStage2Lower = 2.4650868e-2f;
constexpr float kStage2Upper = 2.1558979f;
// The treble roll-off between the two stages, at three times the sample rate.
constexpr float kTrebleCutHz = 1810.0f;
// The line-level scale after the output high-pass: 10^-0.3 x 5.4209918e-2, about 0.027169, the
// product taken in double and rounded once (the two factors rounded to float first would give a
// product one step below it).
constexpr float kOutputScale = static_cast<float>(0.50118723362727224 * 0.054209918);
} // namespace varifuzz

class VariFuzz {
public:
    // The first stage's bias follower: the attack and release times (s) of the level it follows and
    // the depth by which that level pulls the bias down.
    static constexpr float kBiasAttackSeconds = 0.002f;
    static constexpr float kBiasReleaseSeconds = 0.0021f;
    static constexpr float kBiasDepth = 0.16f;

    VariFuzz(int blockSize, float sampleRate);
    VariFuzz(int blockSize, float sampleRate, float inputLevel);
    VariFuzz(const VariFuzz&) = delete;
    VariFuzz& operator=(const VariFuzz&) = delete;

    void setGain(float knob, bool immediate);
    void setLevel(float knob, bool immediate);
    void setInputFilterMode(int mode);
    // The source setting 0.1..1 (the units keep 0.1).
    void setSourceImpedance(float setting);
    // Clears the four one-pole filters and both oversampling filter sets and jumps gain and level to
    // their targets; the level follower keeps its state.
    void reset();

    float* getInputBuffer() { return monoBuffer.data(); }
    // The treble roll-off between the stages (its weights read back; its state is the block's).
    const OnePoleLpf& getTrebleCut() const { return trebleCut; }
    // Read-backs: the input filter as last tuned, the output filters, the two operating points, the
    // source-impedance gain, and the gain and level where their smoothers stand.
    const OnePoleLag& getInputFilter() const { return inputFilter; }
    const OnePoleLag& getOutputHighPass() const { return outputHighPass; }
    const OnePoleLpf& getOutputLowPass() const { return outputLowPass; }
    float getStage1Bias() const { return stage1Bias; }
    float getStage2Bias() const { return stage2Bias; }
    float getSourceImpedanceGain() const { return sourceImpedanceGain; }
    float getGain() const { return gainSmoother.getCurrent(); }
    float getLevel() const { return levelSmoother.getCurrent(); }
    // The input trim (the input level / 4.2426) and the gain and level smoothers as built.
    float getInputScale() const { return inputScale; }
    const SmoothedValue& getGainSmoother() const { return gainSmoother; }
    const SmoothedValue& getLevelSmoother() const { return levelSmoother; }
    // The 3x up and down filters, read back with their states.
    const UpDownSampler::UpSampleFilter36& getUpFilter() const { return upFilter; }
    const UpDownSampler::UpSampleFilter36& getDownFilter() const { return downFilter; }
    // The two transistor curve stages.
    const SegmentCurveStage& getStage1() const { return stage1; }
    const SegmentCurveStage& getStage2() const { return stage2; }
    // [first, last) into out; out may equal first.
    void process(const float* first, const float* last, float* out);

private:
    // One block of at most blockSize samples.
    void processBlock(const float* in, float* out, int count);

    float inputScale;
    int blockSize;
    float sampleRate;
    OnePoleLag inputFilter;
    OnePoleLpf trebleCut;
    OnePoleLag outputHighPass;
    OnePoleLpf outputLowPass;
    // Each with its scratch block of one oversampled block for processCopy, which the block runs
    // over each chunk of the cascades' shared pass.
    SegmentCurveStage stage1;
    SegmentCurveStage stage2;
    UpDownSampler::UpSampleFilter36 upFilter;
    UpDownSampler::UpSampleFilter36 downFilter;
    SmoothedValue gainSmoother;
    SmoothedValue levelSmoother;
    std::vector<float> baseBuffer;
    std::vector<float> upBuffer;
    std::vector<float> monoBuffer;
    float stage1Bias = 0.938069f;
    float stage2Bias = 2.103511f;
    float sourceImpedanceGain = 1.0f;
    float envelope = 0.0f;
    // The gain's "t10" and the level's "t30" taper, built once rather than for each call: the unit's
    // handlers, which call these setters, allocate nothing but their string values, and a taper built
    // from its name is a heap allocation. The same names give the same values.
    StandardTaper gainTaper;
    StandardTaper levelTaper;
};
