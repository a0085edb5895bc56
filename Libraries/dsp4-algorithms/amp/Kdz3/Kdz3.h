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
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/ThreeDli.h"
#include "dsp4-math/UpDownSampler.h"

// The preamp at five times the rate: an 84 Hz input coupling, three triodes (a -6 dB top shelf, a
// 194 Hz coupling and the gain control's three-band tone before the second, two low-passes at 2308
// and 3150 Hz and an 84 Hz coupling before the third) between the 5x cascades. Each stage's resting
// output is removed, so silence gives exactly zero.
class Kdz3Preamp {
public:
    Kdz3Preamp(int blockSize, float sampleRate);

    void process(float* block);
    // The gain tone looked up at the oversampled rate; NaN as 0.
    void setGain(float value, bool immediate);
    void reset();

    static constexpr int kFactor = 5;

private:
    int blockSize_;
    float oversampledRate_;
    float gain_ = 0.0f;
    OnePoleLag inputCoupling_;
    UpDownSampler::UpSampleFilter56 antiImaging_;
    AmpShelf shelf_;
    OnePoleLag coupling2_;
    OnePoleLag coupling3_;
    OnePoleLpf lowPass1_;
    OnePoleLpf lowPass2_;
    OneDli gainTone_;
    TubeStage stage1_;
    TubeStage stage2_;
    TubeStage stage3_;
    UpDownSampler::UpSampleFilter56 antiAliasing_;
    std::vector<float> over_;
};

// The Kdz3 power amp: the shared 4x push-pull stage with the Kdz3's tubes, couplings and presence.
class Kdz3PowerAmp : public PushPullPowerAmp4x {
public:
    Kdz3PowerAmp(int blockSize, float sampleRate);
};

// The Kdz3 tone stack: the interpolated three-band stack over the Kdz3 tone table (controls 1, 2, 3 =
// bass, mid, treble, starting at 0.5).
class Kdz3Tonestack : public ThreeDli {
public:
    Kdz3Tonestack(int blockSize, float sampleRate);
};

// The Kdz3 presence: the interpolated three-band network over the Kdz3 presence table.
class Kdz3Presence : public OneDli {
public:
    Kdz3Presence(int blockSize, float sampleRate);
};

// A German high-gain head, in mono: input level / 4.2426, the 5x three-triode preamp, a 10 Hz DC
// blocker, the interpolated three-knob tone stack, the presence interpolator, the 4x push-pull power
// amp with master and bias, the power-supply sag, a fixed four-filter output equaliser and +9.27 dB,
// written to both outputs.
//
// Setters on the unit's control path, serialised with process() on its audio thread; everything is
// allocated at construction.
class Kdz3 : public StandardAmpAlgorithmInterface {
public:
    Kdz3(int blockSize, float sampleRate, float level);

    void process(float* inL, float* inR, float* outL, float* outR);
    void reset();

    void setGain(float value, bool immediate) override { preamp_.setGain(value, immediate); }
    void setBass(float value, bool immediate) override { ampblocks::setTone(tone_, 1, value, immediate); }
    void setMid(float value, bool immediate) override { ampblocks::setTone(tone_, 2, value, immediate); }
    void setTreb(float value, bool immediate) override { ampblocks::setTone(tone_, 3, value, immediate); }
    void setPresence(float value, bool immediate) override {
        setOneDliControl(presence_, value, sampleRate_, immediate);
    }
    void setBias(float value, bool /*immediate*/) override { powerAmp_.setBias(value); }
    void setSag(int value, bool /*immediate*/) override { supply_.setSag(value); }
    void setMasterVolume(float value, bool immediate) override { powerAmp_.setMasterVolume(value, immediate); }

    const PushPullPowerAmp4x& powerAmp() const { return powerAmp_; }
    const Kdz3PowerSupply& supply() const { return supply_; }

    static constexpr float kLevelForUnitScale = 4.2426f;
    static constexpr float kOutputLevel = 2.9080935f;

private:
    int blockSize_;
    float sampleRate_;
    float inputGain_;
    Kdz3Preamp preamp_;
    OnePoleLag dcBlocker_;
    Kdz3Tonestack tone_;
    Kdz3Presence presence_;
    Kdz3PowerSupply supply_;
    Kdz3PowerAmp powerAmp_;
    BqHpf eqHighPass_;
    BqPeak eqPeakMid_;
    BqPeak eqPeakLow_;
    BqHighShelf eqHighShelf_;
    std::vector<float> work_;
    std::vector<float> powerOut_;
};
