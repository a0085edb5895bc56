#pragma once

#include <vector>

#include "amp/common/AmpBlockHelpers.h"
#include "amp/common/AmpPowerSupplies.h"
#include "amp/common/PushPullPowerAmp4x.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "amp/common/ToneControls.h"
#include "common/TubeStage.h"
#include "dsp4-math/AmpShelf.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqHpf.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/OneDli.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/ThreeDli.h"
#include "dsp4-math/UpDownSampler.h"

// The preamp at four times the rate: a 184 Hz input coupling, four triode stages (the first behind
// the 70 Hz inter-stage coupling, the gain control's three-band interpolator before the second,
// a -8.5 dB low shelf before the third), the 4x cascades between them, decimation and a 70 Hz
// output coupling. Each stage's resting output is removed, so silence gives exactly zero.
class Jcm800Preamp {
public:
    Jcm800Preamp(int blockSize, float sampleRate);

    // blockSize samples; out may be in itself.
    void process(const float* in, float* out);
    // Looked up at the base rate (the interpolator runs at the 4x rate); NaN as 0.
    void setGain(float value, bool immediate);
    float getGain() const { return gain_; }
    void reset();

    static constexpr int kFactor = 4;

private:
    int blockSize_;
    float sampleRate_;
    float gain_ = 0.5f;
    OnePoleLag inputCoupling_;
    OnePoleLag interStage_;
    OnePoleLag outputCoupling_;
    TubeStage stage1_;
    TubeStage stage2_;
    TubeStage stage3_;
    TubeStage stage4_;
    UpDownSampler::UpSampleFilter46 filter1_;
    UpDownSampler::UpSampleFilter46 filter2_;
    UpDownSampler::UpSampleFilter46 filter3_;
    OneDli gainControl_;
    AmpShelf shelf_;
    std::vector<float> base_;
    std::vector<float> over_;
};

// The Jcm800 power amp: the shared 4x push-pull stage with the Jcm800's tubes, couplings and presence.
class Jcm800PowerAmp : public PushPullPowerAmp4x {
public:
    Jcm800PowerAmp(int blockSize, float sampleRate);
};

// A British single-channel head, in mono: input level / 4.2426, the four-triode preamp, a 10 Hz
// DC blocker, the interpolated three-knob tone stack, the presence interpolator, the push-pull power
// amp with master and bias, a power-supply sag driven by the power amp's output, a fixed
// four-filter output equaliser and +8.08 dB, written to both outputs.
//
// Setters on the unit's control path, serialised with process() on its audio thread; everything is
// allocated at construction.
class Jcm800 : public StandardAmpAlgorithmInterface {
public:
    Jcm800(int blockSize, float sampleRate, float level);

    void process(float* inL, float* inR, float* outL, float* outR);
    void processMono(const float* in, float* out);
    // Clears every filter, lag and interpolator state and the supply's envelope, and lands the
    // glides on their targets. The preamp's four and the power amp's two tube stages keep their
    // coupling and bias-shift states, so the amp does not come back as a fresh one; that is all it
    // keeps.
    void reset();

    void setGain(float value, bool immediate) override { preamp_.setGain(value, immediate); }
    void setBass(float value, bool immediate) override { ampblocks::setTone(tone_, 1, value, immediate); }
    void setMid(float value, bool immediate) override { ampblocks::setTone(tone_, 2, value, immediate); }
    void setTreb(float value, bool immediate) override { ampblocks::setTone(tone_, 3, value, immediate); }
    void setBias(float value, bool immediate) override;
    void setSag(int value, bool immediate) override;
    void setMasterVolume(float value, bool immediate) override { powerAmp_.setMasterVolume(value, immediate); }
    void setPresence(float value, bool immediate) override {
        setOneDliControl(presence_, value, sampleRate_, immediate);
    }

    const PushPullPowerAmp4x& powerAmp() const { return powerAmp_; }
    const Jcm800PowerSupply& supply() const { return supply_; }
    // The input scale: the level given at construction over 4.2426.
    float getInputGain() const { return inputGain_; }

    static constexpr float kLevelForUnitScale = 4.2426f;
    static constexpr float kOutputLevel = 2.535885f;

private:
    int blockSize_;
    float sampleRate_;
    float inputGain_;
    Jcm800Preamp preamp_;
    Jcm800PowerSupply supply_;
    ThreeDli tone_;
    Jcm800PowerAmp powerAmp_;
    BqPeak eqPeakMid_;
    BqHpf eqHighPass_;
    BqHighShelf eqHighShelf_;
    BqPeak eqPeakLow_;
    OnePoleLag dcBlocker_;
    OneDli presence_;
    std::vector<float> work_;
    std::vector<float> powerOut_;
    std::vector<float> mono_;
};
