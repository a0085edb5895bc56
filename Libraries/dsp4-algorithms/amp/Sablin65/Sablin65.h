#pragma once

#include <vector>

#include "amp/common/AmpBlockHelpers.h"
#include "amp/common/AmpPowerSupplies.h"
#include "amp/common/PushPull3x.h"
#include "amp/common/SablinHead.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "common/TubeStage.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqHpf.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/OneDli.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/ThreeDli.h"
#include "dsp4-math/UpDownSampler.h"

// The Sablin65 preamp at three times the base rate: two triodes with the gain knob as a
// frequency-dependent volume network (OneDli) between them, each followed by anti-aliasing, then
// decimation and 30 Hz and 100 Hz high-passes.
class Sablin65Preamp {
public:
    Sablin65Preamp(int blockSize, float sampleRate);
    // blockSize samples in place.
    void process(float* block);
    void setGain(float value, bool immediate);
    float getGain() const { return gain_; }
    void reset();

    static constexpr int kOversampling = 3;

private:
    int blockSize_;
    float oversampledRate_;
    OnePoleLag stageHighPass_;
    OnePoleLag highPass30_;
    OneDli gainNetwork_;
    TubeStage stage1_;
    TubeStage stage2_;
    OnePoleLag highPass100_;
    UpDownSampler::UpSampleFilter36 filter1_;
    UpDownSampler::UpSampleFilter36 filter2_;
    std::vector<float> oversampled_;
    float gain_ = 0.0f;
};

// The Sablin65 push-pull power amp at three times the base rate: two driver stages in opposite phase,
// the bias-shifting output tubes C and D (the bias knob moves them from -6 V through -12.863 V to
// -20 V), the transformer (D - C) / 2, decimation and a 70 Hz DC blocker.
class Sablin65PowerAmp {
public:
    Sablin65PowerAmp(int blockSize, float sampleRate);
    // blockSize samples from in into out (out may be in).
    void process(const float* in, float* out) { core_.process(in, out); }
    void setBias(float knob);
    float biasC() const { return core_.outputA().params().bias; }
    float biasD() const { return core_.outputB().params().bias; }
    // The filters and the four couplings; the output tubes' grid-bias shifts follow the drive and
    // carry on.
    void reset() { core_.reset(); }

    static constexpr int kOversampling = 3;

private:
    using Core = PushPull3x<TubeStage, TubeStageBiasShift>;
    Core core_;
};

// The Sablin65 combo: input gain, the preamp, a 10 Hz DC blocker, the bass/mid/treble tone
// interpolator, the power amp, the power-supply sag on its output, a fixed output equaliser and the
// output gain. Mono on the inputs' mean; both outputs equal.
//
// Setters on the owner's control path, process() on its audio thread; nothing allocates after
// construction. A NaN knob is taken as 0 by the tone and gain controls and ignored by the bias.
class Sablin65 : public StandardAmpAlgorithmInterface {
public:
    // A block size below 1 makes process a no-op.
    Sablin65(int blockSize, float sampleRate, float level);

    void setGain(float value, bool immediate) override;
    void setBass(float value, bool immediate) override;
    void setMid(float value, bool immediate) override;
    void setTreb(float value, bool immediate) override;
    void setBias(float value, bool immediate) override;
    void setSag(int index, bool immediate) override;

    void process(const float* inL, const float* inR, float* outL, float* outR);
    // Every filter, lag, tone and anti-aliasing state and the sag envelope, the gain and tone glides
    // landed. The output tubes' bias shifts (envelope and shift) are kept: a stage's shift is
    // cleared only by building the stage anew, so the reset clears no more.
    void reset() { head_.reset(); }

    const Sablin65PowerAmp& powerAmp() const { return head_.powerAmp(); }
    float lastSagGain() const { return head_.lastSagGain(); }

private:
    SablinHead<Sablin65Preamp, Sablin65PowerSupply, Sablin65PowerAmp> head_;
};
