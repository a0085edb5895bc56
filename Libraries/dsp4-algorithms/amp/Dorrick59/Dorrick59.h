#pragma once

#include <vector>

#include "amp/common/AmpBlockHelpers.h"
#include "amp/common/AmpPowerSupplies.h"
#include "amp/common/PushPull3x.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "common/TubeStage.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqHpf.h"
#include "dsp4-math/BqLpf.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/OneDli.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/ThreeDli.h"
#include "dsp4-math/UpDownSampler.h"

// The Dorrick59 preamp at three times the base rate: the first triode, the channel blend between its
// output and a 2084.7 Hz low-pass of it (block rate, 3.2 ms), the gain network, the second and third
// triodes, decimation and a 30 Hz high-pass.
class Dorrick59Preamp {
public:
    Dorrick59Preamp(int blockSize, float sampleRate);
    void process(float* block);
    void setGain(float value, bool immediate);
    void setBlend(float value, bool immediate);
    void reset();

    static constexpr int kOversampling = 3;

private:
    int blockSize_;
    float rate3_;
    OnePoleLag outputHighPass_;
    OnePoleLpf blendLowPass_;
    SmoothedValue blend_;
    OneDli gainNetwork_;
    TubeStage stage1_;
    TubeStage stage2_;
    TubeStage stage3_;
    UpDownSampler::UpSampleFilter36 upFilter_;
    UpDownSampler::UpSampleFilter36 downFilter_;
    std::vector<float> a_;
    std::vector<float> b_;
};

// The Dorrick59 push-pull power amp at three times the base rate: two drivers and two output tubes in
// opposite phase (the bias knob moves the output tubes from -50 V through -47.9452 V to -41 V), the
// transformer (B - A) / 2, decimation and a 30 Hz high-pass.
class Dorrick59PowerAmp {
public:
    Dorrick59PowerAmp(int blockSize, float sampleRate);
    void process(float* block) { core_.process(block, block); }
    void setBias(float knob);
    float bias() const { return core_.outputA().params().bias; }
    void reset() { core_.reset(); }

    static constexpr int kOversampling = 3;

private:
    using Core = PushPull3x<TubeStage, TubeStage>;
    Core core_;
};

// The Dorrick59 amp: input level, the preamp with its channel blend, a 10 Hz high-pass, the tone stack
// and the presence network, the power amp, the power-supply sag, a fixed output equaliser and the
// output gain. Mono on the inputs' mean; both outputs equal.
//
// Setters on the owner's control path, process() on its audio thread; nothing allocates after
// construction. A NaN blend or bias is ignored; the tone and gain controls take NaN as 0.
class Dorrick59 : public StandardAmpAlgorithmInterface {
public:
    // A block size below 1 makes process a no-op.
    Dorrick59(int blockSize, float sampleRate, float level);

    void setGain(float value, bool immediate) override;
    void setBass(float value, bool immediate) override;
    void setMid(float value, bool immediate) override;
    void setTreb(float value, bool immediate) override;
    void setBias(float value, bool immediate) override;
    void setSag(int index, bool immediate) override;
    void setPresence(float value, bool immediate) override;
    void setBlend(float value, bool immediate) override;

    void process(const float* inL, const float* inR, float* outL, float* outR);
    void reset();

    const Dorrick59PowerAmp& powerAmp() const { return powerAmp_; }

private:
    int blockSize_;
    float sampleRate_;
    float inputLevel_;
    Dorrick59Preamp preamp_;
    Dorrick59PowerSupply powerSupply_;
    ThreeDli toneStack_;
    Dorrick59PowerAmp powerAmp_;
    FourBiquadCascade outputEq_;
    OnePoleLag postHighPass_;
    OneDli presence_;
    std::vector<float> work_;
    std::vector<float> gains_;
};
