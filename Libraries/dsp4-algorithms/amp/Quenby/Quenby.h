#pragma once

#include <vector>

#include "amp/common/AmpBlockHelpers.h"
#include "amp/common/AmpPowerSupplies.h"
#include "amp/common/PushPullPowerAmp4x.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "common/TubeStage.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqHpf.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/OneDli.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/ThreeDli.h"
#include "dsp4-math/UpDownSampler.h"

// The Quenby preamp at four times the rate: a 234 Hz input high-pass, repetition upsampling through
// the anti-imaging cascade, then for each of the first two triodes a 50 Hz coupling and a gain
// control (a three-band interpolator: gain ahead of the first triode, gain2 ahead of the second),
// an inter-stage cascade and a 124 Hz coupling before the third, the anti-aliasing cascade,
// decimation by 4 and a 50 Hz high-pass. Each triode removes its curve's resting output, so silence
// stays silent. Both gains start at 0 (about -55 dB into the first triode).
//
// Audio thread of the owning amp; process() takes exactly blockSize samples and allocates nothing.
class QuenbyPreamp {
public:
    QuenbyPreamp(int blockSize, float sampleRate);

    // [first, first + blockSize) into out, which may be first.
    void process(const float* first, const float* last, float* out);
    // Knobs clamped to 0..1 by the interpolators (NaN as 0); init snaps the band weights.
    void setGain(float knob, bool init);
    void setGain2(float knob, bool init);
    float getGain() const { return gain_; }
    float getGain2() const { return gain2_; }
    void reset();

    static constexpr int kFactor = 4;

private:
    int blockSize_;
    OnePoleLag inputHighPass_;
    UpDownSampler::UpSampleFilter46 antiImaging_;
    OnePoleLag coupling1_;
    OnePoleLag coupling2_;
    OnePoleLag outputHighPass_;
    OneDli tone1_;
    OneDli tone2_;
    OnePoleLag coupling3_;
    TubeStage stage1_;
    TubeStage stage2_;
    TubeStage stage3_;
    UpDownSampler::UpSampleFilter46 interStage_;
    UpDownSampler::UpSampleFilter46 antiAliasing_;
    std::vector<float> oversampled_;
    std::vector<float> base_;
    float oversampledRate_;
    float gain_ = 0.0f;
    float gain2_ = 0.0f;
};

// Quenby's output voicing: a 60 Hz high-pass, +3.2 dB above 2700 Hz, +4.92 dB at 128 Hz and +5.2 dB at
// 1 kHz in series. process runs blockSize samples and uses the input block as its second buffer, so
// the input ends holding the shelf's output; out may be first. Allocates only at construction.
class QuenbyVoicingEQ {
public:
    QuenbyVoicingEQ(int blockSize, float sampleRate);

    void process(float* first, float* last, float* out);
    void reset();

private:
    BqHpf highPass_;
    BqHighShelf shelf_;
    BqPeak lowPeak_;
    BqPeak midPeak_;
    std::vector<float> work_;
};

// A two-gain British-voiced head in mono: input level / 4.2426, the 4x preamp, a 10 Hz DC blocker,
// the interpolated three-knob tone stack, the 4x push-pull power amp with master volume and bias,
// the power-supply sag (-7 dB output), a fixed output voicing (60 Hz high-pass, +3.2 dB above
// 2700 Hz, +4.92 dB at 128 Hz, +5.2 dB at 1 kHz) and +5.09 dB, the same block on both outputs.
// The master volume starts at 0, so a new Quenby is silent until its unit first initialises it:
// the host initialises every control of a unit it builds (the preset's value, or the stored default
// where the preset has none).
//
// Setters on the unit's control path, serialised with process() on its audio thread; everything
// is allocated at construction.
class Quenby : public StandardAmpAlgorithmInterface {
public:
    Quenby(int blockSize, float sampleRate, float level);

    void setGain(float value, bool immediate) override { preamp_.setGain(value, immediate); }
    void setGain2(float value, bool immediate) override { preamp_.setGain2(value, immediate); }
    // Knobs held to 0..1 (NaN as 0); immediate snaps the band weights.
    void setBass(float value, bool immediate) override { ampblocks::setTone(tone_, 1, value, immediate); }
    void setMid(float value, bool immediate) override { ampblocks::setTone(tone_, 2, value, immediate); }
    void setTreb(float value, bool immediate) override { ampblocks::setTone(tone_, 3, value, immediate); }
    // Both power tubes' grids from -11 V (0) through -15 V (0.5) to -19 V (1), from the next block;
    // a NaN or infinite knob keeps the last bias.
    void setBias(float value, bool /*immediate*/) override { powerAmp_.setBias(value); }
    // 0, 1 or 2 (clamped).
    void setSag(int value, bool /*immediate*/) override { supply_.selectSetting(value); }
    void setMasterVolume(float value, bool immediate) override { powerAmp_.setMasterVolume(value, immediate); }

    // The outputs are written last: they may be the input arrays.
    void process(const float* inL, const float* inR, float* outL, float* outR);
    // The same chain on one mono block; out may be in.
    void processMono(const float* in, float* out);
    void reset();

    const QuenbyPreamp& preamp() const { return preamp_; }
    const PushPullPowerAmp4x& powerAmp() const { return powerAmp_; }
    const QuenbyPowerSupply& supply() const { return supply_; }
    // The scale on the mono input: the constructor's level / 4.2426.
    float getInputScale() const { return inputLevel_; }

    static constexpr float kLevelForUnitScale = 4.2426f;
    static constexpr float kOutputGain = 1.7966101f; // +5.09 dB

private:
    float inputLevel_;
    QuenbyPreamp preamp_;
    OnePoleLag dcBlocker_;
    ThreeDli tone_;
    QuenbyPowerSupply supply_;
    PushPullPowerAmp4x powerAmp_;
    QuenbyVoicingEQ voicing_;
    std::vector<float> work_;
    std::vector<float> powerOut_;
    std::vector<float> mono_;
    int blockSize_;
};
