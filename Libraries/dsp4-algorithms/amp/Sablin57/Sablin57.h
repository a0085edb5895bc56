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
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/ThreeBandTone.h"
#include "dsp4-math/ThreeDli.h"
#include "dsp4-math/UpDownSampler.h"

// The Sablin57 preamp: one triode at three times the base rate, anti-aliasing, decimation, then a
// 10 Hz and a 135 Hz high-pass.
class Sablin57Preamp {
public:
    Sablin57Preamp(int blockSize, float sampleRate);
    // blockSize samples in place.
    void process(float* block);
    void reset();

    static constexpr int kOversampling = 3;

private:
    int blockSize_;
    TubeStage stage_;
    OnePoleLag highPass10_;
    UpDownSampler::UpSampleFilter36 antiAliasing_;
    OnePoleLag highPass135_;
    std::vector<float> oversampled_;
};

// The Sablin57 push-pull power amp at three times the base rate: two driver stages, the phase
// inverter, the output tubes C and D (the bias knob moves them from -20 V through -16.4109 V to -10 V),
// the transformer (D - C) / 2, decimation and a DC blocker.
class Sablin57PowerAmp {
public:
    Sablin57PowerAmp(int blockSize, float sampleRate);
    // blockSize samples from in into out (out may be in).
    void process(const float* in, float* out) { core_.process(in, out); }
    void setBias(float knob);
    float biasC() const { return core_.outputA().params().bias; }
    float biasD() const { return core_.outputB().params().bias; }
    void reset() { core_.reset(); }

    static constexpr int kOversampling = 3;

private:
    using Core = PushPull3x<TubeStage, TubeStage>;
    Core core_;
};

// The Sablin57 combo: input gain, the preamp, a 10 Hz DC blocker, the gain/treble tone interpolator,
// the power amp, the power-supply sag on its output, a fixed output equaliser, the bass/mid post tone
// and the output gain. Mono on the inputs' mean; both outputs equal.
//
// Setters on the owner's control path, process() on its audio thread; nothing allocates after
// construction. A NaN knob is taken as 0 by the tone controls and ignored by the bias.
class Sablin57 : public StandardAmpAlgorithmInterface {
public:
    // A block size below 1 makes process a no-op.
    Sablin57(int blockSize, float sampleRate, float level);

    void setGain(float value, bool immediate) override;
    void setBass(float value, bool immediate) override;
    void setMid(float value, bool immediate) override;
    void setTreb(float value, bool immediate) override;
    void setBias(float value, bool immediate) override;
    void setSag(int index, bool immediate) override;

    void process(const float* inL, const float* inR, float* outL, float* outR);
    void reset();

    const Sablin57PowerAmp& powerAmp() const { return head_.powerAmp(); }
    float lastSagGain() const { return head_.lastSagGain(); }

private:
    SablinHead<Sablin57Preamp, Sablin57PowerSupply, Sablin57PowerAmp> head_;
    ThreeBandTone postTone_;
};
