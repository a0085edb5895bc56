#pragma once

#include <array>
#include <vector>

#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/SVLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"
#include "dsp4-math/kernels/WideSplineLanes.h"

// The big fuzz's tone stack: a peak, a high shelf and a state-variable low-pass whose every setting,
// and the output gain, follows the smoothed tone through its own taper; the mids switch scales the
// peak and shelf corners. Retuned once per block.
class BigFuzzToneStack {
public:
    BigFuzzToneStack(int blockSize, float sampleRate);

    void setTone(float tone, bool immediate);
    // 0, 1 or 2 (outside: the nearest).
    void setMidsSwitch(int state, bool immediate);
    // One block; out may be in.
    void process(const float* in, float* out);
    // Re-tunes the filters for a tone position, stepping only the corner scales.
    void update(float tone);

    // The shelf's and the peak's corner scales, as last stepped.
    float getShelfScale() const { return shelfScale.getCurrent(); }
    float getPeakScale() const { return peakScale.getCurrent(); }
    // The filters as last tuned, the output gain and the tone's glide.
    const BqPeak& getPeak() const { return peak; }
    const BqHighShelf& getShelf() const { return shelf; }
    const SVLpf& getLowPass() const { return lowPass; }
    float getOutputGain() const { return outputGain; }
    const SmoothedValue& getToneSmoother() const { return tone; }

private:
    void tune(float tone, float shelfScale, float peakScale);

    int blockSize;
    float sampleRate;
    BqPeak peak;
    BqHighShelf shelf;
    SVLpf lowPass;
    float outputGain = 1.0f;
    SmoothedValue tone;
    SmoothedValue shelfScale;
    SmoothedValue peakScale;
    std::array<TaperPiecewiseLinear, 9> tapers;
};

// Big fuzz: the mono sum driven through a low-pass with a zero (1005 Hz), a 7 Hz high-pass and a
// state-variable low-pass, then at 4x two passes of one inverting soft-clipping curve with a low-pass
// between them, back down, the tone stack, and a blend with 1.414 x the dry sum; one result on both
// outputs. All buffers are sized at construction; process allocates nothing. One owner thread.
class BigFuzz {
public:
    BigFuzz(int blockSize, float sampleRate);
    BigFuzz(const BigFuzz&) = delete;
    BigFuzz& operator=(const BigFuzz&) = delete;

    // Knobs 0..1, clamped. A NaN knob is ignored and the last value kept: clamping lets a NaN through,
    // and once in the smoothers it would reach the recursive filters and leave the output NaN for good.
    // Each knob comes as a plain float; the unit's calls to the level, gain and tone read the same
    // as they would with a const float&.
    void setOutputLevel(float knob, bool immediate);
    void setGain(float knob, bool immediate);
    void setTone(float knob, bool immediate);
    void setBlend(float knob, bool immediate);
    void setMidsSwitchState(int state, bool immediate);

    // One block of blockSize samples per buffer; the inputs are only read, and the outputs may be them.
    void process(const float* inL, const float* inR, float* outL, float* outR);
    // The same chain on one channel; out may be in.
    void processMono(const float* in, float* out);

    const BigFuzzToneStack& getToneStack() const { return toneStack; }
    // The output level's glide (every sample) and the gain's and blend's (every block).
    const SmoothedValue& getOutputLevelSmoother() const { return outputLevel; }
    const SmoothedValue& getGainSmoother() const { return gain; }
    const SmoothedValue& getBlendSmoother() const { return blend; }
    // The transfer curve, for its tests.
    double curve(double x) { return firstTransfer.calc(x); }

    // The output level at knob 1 and the gain's ends, 10^0.455, 10^0.3 and 10^-1.4, read as the
    // fuzz's figures 2.8510184, 1.9952624 and 0.0398107. The float nearest each of the first two
    // powers reads 2.8510182 and 1.9952623 to those eight places, so those two stand on their figures
    // (one float above); the float nearest 10^-1.4 reads 0.0398107 and stands.
    static constexpr float kOutputScale = 2.8510184f;
    static constexpr float kGainMax = 1.9952624f;
    static constexpr float kGainMin = 0.0398107171f;

private:
    float sampleRate;
    int blockSize;
    int oversampledSize;
    SmoothedValue outputLevel;
    SmoothedValue gain;
    SmoothedValue blend;
    UpDownSampler sampler;
    StandardTaper gainTaper;
    const float maxGain = kGainMax;
    const float minGain = kGainMin;
    OnePoleHpf highPass;
    OnePoleLpfWithZero lowPassWithZero;
    SVLpf preFilter;
    SVLpf interStageFilter;
    // The two clipping passes' curves over the one constant table of double rows, which both read
    // where it stands (neither holds a copy).
    CubicSpline<256, double> firstTransfer;
    CubicSpline<256, double> secondTransfer;
    BigFuzzToneStack toneStack;
    const float outputScale = kOutputScale;
    std::vector<float> oversampled;
    std::vector<float> work;
    std::vector<float> dry;
    std::vector<float> output;

    // The vector lanes' view of the table the two curves read (its rows, range and position factor
    // as the curves take them): evaluated through these, a span gives the curves' own bits.
    wide_spline::CurveConstants transferLanes() const;
    void transferSpan(CubicSpline<256, double>& curve, float* span, int samples) const;
};
