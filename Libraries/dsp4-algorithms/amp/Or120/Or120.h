#pragma once

#include <vector>

#include "amp/common/AmpBlockHelpers.h"
#include "amp/common/AmpPowerSupplies.h"
#include "amp/common/PushPullPowerAmp4x.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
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

// The Or120 preamp at five times the rate: an 84 Hz input coupling, the anti-imaging cascade, triode
// 1, a -6 dB shelf above about 320 Hz, a 94 Hz coupling, a 1508 Hz low-pass, the gain voicing (-60 dB
// lows and mids and -40 dB highs at gain 0), triode 2, low-passes at 2300 and 2800 Hz, an 84 Hz
// coupling, triode 3, the anti-aliasing cascade and decimation. Every triode removes its curve's
// resting output, so silence stays silent.
//
// Audio thread of the owning amp; process() takes exactly blockSize samples and allocates nothing.
class Or120Preamp {
public:
    Or120Preamp(int blockSize, float sampleRate);

    // blockSize samples from first into out (out may equal first).
    void process(const float* first, const float* last, float* out);
    // Knob 0..1 (NaN as 0, the rest clamped by the voicing); immediate snaps the band gains.
    void setGain(float value, bool immediate);

    static constexpr int kFactor = 5;

private:
    int blockSize_;
    float oversampledRate_;
    OnePoleLag inputCoupling_;
    UpDownSampler::UpSampleFilter56 antiImaging_;
    AmpShelf shelf_;
    OnePoleLag coupling2_;
    OnePoleLag coupling3_;
    OnePoleLpf lowPass1_;
    OnePoleLpf lowPass2_;
    OnePoleLpf lowPass3_;
    OneDli gainVoicing_;
    TubeStage stage1_;
    TubeStage stage2_;
    TubeStage stage3_;
    UpDownSampler::UpSampleFilter56 antiAliasing_;
    std::vector<float> over_;
};

// A British high-gain head: input level / 4.2426, the preamp, a 10 Hz DC blocker, the three-knob tone
// stack, the push-pull power amp at four times the rate with its master volume ("t30", silent until
// set) and bias (-11 V through -15 V to -19 V), the first-generation sag on the power amp's output
// (-9.46 dB), four voicing filters (+3.46 dB at 128 Hz, a 30 Hz high-pass at -4.43 dB, -4.18 dB at
// 2150 Hz, +3.2 dB above 2700 Hz) and +12.29 dB, the same block on both outputs. Gain, bass, mid,
// treble, bias, sag and master volume come through the amp interface; the rest of it logs
// "<setter> not implemented".
//
// Setters on the unit's control path (knobs 0..1, NaN read as 0); process() on its audio thread, on
// exactly blockSize samples. Nothing is allocated after construction.
class Or120 : public StandardAmpAlgorithmInterface {
public:
    Or120(int blockSize, float sampleRate, float level);

    void setGain(float value, bool immediate) override { preamp_.setGain(value, immediate); }
    void setBass(float value, bool immediate) override { ampblocks::setTone(toneStack_, 1, value, immediate); }
    void setMid(float value, bool immediate) override { ampblocks::setTone(toneStack_, 2, value, immediate); }
    void setTreb(float value, bool immediate) override { ampblocks::setTone(toneStack_, 3, value, immediate); }
    // Knob 0..1, extrapolating outside: the tube stages' bias law runs on past the knob's travel and
    // holds nothing. A NaN reads as 0, as every knob of this amp does: a NaN bias would sit in both
    // output stages and carry into every later sample. An infinite knob leaves the last bias, which
    // the power amp keeps because an infinite bias offset would do the same.
    void setBias(float value, bool /*immediate*/) override { powerAmp_.setBias(value == value ? value : 0.0f); }
    // 0, 1 or 2 (clamped); the envelope carries on.
    void setSag(int value, bool /*immediate*/) override { powerSupply_.setSag(value); }
    // Through the "t30" taper, which runs on past 0..1 (NaN as 0); one step of the block-rate
    // smoother per block, or at once with immediate.
    void setMasterVolume(float value, bool immediate) override { powerAmp_.setMasterVolume(value, immediate); }

    // The outputs are written last: they may be the input arrays.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    const PushPullPowerAmp4x& powerAmp() const { return powerAmp_; }

    static constexpr float kLevelForUnitScale = 4.2426f;
    static constexpr float kOutputGain = 4.1165047f; // +12.29 dB

private:
    int blockSize_;
    float inputLevel_;
    Or120Preamp preamp_;
    OnePoleLag dcBlocker_;
    ThreeDli toneStack_;
    Or120PowerSupply powerSupply_;
    PushPullPowerAmp4x powerAmp_;
    BqPeak lowPeak_;
    BqHpf lowCut_;
    BqPeak midCut_;
    BqHighShelf highShelf_;
    std::vector<float> scratch_;
    std::vector<float> powerOut_;
    std::vector<float> sagGains_;
    std::vector<float> work_;
};
