#pragma once

#include <vector>

#include "amp/common/AmpBlockHelpers.h"
#include "amp/common/AmpPowerSupplies.h"
#include "amp/common/PushPullPowerAmp4x.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "amp/common/ToneControls.h"
#include "common/TubeStage.h"
#include "dsp4-math/OneDli.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/ThreeDli.h"
#include "dsp4-math/UpDownSampler.h"

// The Rect2 preamp at four times the rate: repetition upsampling, MonsterLite's four triodes with a
// 70 Hz coupling each, an anti-aliasing cascade and a 70 Hz high-pass after the first, the gain
// control (a three-band interpolator built at the oversampled rate and looked up at the base rate,
// so its corners sit at four times the table's), a 1595 Hz low-pass before the last, a second
// cascade, decimation by 4 and a 70 Hz high-pass.
//
// Audio thread of the owning amp; process() takes exactly blockSize samples and allocates nothing.
class Rect2Preamp {
public:
    Rect2Preamp(int blockSize, float sampleRate);

    // blockSize samples, in place.
    void process(float* block);
    // 0..1 (clamped by the control, NaN as 0).
    void setGain(float value, bool immediate);
    void reset();

    float getGain() const { return gain_; }

    static constexpr int kFactor = 4;

private:
    int blockSize_;
    float sampleRate_;
    OnePoleLag highPassA_;
    OnePoleLag highPassB_;
    OnePoleLpf lowPass_;
    TubeStage triode1_;
    TubeStage triode2_;
    TubeStage triode3_;
    TubeStage triode4_;
    UpDownSampler::UpSampleFilter46 antiAlias1_;
    UpDownSampler::UpSampleFilter46 antiAlias2_;
    OneDli gainControl_;
    std::vector<float> oversampled_;
    float gain_ = 0.5f;
};

// A high-gain head in mono: input level / 4.2426, the 4x preamp, a 10 Hz DC blocker, the
// interpolated three-knob tone stack, the presence interpolator, the 4x push-pull power amp with
// master volume and bias (the master starts at "t30" of 0.5 and rises from 0 over the first
// blocks), the power-supply sag with its -8 dB output, a fixed output voicing (-2.93 dB at
// 2150 Hz, a 10 Hz high-pass, +2.46 dB above 2700 Hz, +3.22 dB at 105 Hz) and +6.86 dB, the same
// block on both outputs.
//
// Setters on the unit's control path, serialised with process() on its audio thread; everything
// is allocated at construction.
class Rect2 : public StandardAmpAlgorithmInterface {
public:
    Rect2(int blockSize, float sampleRate, float level);

    void setGain(float value, bool immediate) override { preamp_.setGain(value, immediate); }
    // Knobs held to 0..1 (NaN as 0); immediate snaps the band gains.
    void setBass(float value, bool immediate) override { ampblocks::setTone(tone_, 1, value, immediate); }
    void setMid(float value, bool immediate) override { ampblocks::setTone(tone_, 2, value, immediate); }
    void setTreb(float value, bool immediate) override { ampblocks::setTone(tone_, 3, value, immediate); }
    void setPresence(float value, bool immediate) override {
        setOneDliControl(presence_, value, sampleRate_, immediate);
    }
    // Moves both power tubes' grids from -11 V (0) through -15 V (0.5) to -19 V (1), any finite knob as
    // given; a NaN or infinite knob keeps the last bias, which would otherwise turn the grids NaN for good.
    void setBias(float value, bool /*immediate*/) override { powerAmp_.setBias(value); }
    // 0, 1 or 2 (clamped).
    void setSag(int value, bool /*immediate*/) override { supply_.setSag(value); }
    // Logs "setMasterVolume(%4.3f, %d)" under "Rect2PowAmp" on every call.
    void setMasterVolume(float value, bool immediate) override;

    // The outputs are written last: they may be the input arrays.
    void process(const float* inL, const float* inR, float* outL, float* outR);
    // The same chain from one mono block; out may be in.
    void processMono(const float* in, float* out);
    void reset();

    const PushPullPowerAmp4x& powerAmp() const { return powerAmp_; }
    // The couplings, drive and curves the power amp is built with.
    static const PushPullPowerAmp4x::Voicing& powerVoicing();
    const Rect2PowerSupply& supply() const { return supply_; }
    const Rect2Preamp& preamp() const { return preamp_; }
    // The bass, middle and treble tone stack, and the presence tone after it.
    const ThreeDli& toneStack() const { return tone_; }
    const OneDli& presenceTone() const { return presence_; }
    // The four-section output equaliser the block ends with.
    const FourBiquadCascade& outputEq() const { return voicing_; }
    // The 10 Hz DC blocker behind the preamp.
    const OnePoleLag& dcBlocker() const { return dcBlocker_; }
    // The mono input's scale: the built level over kLevelForUnitScale.
    float getInputScale() const { return inputScale_; }

    static constexpr float kLevelForUnitScale = 4.2426f;
    static constexpr float kOutputLevel = 2.2037423f; // +6.86 dB

private:
    int blockSize_;
    float sampleRate_;
    float inputScale_;
    Rect2Preamp preamp_;
    Rect2PowerSupply supply_;
    ThreeDli tone_;
    PushPullPowerAmp4x powerAmp_;
    FourBiquadCascade voicing_;
    OnePoleLag dcBlocker_;
    OneDli presence_;
    std::vector<float> work_;
    std::vector<float> powerOut_;
    std::vector<float> sagGains_;
    std::vector<float> mono_;
};
