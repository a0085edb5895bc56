#pragma once

#include <vector>

#include "amp/common/AmpBlockHelpers.h"
#include "amp/common/AmpPowerSupplies.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "common/TubeStage.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/OneDli.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/ThreeBandTone.h"
#include "dsp4-math/ThreeDli.h"
#include "dsp4-math/UpDownSampler.h"

// The Silvertone preamp at three times the rate: repetition upsampling, the gain network (a level
// control whose response changes with the knob), one triode, the anti-aliasing cascade, a 10 Hz DC
// blocker and decimation by 3.
//
// Audio thread of the owning amp; process() takes exactly blockSize samples and allocates nothing.
class SilvertonePreamp {
public:
    SilvertonePreamp(int blockSize, float sampleRate);

    // blockSize samples, in place.
    void process(float* block);
    // 0..1 (clamped by the network, NaN as 0).
    void setGain(float value, bool immediate);
    float getGain() const { return gain_; }
    void reset();

    static constexpr int kFactor = 3;

private:
    int blockSize_;
    OnePoleLag dcBlocker_;
    OneDli gainNetwork_;
    TubeStage triode_;
    UpDownSampler::UpSampleFilter36 antiAlias_;
    std::vector<float> oversampled_;
    float oversampledRate_;
    float gain_ = 0.5f;
};

// The Silvertone power amp at three times the rate: the anti-imaging cascade, two drivers whose grid
// bias shifts under overdrive (a cascade after each), a phase inverter, the push-pull pair of power
// tubes (a cascade after each), (B - A) / 2, a 10 Hz DC blocker and decimation. The bias knob moves
// both power tubes' grids from -20 V (0) to -8 V (1).
class SilvertonePowerAmp {
public:
    SilvertonePowerAmp(int blockSize, float sampleRate);

    void process(const float* in, float* out);
    // A NaN or infinite knob keeps the last bias; others extrapolate past 0..1.
    void setBias(float knob);
    // The bias of power tube 1 (half A) and of power tube 2 (half B), which the knob moves alike.
    float biasOffset() const { return powerTube1_.params().bias; }
    float biasOffsetB() const { return powerTube2_.params().bias; }
    void reset();

private:
    int blockSize_;
    OnePoleLag dcBlocker_;
    TubeStageBiasShift driver1_;
    TubeStageBiasShift driver2_;
    TubeStage powerTube1_;
    TubeStage powerTube2_;
    UpDownSampler::UpSampleFilter36 afterDriver1_;
    UpDownSampler::UpSampleFilter36 afterDriver2_;
    UpDownSampler::UpSampleFilter36 afterTube1_;
    UpDownSampler::UpSampleFilter36 afterTube2_;
    UpDownSampler::UpSampleFilter36 antiImaging_;
    std::vector<float> halfA_;
    std::vector<float> halfB_;
};

// A small valve combo in mono: input level / 4.2426, the 3x preamp, a 10 Hz DC blocker, the
// interpolated three-knob tone stack, the 3x push-pull power amp with bias, the power-supply sag
// (-3 dB output), -3.01 dB into a fixed voicing (+3.01 dB shelf above 3030 Hz and three nearly flat
// peaks), a mid band whose middle gain follows the Mid knob (0.01 .. 0.999 between 100 Hz and 2 kHz)
// and +8.75 dB, the same block on both outputs. The mid band's gains rise from 0 when built, so the
// output fades in over the first 50 ms or so.
//
// Setters on the unit's control path, serialised with process() on its audio thread; everything
// is allocated at construction. None of the setters logs, apart from the gain network's report of a
// knob outside 0..1.
class Silvertone : public StandardAmpAlgorithmInterface {
public:
    Silvertone(int blockSize, float sampleRate, float level);

    void setGain(float value, bool immediate) override { preamp_.setGain(value, immediate); }
    // Knobs held to 0..1 (NaN as 0); immediate snaps the band gains.
    void setBass(float value, bool immediate) override { ampblocks::setTone(tone_, 1, value, immediate); }
    void setMid(float value, bool immediate) override;
    void setTreb(float value, bool immediate) override { ampblocks::setTone(tone_, 3, value, immediate); }
    void setBias(float value, bool /*immediate*/) override { powerAmp_.setBias(value); }
    // 0, 1 or 2 (clamped).
    void setSag(int value, bool /*immediate*/) override { supply_.setSag(value); }

    // The outputs are written last: they may be the input arrays.
    void process(const float* inL, const float* inR, float* outL, float* outR);
    // One block of the mono input into out (which may be in).
    void processBlock(const float* in, float* out);
    void reset();

    const SilvertonePreamp& preamp() const { return preamp_; }
    const SilvertonePowerAmp& powerAmp() const { return powerAmp_; }
    const SilvertonePowerSupply& supply() const { return supply_; }

    static constexpr float kLevelForUnitScale = 4.2426f;
    // 10^-0.1505 (-3.01 dB), as its nearest float; a rounded 0.70670 in its place would be
    // -3.015 dB and disagree with both the power and the dB figure.
    static constexpr float kEqGain = 0.7071312f;
    static constexpr float kOutputGain = 2.739018f; // +8.75 dB

private:
    int blockSize_;
    float inputGain_;
    SilvertonePreamp preamp_;
    SilvertonePowerSupply supply_;
    ThreeDli tone_;
    SilvertonePowerAmp powerAmp_;
    BqHighShelf shelf_;
    BqPeak lowPeak_;
    BqPeak midPeak_;
    BqPeak highPeak_;
    ThreeBandTone midBand_;
    OnePoleLag dcBlocker_;
    std::vector<float> powerOut_;
    std::vector<float> work_;
    std::vector<float> input_;
};
