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
    float thresholdA() const { return outputA_.settings().threshold; }
    float thresholdB() const { return outputB_.settings().threshold; }

private:
    float preamp(float x);
    float powerAmp(float x);
    static float shifted(CurveStage<PiecewiseCubic>& stage, float x);

    int blockSize_;
    float inputLevel_;
    // Preamp.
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
    // Power amp.
    OnePoleLag couplingA_;
    OnePoleLag couplingB_;
    PiecewiseCubic splitA_;
    PiecewiseCubic splitB_;
    // Each output tube's stage carries its own attack, release, threshold and bias shift.
    CurveStage<PiecewiseCubic> outputA_;
    CurveStage<PiecewiseCubic> outputB_;
    float restingSum_;
    float feedback_ = 0.0f;
    UpDownSampler::UpSampleFilter36 inFilter_;
    UpDownSampler::UpSampleFilter36 outFilter_;
    SeprenSablin61PowerSupply powerSupply_;
    ThreeBandTone tone_;
    std::vector<float> work_;
};
