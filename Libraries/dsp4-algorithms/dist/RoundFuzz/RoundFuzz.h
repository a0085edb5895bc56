#pragma once

#include <vector>

#include "dist/common/CubicCurveStage.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/UpDownSampler.h"

// The RoundFuzz silicon two-transistor fuzz. At the sample rate: a 10 Hz one-pole input high-pass,
// the input scale and the source impedance's gain. At three times the rate: a fast follower of the
// signal's level (2 ms and 2.1 ms, counted at the base rate) that lowers the first stage's operating
// point 0.938069 by 0.01 of the level, the first transistor curve, an 1810 Hz low-pass, the gain, the
// second stage's operating point 2.103511 and the second curve. Back at the sample rate: an 83 Hz
// high-pass, the line-level scale 10^-0.3 x 0.054209918, a 15 kHz low-pass and the level. Gain 0 or
// level 0 give silence; a very loud input saturates both stages at their ends.
//
// Built at gain and level 0.3. A setter takes a NaN as 0 (the hold to 0..1 lets it through, and the
// knob itself is its smoother's target, where a NaN would stay for good) and holds the knob to 0..1.
// The gain's record shows the knob as it was passed, a NaN too. Logs under
// "RUVO_VariFuzz" from the constructor, the gain setter and the source setter.
//
// The owner writes the mono input of a block into getInputBuffer() and reads getOutputBuffer() after
// process, both the base-rate work block. One owner thread; process allocates nothing. A call
// handles at most one block of the construction size.
class RoundFuzz {
public:
    // The first stage's bias follower: the attack and release times (s) of the level it follows and
    // the depth by which that level pulls the bias down.
    static constexpr float kBiasAttackSeconds = 0.002f;
    static constexpr float kBiasReleaseSeconds = 0.0021f;
    static constexpr float kBiasDepth = 0.01f;
    // After the output high-pass, the block is scaled to line level by 10^-0.3 x 0.054209918: the
    // product taken in double and rounded once. The product of the two factors each rounded to
    // float first lands one step (about 7 parts in 10^8) below it.
    static constexpr float kOutputScale = static_cast<float>(0.50118723362727224 * 0.054209918);

    RoundFuzz(int blockSize, float sampleRate);

    void setGain(float knob, bool immediate);
    void setLevel(float knob, bool immediate);
    // The source setting 0.1..1 (the units keep 0.1).
    void setSourceImpedance(float setting);
    // Clears the one-pole filters and the oversampling filters and jumps gain and level to their
    // targets; the level follower and the curve stages keep their state.
    void reset();

    // The unit's mono block in and the block out are the base-rate work block itself: the block step
    // reads its input once, into the input DC blocker (in place), and writes its output last, from
    // the same block (in place), so the unit's mix, the fuzz's base-rate passes and the result share
    // it with the same bits as three blocks, and the fuzz holds no block of its own for the unit.
    float* getInputBuffer() { return work.data(); }
    float* getOutputBuffer() { return work.data(); }
    // The gain and level glides, stepped once a block.
    const SmoothedValue& getGainSmoother() const { return gain; }
    const SmoothedValue& getLevelSmoother() const { return level; }
    // [begin, end) into out, at most one block; either may be the work block (getInputBuffer()).
    void process(const float* begin, const float* end, float* out);
    // The two transistor curve stages.
    const CubicCurveStage& getStage1() const { return stage1; }
    const CubicCurveStage& getStage2() const { return stage2; }

private:
    RoundFuzz(int blockSize, float sampleRate, float inputReference);

    float inputScale;
    float sampleRate;
    float blockSize;
    OnePoleLag inputHighPass;
    OnePoleLpf interStageLowPass;
    OnePoleLag outputHighPass;
    OnePoleLpf outputLowPass;
    UpDownSampler::UpSampleFilter36 antiImaging;
    UpDownSampler::UpSampleFilter36 antiAliasing;
    // The two transistor curve stages, each a double-row curve with its work buffer of one
    // oversampled block (three blocks), run over each chunk of the cascades' shared pass: their
    // process is the double-row shaper's copying step (processCopy) that GeFuzzFace and VariFuzz
    // run, so the same samples.
    CubicCurveStage stage1;
    CubicCurveStage stage2;
    float firstStageBias = 0.938069f;
    float secondStageOffset = 2.103511f;
    float envelope = 0.0f;
    float sourceGain = 1.0f;
    SmoothedValue gain;
    SmoothedValue level;
    std::vector<float> work;
    std::vector<float> oversampled;
};
