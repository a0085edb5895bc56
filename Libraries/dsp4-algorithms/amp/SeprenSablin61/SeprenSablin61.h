#pragma once

#include <vector>

#include "amp/common/AmpPowerSupplies.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/ThreeBandTone.h"
#include "dsp4-math/ThreeDli.h"
#include "dsp4-math/UpDownSampler.h"

// The SeprenSablin61 preamp, one base-rate sample at a time, three times over at three times the
// rate: the first triode, its coupling, the two channel networks cross-faded by the bright weight,
// the second triode; then a 10 Hz high-pass at the base rate.
class SeprenSablin61Preamp {
public:
    SeprenSablin61Preamp(int blockSize, float sampleRate);
    float process(float x);
    void setGain(float value, bool immediate);
    void setTone(float value, bool immediate);
    // The bright weight's target (1 on, 0 off); with immediate also its current value.
    void setBright(bool on, bool immediate);
    void reset();

private:
    int oversampling_ = 3;
    [[maybe_unused]] int blockSize_; // the block size it is built with; the sample form reads none of it
    OnePoleLpf channelLowPass_;
    OnePoleLag coupling_;
    OnePoleLag outputHighPass_;
    ThreeDli normalNetwork_;
    ThreeDli brightNetwork_;
    SmoothedValue bright_;
    CurveStage<PiecewiseCubic> stage1_;
    CurveStage<PiecewiseCubic> stage2_;
    UpDownSampler::UpSampleFilter36 upFilter_;
    UpDownSampler::UpSampleFilter36 downFilter_;
};

// The SeprenSablin61 push-pull power amp, one base-rate sample at a time, three times over at three
// times the rate: negative feedback into the two phase-splitter halves, their couplings, and two
// output tubes whose operating points shift (threshold 23.99977 + 4 x bias).
class SeprenSablin61PowerAmp {
public:
    explicit SeprenSablin61PowerAmp(float sampleRate, int blockSize);
    float process(float x);
    // Both tubes' thresholds.
    void setThreshold(float threshold);
    float thresholdA() const { return outputA_.settings().threshold; }
    float thresholdB() const { return outputB_.settings().threshold; }
    // Output tube A's (0) or B's (1) bias-shift settings.
    const CurveStageSettings& outputSettings(int tube) const { return (tube == 0 ? outputA_ : outputB_).settings(); }
    void reset();

    // A feedback path into one phase-splitter half: the loop's sum times factor, plus offset.
    struct Feedback {
        float factor;
        float offset;
    };

private:
    static float shifted(CurveStage<PiecewiseCubic>& stage, float x);

    [[maybe_unused]] float sampleRate_;
    OnePoleLag couplingA_;
    OnePoleLag couplingB_;
    PiecewiseCubic splitA_;
    PiecewiseCubic splitB_;
    Feedback feedbackA_{0.6653193f, 0.0f};
    Feedback feedbackB_{-0.6588092f, 0.0f};
    // Each output tube's stage carries its own attack, release, threshold and bias shift.
    CurveStage<PiecewiseCubic> outputA_;
    CurveStage<PiecewiseCubic> outputB_;
    UpDownSampler::UpSampleFilter36 inFilter_;
    UpDownSampler::UpSampleFilter36 outFilter_;
    float feedback_ = 0.0f;
    // The two tube curves' values at rest, summed (see process).
    float restingSum_;
};

// The SeprenSablin61 amp, sample by sample: a preamp at three times the base rate whose two channel
// networks (normal, behind a 1696 Hz low-pass, and bright) are cross-faded by the bright switch
// (3.2 ms), a push-pull power amp at three times the base rate with negative feedback into its phase
// splitter and two bias-shifting output tubes (threshold 23.99977 + 4 x bias), less the pair's resting
// sum, the power-supply sag and the three-band tone block. Mono on the inputs' mean; both outputs equal.
//
// Setters on the owner's control path, process() on its audio thread; nothing allocates after
// construction. Bias passes unclamped, except one that would put the threshold at -infinity (kept
// out: it would turn every later sample to NaN); the tone and channel controls take NaN as 0.
class SeprenSablin61 : public StandardAmpAlgorithmInterface {
public:
    // A block size below 1 makes process a no-op.
    SeprenSablin61(int blockSize, float sampleRate, float inputLevel);

    void setGain(float value, bool immediate) override;
    void setTone(float value, bool immediate);
    void setBass(float value, bool immediate) override;
    void setMid(float value, bool immediate) override;
    void setTreb(float value, bool immediate) override;
    void setBias(float value, bool immediate) override;
    void setSag(int index, bool immediate) override;
    void setBrightSw(bool on, bool immediate) override;

    void process(const float* inL, const float* inR, float* outL, float* outR);
    void reset();

    // Each output tube's bias-shift threshold; the bias control moves both alike.
    float thresholdA() const { return powerAmp_.thresholdA(); }
    float thresholdB() const { return powerAmp_.thresholdB(); }

private:
    SeprenSablin61Preamp preamp_;
    SeprenSablin61PowerAmp powerAmp_;
    SeprenSablin61PowerSupply powerSupply_;
    float outputGain_ = 1.0f;
    ThreeBandTone tone_;
    [[maybe_unused]] float sampleRate_;
    int blockSize_;
    float inputLevel_;
    std::vector<float> work_;
};
