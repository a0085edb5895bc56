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
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/ThreeDli.h"
#include "dsp4-math/UpDownSampler.h"

// The Plexi87 preamp: a 154 Hz input coupling, the first triode at three times the rate (anti-imaging
// cascade only), a 30 Hz inter-stage coupling, then two branches voiced by the gain knob (a bright
// one behind 244 Hz, a dark one behind 104 Hz) cross-faded by the blend knob (1: bright only, 0: dark
// only; outside 0..1 the cross-fade extrapolates, a NaN or infinity reading as the nearer end), two
// more triodes at five times the rate between the 5x cascades, and a 154 Hz output coupling. Every
// triode removes its curve's resting output, so silence stays silent.
//
// Audio thread of the owning amp; process() takes exactly blockSize samples and allocates nothing.
class Plexi87Preamp {
public:
    Plexi87Preamp(int blockSize, float sampleRate);

    // blockSize samples from first into out (out may equal first).
    void process(const float* first, const float* last, float* out);
    // Knob 0..1 (NaN as 0, the rest clamped by the voicings); jump snaps the band gains.
    void setGain(float value, bool jump);
    // Knob 0..1, any finite value as given; NaN as 0 and an infinity as 1 (+) or 0 (-), since a value
    // that is not finite would hold the cross-fade's smoother there for good. jump sets it at once.
    void setBlend(float value, bool jump);
    // The cross-fade as it stands: one step of its block-rate smoother per processed block.
    float blend() const { return blend_.getCurrent(); }

    static constexpr int kFirstFactor = 3;
    static constexpr int kSecondFactor = 5;

private:
    int blockSize_;
    float sampleRate_;
    OnePoleLag inputCoupling_;
    OnePoleLag brightCoupling_;
    OnePoleLag darkCoupling_;
    OnePoleLag outputCoupling_;
    OnePoleLag interStage_;
    OneDli brightVoicing_;
    OneDli darkVoicing_;
    SmoothedValue blend_;
    TubeStage stage1_;
    TubeStage stage2_;
    TubeStage stage3_;
    UpDownSampler::UpSampleFilter36 antiImaging3_;
    UpDownSampler::UpSampleFilter56 antiImaging5_;
    UpDownSampler::UpSampleFilter56 antiAliasing5_;
    std::vector<float> over3_;
    std::vector<float> over5_;
    std::vector<float> bright_;
    std::vector<float> dark_;
};

// A British head with two blended channels: input level / 4.2426, the preamp, a 10 Hz DC blocker, the
// three-knob tone stack, the presence voicing, the push-pull power amp at four times the rate (the
// bias knob moves both halves' grid from -11 V through -15 V to -19 V), the first-generation sag on
// the power amp's output (-12 dB), -4 dB, four voicing filters (-1.2 dB above 3010 Hz, a 30 Hz
// high-pass, +0.5 dB at 1040 Hz, -0.1 dB at 94 Hz) and +13.64 dB, the same block on both outputs.
// Gain, bass, mid, treble, bias, sag, presence and blend come through the amp interface; the rest of
// it logs "<setter> not implemented".
//
// Setters on the unit's control path (knobs 0..1, NaN read as 0); process() on its audio thread, on
// exactly blockSize samples. Nothing is allocated after construction.
class Plexi87 : public StandardAmpAlgorithmInterface {
public:
    Plexi87(int blockSize, float sampleRate, float level);

    void setGain(float value, bool immediate) override { preamp_.setGain(value, immediate); }
    void setBass(float value, bool immediate) override { ampblocks::setTone(toneStack_, 1, value, immediate); }
    void setMid(float value, bool immediate) override { ampblocks::setTone(toneStack_, 2, value, immediate); }
    void setTreb(float value, bool immediate) override { ampblocks::setTone(toneStack_, 3, value, immediate); }
    // Knob 0..1, extrapolating outside; NaN reads as 0 and infinities keep the last bias, since the
    // bias shift would otherwise turn the power stage's output NaN for good.
    void setBias(float value, bool /*immediate*/) override { powerAmp_.setBias(value == value ? value : 0.0f); }
    // 0, 1 or 2 (clamped); the envelope carries on.
    void setSag(int value, bool /*immediate*/) override { powerSupply_.setSag(value); }
    void setPresence(float value, bool immediate) override;
    void setBlend(float value, bool immediate) override { preamp_.setBlend(value, immediate); }

    // The outputs are written last: they may be the input arrays.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    const Plexi87Preamp& preamp() const { return preamp_; }
    const PushPullPowerAmp4x& powerAmp() const { return powerAmp_; }
    const Plexi87PowerSupply& supply() const { return powerSupply_; }

    static constexpr float kLevelForUnitScale = 4.2426f;
    static constexpr float kPostPowerGain = 0.63095737f; // 10^-0.2, -4 dB
    static constexpr float kOutputGain = 4.8072562f;     // +13.64 dB

private:
    int blockSize_;
    float sampleRate_;
    float inputLevel_;
    Plexi87Preamp preamp_;
    Plexi87PowerSupply powerSupply_;
    ThreeDli toneStack_;
    PushPullPowerAmp4x powerAmp_;
    BqHighShelf highShelf_;
    BqHpf lowCut_;
    BqPeak midPeak_;
    BqPeak lowPeak_;
    OnePoleLag dcBlocker_;
    OneDli presence_;
    std::vector<float> scratch_;
    std::vector<float> powerOut_;
    std::vector<float> sagGains_;
    std::vector<float> work_;
};
