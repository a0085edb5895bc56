#pragma once

#include <array>
#include <vector>

#include "amp/common/AmpPowerSupplies.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "common/KestrilTonestacks.h"
#include "common/TubeStage.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqLpf.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/ChamberlinSvf.h"
#include "dsp4-math/OneDli.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/UpDownSampler.h"

// The MonsterLite preamp at five times the base rate: -0.3 dB, repetition upsampling, four
// triodes with an anti-aliasing cascade after the first, third and fourth, a 5 Hz high-pass and
// the gain control after the first, a 1595 Hz low-pass before the last, decimation by 5, a 5 Hz
// high-pass, +6 dB at 82 Hz, -15 dB at 1 kHz, a 2320 Hz low-pass and -10 dB. The wet path,
// inverted and at -24 dB, is blended with the dry block by a per-block smoother (the blend
// starts at 0: a new preamp passes the dry input only).
//
// Audio thread of the owning amp; every buffer is sized at construction, process() allocates
// nothing and takes exactly blockSize samples.
class MonsterLitePreamp {
public:
    MonsterLitePreamp(int blockSize, float sampleRate);

    // blockSize samples, in place.
    void process(float* block);
    // Gain 0..1, held there by the gain control's table (a value outside it is logged; a NaN counts
    // as 0).
    void setGain(float value, bool immediate);
    // Blend to the driven path's share 0.01 + 0.99 x blend, taken as given outside 0..1 too; a value
    // that is not finite is ignored and a magnitude past 1e6 counts as 1e6 (reasons at the setter).
    void setBlend(float value, bool immediate);

    static constexpr int kOversampling = 5;

private:
    int blockSize_;
    float oversampledRate_;
    std::array<UpDownSampler::UpSampleFilter56, 4> antiAlias_;
    OnePoleLag highPassA_;
    OnePoleLag highPassB_;
    OneDli gainControl_;
    OnePoleLpf lowPass_;
    BqPeak lowPeak_;
    BqPeak midCut_;
    BqLpf outputLowPass_;
    SmoothedValue blend_;
    TubeStage triode1_;
    TubeStage triode2_;
    TubeStage triode3_;
    TubeStage triode4_;
    std::vector<float> dry_;
    std::vector<float> oversampled_;
};

// The power-amp stage pair that the bias knob moves. The amp's output voicing stands in for it and
// process never runs it, so it keeps the bias of its two stages and nothing else.
class MonsterLitePowerAmp {
public:
    MonsterLitePowerAmp(int blockSize, float sampleRate) : blockSize_(blockSize), sampleRate_(sampleRate) {}
    // The bias of both stages, as given.
    void setBias(float value) { biasA_ = biasB_ = value; }
    float bias() const { return biasA_; }

private:
    [[maybe_unused]] int blockSize_;
    [[maybe_unused]] float sampleRate_;
    float biasA_ = 0.0f;
    float biasB_ = 0.0f;
};

// A reduced-cost bass amp: input scale level / 6.7741, the MonsterLite preamp, a three-band
// parametric tone stack with a sweepable middle (50 Hz Q 0.6, 700 Hz Q 0.7, 8 kHz Q 1, each knob
// -15 .. +15 dB), +27.6 dB, the first-generation power-supply sag and a fixed output voicing in
// place of a power amp (-2.93 dB at 2150 Hz, a 10 Hz high-pass, +2.46 dB above 2700 Hz, +3.22 dB
// at 105 Hz), inverted and +24.25 dB, the same block on both outputs. The bias knob is accepted
// and changes nothing: there is no simulated power amp for it to move.
//
// Setters on the unit's control path; process() on its audio thread, on exactly blockSize
// samples. Nothing is allocated after construction.
class MonsterLite : public StandardAmpAlgorithmInterface {
public:
    MonsterLite(int blockSize, float sampleRate, float level);

    void setGain(float value, bool immediate) override { preamp_.setGain(value, immediate); }
    // Knobs 0..1 for -15 .. +15 dB, unclamped (NaN and amplitudes out of float ignored); immediate
    // is ignored.
    void setBass(float value, bool immediate) override;
    void setMid(float value, bool immediate) override;
    void setTreb(float value, bool immediate) override;
    // Hz, as given beyond the knob's 150 .. 3000 Hz too (the tone stack keeps its design within
    // 10 Hz .. half the rate less 10 Hz; NaN ignored).
    void setMidfreq(float hz, bool immediate) override;
    // Held by the power-amp pair, which process does not run (the fixed output voicing stands in
    // for it): the output does not change.
    void setBias(float value, bool /*immediate*/) override { powerAmp_.setBias(value); }
    float powerAmpBias() const { return powerAmp_.bias(); }
    // 0, 1 or 2 (clamped).
    void setSag(int value, bool /*immediate*/) override { powerSupply_.setSag(value); }
    void setBlend(float value, bool immediate) override { preamp_.setBlend(value, immediate); }

    // The outputs are written last: they may be the input arrays.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    static constexpr float kLevelForUnitScale = 6.7741f;
    static constexpr float kDrive = 24.0f;
    static constexpr float kVoicingInput = 0.78976f;
    static constexpr float kOutputGain = 16.307692f;

private:
    int blockSize_;
    float inputScale_;
    MonsterLitePreamp preamp_;
    MonsterLitePowerAmp powerAmp_;
    MonsterLiteTonestack toneStack_;
    MonsterLitePowerSupply powerSupply_;
    BqPeak presenceCut_;
    ChamberlinSvf lowCut_;
    BqHighShelf shelf_;
    BqPeak lowPeak_;
    std::vector<float> sagGains_;
    std::vector<float> sagged_;
    std::vector<float> input_;
};
