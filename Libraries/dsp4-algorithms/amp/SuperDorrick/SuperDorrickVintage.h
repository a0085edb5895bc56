#pragma once

#include <vector>

#include "amp/SuperDorrick/SuperDorrick.h"
#include "amp/common/PushbuttonFilters.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "amp/common/SuperDorrickChain.h"
#include "common/CubicSplineDistortionMinMax.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/ThreeDli.h"
#include "dsp4-math/UpDownSampler.h"

// The vintage channel's preamp, in two stages around the tone section: the first triode at three
// times the rate with a 23 Hz coupling; then the gain (-40 .. 0 dB on the "t30" taper, starting at 0),
// the bright switch (+5.22 dB above 1 kHz), a 3x oversampled spline distortion swinging between
// -1.32 and +2.12 and a 10 Hz DC blocker.
//
// Audio thread of the owning amp; both stages allocate nothing and take exactly blockSize samples.
class SuperDorrickVintagePreAmp {
public:
    SuperDorrickVintagePreAmp(int blockSize, float sampleRate, const char* logTag);
    void processFirstStage(float* block);
    void processSecondStage(float* block);
    // NaN and infinite knobs are ignored.
    void setGain(float knob, bool immediate);
    void setBright(bool on, bool immediate);
    void reset();

    float gainTarget() const { return gain_.getTarget(); }

private:
    int blockSize_;
    const char* logTag_;
    OnePoleLag coupling_;
    OnePoleLag dcBlocker_;
    PiecewiseCubic triode_;
    CubicSplineDistortionMinMax spline_;
    UpDownSampler::UpSampleFilter36 antiImaging_;
    UpDownSampler::UpSampleFilter36 antiAliasing_;
    SmoothedValue gain_;
    StandardTaper gainTaper_;
    UpDownSampler sampler_;
    PushbuttonBqHighShelf bright_;
    std::vector<float> stage_;
    std::vector<float> oversampled_;
};

// One of the vintage channel's two tone stacks: a fixed low peak, the interpolated three-knob stack
// and, for the deep stack, +1 dB.
class SuperDorrickVintageTonestackStack : public PushbuttonFilters::IFilter {
public:
    SuperDorrickVintageTonestackStack(int blockSize, float sampleRate, bool deep);
    float* process(float* block) override;
    ThreeDli& tone() { return tone_; }
    void reset();

private:
    int blockSize_;
    float outputGain_;
    ThreeDli tone_;
    BqPeak peak_;
};

// The tone section: the deep and not-deep stacks, both always running, cross-faded per block by the
// deep switch (10 ms), which always fades.
class SuperDorrickVintageTonestack {
public:
    SuperDorrickVintageTonestack(int blockSize, float sampleRate);
    void process(float* block) { deepSwitch_.process(block); }
    // Knobs held to 0..1 (NaN as 0); the weights glide.
    void setBass(float knob);
    void setMid(float knob);
    void setTreb(float knob);
    void setDeep(bool on) { deepSwitch_.setEnabled(on); }
    void reset();

private:
    SuperDorrickVintageTonestackStack deep_;
    SuperDorrickVintageTonestackStack notDeep_;
    PushbuttonFilters deepSwitch_;
};

// The SuperDorrick bass amp's vintage channel, in mono: the input scale, the first preamp stage, the
// tone section, -0.25 dB inverted, the second preamp stage, then the master volume (-30 .. +10.62 dB
// on the "t30" taper), the 40 Hz high-pass, the push-pull power amp, the sag and the output scaling,
// to both outputs. SuperDorrickKVVintageACD is the same amp with its own logs and final gain.
//
// Setters on the unit's control path, serialised with process() on its audio thread; everything is
// allocated at construction.
class SuperDorrickVintageCore : public StandardAmpAlgorithmInterface {
public:
    void setGain(float value, bool immediate) override { preamp_.setGain(value, immediate); }
    void setBass(float value, bool /*immediate*/) override { tonestack_.setBass(value); }
    void setMid(float value, bool immediate) override;
    void setTreb(float value, bool immediate) override;
    void setMasterVolume(float value, bool immediate) override;
    void setBrightSw(bool on, bool immediate) override { preamp_.setBright(on, immediate); }
    void setDeep(bool on, bool immediate);
    void setSupplySetting(int setting) { chain_.supply().selectSetting(setting); }

    // The outputs are written last: they may be the input arrays.
    void process(const float* inL, const float* inR, float* outL, float* outR);
    void reset();

    const SuperDorrickVintagePreAmp& preamp() const { return preamp_; }
    const SuperDorrickOutputChain& chain() const { return chain_; }

protected:
    SuperDorrickVintageCore(int blockSize, float sampleRate, float inputScale, const char* tag, const char* preampTag,
                            float finalGain, const SuperDorrickPowerSupply& supply);
    ~SuperDorrickVintageCore() override = default;

private:
    const char* tag_;
    int blockSize_;
    float inputScale_;
    SuperDorrickVintagePreAmp preamp_;
    SuperDorrickVintageTonestack tonestack_;
    SuperDorrickOutputChain chain_;
    StandardTaper masterTaper_;
    std::vector<float> work_;
};

class SuperDorrickVintage : public SuperDorrickVintageCore {
public:
    SuperDorrickVintage(int blockSize, float sampleRate, float inputScale);
    static constexpr float kFinalGain = 1.45998466f; // +3.29 dB
};
