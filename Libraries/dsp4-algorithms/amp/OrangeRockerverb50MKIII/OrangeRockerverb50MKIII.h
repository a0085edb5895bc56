#pragma once

#include <vector>

#include "amp/OrangeRockerverb50MKIII/OrangeRockerverb50MKIIIFilters.h"
#include "dsp4-math/BiQuad.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The OrangeRockerverb50MKIII preamp. At the base rate: a +3 dB low shelf at 60 Hz, the fixed
// first-stage sections (inverting, one sample late, gently shaped) and a bell that follows the
// smoothed gain (+2 dB at 175 Hz with Gain at 0 to +6 dB at 5 Hz at full). At four times the rate:
// four triodes with the two gain networks, the coupling network and the tone stack between them, and
// a mid-dependent level (-0.88 dB at Mid 0 to +0.73 dB at 1). Back at the base rate: a +3 dB low shelf
// at 40 Hz, a bright shelf at 500 Hz that falls to -2.5 dB at full gain, and -8.74 dB.
//
// The gain smoother (0.2 s) and the mid smoother step once per block; the bell, the bright shelf and
// the mid level are retuned once per block. Knob setters take the clamped knob (0..1).
class OrangeRockerverb50MKIIIPreamp {
public:
    // The levels after the first three triodes, at four times the rate (-0.21, -1.05 and -0.92 dB),
    // and the preamp's output level (-8.74 dB).
    static constexpr float kStage1Scale = 0.9761f;
    static constexpr float kStage2Scale = 0.8863f;
    static constexpr float kStage3Scale = 0.8996f;
    static constexpr float kOutputScale = 0.3655948f;

    OrangeRockerverb50MKIIIPreamp(int blockSize, float sampleRate);

    // blockSize samples of [first, last) into out; [first, last) is filtered in place on the way.
    void process(float* first, float* last, float* out);

    void setGain(float knob, bool immediate);
    void setBass(float knob, bool immediate);
    void setMid(float knob, bool immediate);
    void setTreble(float knob, bool immediate);
    void setVolume(float knob, bool immediate);

    // The smoothed gain law's value of the last block.
    float gainValue() const { return gain_.getCurrent(); }
    // The smoothed mid of the last block.
    float midValue() const { return mid_.getCurrent(); }
    const BqHighShelf& brightShelf() const { return brightShelf_; }
    const SVBell& gainBell() const { return gainBell_; }
    const OrangeRockerverb50MKIIITonestack& tonestack() const { return tonestack_; }
    // The level ahead of the tone stack for the smoothed mid m of a block: 0.9038 at 0 to 1.088 at 1.
    static float midLevel(float mid) { return 0.9038f + 0.1842f * mid; }
    const OrangeRockerverb50MKIIIGainFilter1& gainFilter1() const { return gainFilter1_; }
    const OrangeRockerverb50MKIIIGainFilter2& gainFilter2() const { return gainFilter2_; }
    // The oversampler whose up-sampling and down-sampling filters run around the 4x section.
    const UpDownSampler& oversampler() const { return oversampler_; }

private:
    int blockSize_;
    TaperPiecewiseLinear gainTaperA_;
    TaperPiecewiseLinear gainTaperB_;
    TaperPiecewiseLinear trebleTaper_;
    TaperPiecewiseLinear midTaper_;
    TaperPiecewiseLinear bassTaper_;
    TaperPiecewiseLinear volumeTaper_;
    int oversampledLength_;
    // Four times the rate with the order-10 anti-imaging and anti-aliasing pair it selects.
    UpDownSampler oversampler_;
    std::vector<float> output_;
    std::vector<float> oversampled_;
    BiQuad firstStage_[3];
    SVLowShelf inputShelf_;
    SVLowShelf outputShelf_;
    CurveStage<CubicSpline<65, float>> stage1_;
    CurveStage<CubicSpline<65, float>> stage2_;
    CurveStage<CubicSpline<65, float>> stage3_;
    CurveStage<CubicSpline<65, float>> stage4_;
    SVBell gainBell_;
    BqHighShelf brightShelf_;
    // Gain stages 1 and 2 and the coupling stage of the 4x section, between the triodes: the networks
    // around the Gain pot's two gangs and the fixed coupling network, each run in place over the
    // oversampled block. They are held by the names their own filter classes define (GainFilter1,
    // GainFilter2, CouplingFilter, beside the tone stack); "gain stage" and "coupling stage" name
    // their place in the block, not another class.
    OrangeRockerverb50MKIIIGainFilter1 gainFilter1_;
    OrangeRockerverb50MKIIIGainFilter2 gainFilter2_;
    OrangeRockerverb50MKIIICouplingFilter coupling_;
    OrangeRockerverb50MKIIITonestack tonestack_;
    SmoothedValue mid_;
    SmoothedValue gain_;
    StandardTaper gainLaw_;
};

// The push-pull output stage, at four times the rate: +8.19 dB, the two halves through their drivers
// and power tubes (whose grid bias follows overshoots above 9.66 with a 6.62 ms attack and relaxes
// over 26.47 ms), summed with the constant that cancels their idle outputs, and a 2 Hz DC blocker
// back at the base rate. No controls, no sag.
class OrangeRockerverb50MKIIIPowerAmp {
public:
    OrangeRockerverb50MKIIIPowerAmp(int blockSize, float sampleRate);

    // blockSize samples in place.
    void process(float* block);

    // The running grid-bias shift of each power tube.
    float bias1() const { return power1_.settings().bias; }
    float bias2() const { return power2_.settings().bias; }

private:
    int blockSize_;
    int oversampledLength_;
    UpDownSampler::UpSampleFilter410 antiImaging_;
    UpDownSampler::UpSampleFilter410 antiAliasing_;
    std::vector<float> half1_;
    std::vector<float> half2_;
    CurveStage<CubicSpline<64, float>> driver1_;
    CurveStage<CubicSpline<64, float>> driver2_;
    CurveStage<CubicSpline<64, float>> power1_;
    CurveStage<CubicSpline<64, float>> power2_;
    OnePoleLag dcBlocker_;
};

// The OrangeRockerverb50MKIII valve amp: Gain, Bass, Mid, Treble and Volume, each a knob from 0 to 1
// (above 1 acts as 1; below 0, and NaN, as 0); the preamp, the power stage, then -36.57 dB and a
// polarity inversion. The unit writes (L + R) / 2 into getInputBuffer(), runs process over it and
// copies the output to both sides.
//
// It runs at 44,100 Hz only: the constructor throws vlx::Exception at any other rate (NaN included).
// The unit on the cabinet base never gets this far at another rate: that base is built first, and its
// cabinet stage (the speaker impedance models, voiced for 44,100 Hz as well) refuses the rate with its
// own message, so that unit's constructor passes on the cabinet's exception rather than this one.
// Setters take immediate true on a control's initialisation (smoothed values jump, the networks they
// retune clear their history) and false on a later change (they glide). Setters and process belong to
// the one thread that owns the unit; nothing allocates after construction. Every block holds the
// constructed block size (any size; the fixed sections finish a block that is not a multiple of 8 one
// sample at a time).
class OrangeRockerverb50MKIII {
public:
    static constexpr float kSampleRate = 44100.0f;

    OrangeRockerverb50MKIII(int blockSize, float sampleRate);

    void setGain(float knob, bool immediate);
    void setBass(float knob, bool immediate);
    void setMid(float knob, bool immediate);
    void setTreble(float knob, bool immediate);
    void setVolume(float knob, bool immediate);

    float* getInputBuffer() { return input_.data(); }
    // One block from [first, last) (overwritten) into out.
    void process(float* first, float* last, float* out);

    const OrangeRockerverb50MKIIIPreamp& preamp() const { return preamp_; }
    const OrangeRockerverb50MKIIIPowerAmp& powerAmp() const { return powerAmp_; }

private:
    int blockSize_;
    std::vector<float> input_;
    OrangeRockerverb50MKIIIPreamp preamp_;
    OrangeRockerverb50MKIIIPowerAmp powerAmp_;
};
