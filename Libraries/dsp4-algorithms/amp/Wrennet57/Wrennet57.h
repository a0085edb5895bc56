#pragma once

#include <vector>

#include "amp/common/AmpBlockHelpers.h"
#include "amp/common/AmpPowerSupplies.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "common/TubeStage.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqHpf.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/OneDli.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/ThreeBandTone.h"
#include "dsp4-math/UpDownSampler.h"

// The Wrennet57 preamp at five times the base rate: a 154 Hz input high-pass, two triodes with the gain
// network between them (behind 20 Hz and 84 Hz high-passes), decimation and a 20 Hz high-pass.
class Wrennet57Preamp {
public:
    Wrennet57Preamp(int blockSize, float sampleRate);
    void process(float* block);
    void setGain(float value, bool immediate);
    void reset();

    static constexpr int kOversampling = 5;

private:
    int blockSize_;
    float rate5_;
    OnePoleLag inputHighPass_;
    OnePoleLag interstage84_;
    OnePoleLag interstage20_;
    OnePoleLag outputHighPass_;
    OneDli gainNetwork_;
    TubeStage stage1_;
    TubeStage stage2_;
    UpDownSampler::UpSampleFilter56 antiAlias_[3];
    std::vector<float> oversampled_;
};

// The Wrennet57 single-ended power stage at five times the base rate: one bias-shifting output tube
// (the bias knob moves its grid from -25 V through -9.43835 V to -2 V), decimation and a 20 Hz
// high-pass.
class Wrennet57PowerAmp {
public:
    Wrennet57PowerAmp(int blockSize, float sampleRate);
    void process(float* block);
    void setBias(float knob);
    float bias() const { return stage_.params().bias; }
    void reset();

    static constexpr int kOversampling = 5;

private:
    int blockSize_;
    OnePoleLag outputHighPass_;
    TubeStageBiasShift stage_;
    UpDownSampler::UpSampleFilter56 antiAlias_[2];
    std::vector<float> oversampled_;
};

// The Wrennet57 amp: input level, the preamp, the power stage, the power-supply sag, a fixed output
// equaliser, the bass/mid/treble tone block and the output trim. Mono on the inputs' mean; both outputs
// equal.
//
// Setters on the owner's control path, process() on its audio thread; nothing allocates after
// construction. A NaN bias is ignored; the tone and gain controls take NaN as 0.
class Wrennet57 : public StandardAmpAlgorithmInterface {
public:
    // A block size below 1 makes process a no-op.
    Wrennet57(int blockSize, float sampleRate, float level);

    void setGain(float value, bool immediate) override;
    void setBass(float value, bool immediate) override;
    void setMid(float value, bool immediate) override;
    void setTreb(float value, bool immediate) override;
    void setBias(float value, bool immediate) override;
    void setSag(int index, bool immediate) override;

    void process(const float* inL, const float* inR, float* outL, float* outR);
    void reset();

    const Wrennet57PowerAmp& powerAmp() const { return powerAmp_; }

private:
    int blockSize_;
    float inputLevel_;
    Wrennet57Preamp preamp_;
    Wrennet57PowerSupply powerSupply_;
    Wrennet57PowerAmp powerAmp_;
    FourBiquadCascade outputEq_;
    ThreeBandTone tone_;
    std::vector<float> work_;
    std::vector<float> gains_;
};
