#pragma once

#include <vector>

#include "amp/common/BV59DorrickPreamp.h"
#include "amp/common/PowerSupply2.h"
#include "dsp4-math/WideSpline.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqHighShelfDouble.h"
#include "dsp4-math/BqPeak2Double.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The BV59Dorrick power amp: a 10 Hz high-pass, the presence shelf (its gain,
// corner and Q and a make-up gain following the smoothed presence knob), then five times per sample
// the anti-imaging filter, the two halves (a drive curve into an output-tube curve each, every
// curve's resting value removed, so silence gives exactly 0) and their difference into the
// anti-aliasing filter; the fifth output through a 10 Hz high-pass, times the make-up.
class BV59DorrickPowerAmp {
public:
    BV59DorrickPowerAmp(int blockSize, float sampleRate);

    // source into destination; they may be the same array.
    void process(const float* source, float* destination);
    // Knob held to 0..1 (NaN as 0); immediate jumps it.
    void setPresence(float knob, bool immediate);

    float makeup() const { return makeup_; }

private:
    int blockSize_;
    UpDownSampler::UpSampleFilter510SBS upFilter_;
    UpDownSampler::UpSampleFilter510SBS downFilter_;
    CubicSpline<82, double> phaseCurveA_;
    CubicSpline<69, double> phaseCurveB_;
    CubicSpline<71, double> outputCurveA_;
    CubicSpline<71, double> outputCurveB_;
    TaperPiecewiseLinear shelfGainTaper_;
    TaperPiecewiseLinear shelfFreqTaper_;
    TaperPiecewiseLinear shelfQTaper_;
    TaperPiecewiseLinear makeupTaper_;
    BqHighShelf presenceShelf_;
    SmoothedValue presence_;
    float lastPresence_ = -1.0f;
    float makeup_ = 1.0f;
    OnePoleHpf inputHpf_;
    OnePoleHpf outputHpf_;
    std::vector<float> shelved_;
    std::vector<float> makeups_;
    std::vector<float> oversampled_;
};

// The fixed output voicing: four peaks (61, 73, 290 and 1800 Hz) and two high shelves (2400 and
// 4000 Hz) in double precision, then -0.96 dB.
class BV59DorrickOutputEq {
public:
    BV59DorrickOutputEq(int blockSize, float sampleRate);
    void process(const float* source, float* destination);

private:
    int blockSize_;
    float gain_;
    BqPeak2Double peak61_;
    BqPeak2Double peak73_;
    BqPeak2Double peak290_;
    BqPeak2Double peak1800_;
    BqHighShelfDouble shelf2400_;
    BqHighShelfDouble shelf4000_;
    std::vector<float> work_;
};

// A two-channel American tweed combo with its bright and normal channels jumpered, in mono: the
// preamp (both input triodes, the channel volumes, the driver, the treble-middle-bass network),
// x10^-0.59 (-11.8 dB), the push-pull power amp with its presence, the power-supply sag, the
// output voicing and x0.01740558, the same block on both outputs. Every setter glides, whatever its
// immediate flag: a control also glides to its first value. The channel volumes start at 0: a new
// amp is silent.
//
// Setters on the unit's control path, serialised with process() on its audio thread; everything is
// allocated at construction.
class BV59Dorrick {
public:
    BV59Dorrick(int blockSize, float sampleRate);

    void setBass(const float& value, bool /*immediate*/) { preamp_.setBass(value, false); }
    void setMiddle(const float& value, bool /*immediate*/) { preamp_.setMiddle(value, false); }
    void setTreble(const float& value, bool /*immediate*/) { preamp_.setTreble(value, false); }
    void setBrightVolume(const float& value, bool /*immediate*/) { preamp_.setBrightVolume(value, false); }
    void setNormalVolume(const float& value, bool /*immediate*/) { preamp_.setNormalVolume(value, false); }
    void setPresence(const float& value, bool /*immediate*/) { powerAmp_.setPresence(value, false); }
    // The gain after the preamp, 10^(dB/20).
    void setPreampTrim(float dB);

    // The outputs are written last: they may be the input arrays.
    void process(const float* inL, const float* inR, float* outL, float* outR);
    // The same chain from one input; destination may be source.
    void processMono(const float* source, float* destination);

    const BV59DorrickPowerAmp& powerAmp() const { return powerAmp_; }

    static constexpr float kOutputGain = 0.01740558f;

private:
    int blockSize_;
    BV59DorrickPreamp preamp_;
    BV59DorrickPowerAmp powerAmp_;
    BV59DorrickOutputEq outputEq_;
    PowerSupply2 powerSupply_;
    // Three block buffers: the chain's work, the mono mix of the inputs and the finished block,
    // which process() copies to both outputs.
    std::vector<float> work_;
    std::vector<float> input_;
    std::vector<float> output_;
    float preampTrim_;
};
