#pragma once

#include <array>
#include <vector>

#include "amp/common/PowerSupply2.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "amp/common/TonestackCore.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/FirstOrderShelf.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedPair.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The PellumIV gain knob as two gain-dependent first-order shelves at four times the base rate; a new
// gain takes effect at once.
class PellumIVGainNetwork {
public:
    PellumIVGainNetwork(int blockSize, float sampleRate);
    void process(float* block);
    // The first count samples (at most the block) in place, one part of a block after another.
    void process(float* block, int count);
    void setGain(float knob);
    void reset();

private:
    int blockSize_;
    FirstOrderShelf shelfA_;
    FirstOrderShelf shelfB_;
    std::array<TaperPiecewiseLinear, 6> tapers_;
};

// The PellumIV tone stack: the classic three-pot network (pellumIVToneStackPolynomials: 250 pF, 22 nF,
// 22 nF; 250k treble, 250k bass ("t10"), 25k middle; 100k slope; driven through 38.46k, loaded by 360k)
// recomputed every sample from knobs gliding at 3.2 ms, in double,
// then the Miller shelf of the next stage, which the treble knob moves. Knobs are held within
// 0.01 .. 0.999; NaN is ignored.
class PellumIVToneStack {
public:
    PellumIVToneStack(int blockSize, float sampleRate);
    float process(float x);
    // block[i] = process(block[i]) * gain over count samples; resting knobs skip their steps.
    void processScaled(float* block, int count, float gain);
    void setBass(float value, bool immediate);
    void setMid(float value, bool immediate);
    void setTreble(float value, bool immediate);
    void reset();

private:
    CircuitSection<3> network_;
    SmoothedValue bass_;
    SmoothedValue mid_;
    SmoothedValue treble_;
    // The network is designed for these (bass, mid, treble) and kept while all three hold.
    std::array<float, 3> knobs_{};
    bool haveKnobs_ = false;
    StandardTaper bassTaper_;
    FirstOrderShelf millerShelf_;
    TaperPiecewiseLinear millerGain_;
    TaperPiecewiseLinear millerFreq_;
};

// The PellumIV preamp: a 430 Hz input high-pass; at four times the base rate the first triode and the
// gain network, then either the plain triode or the fat path (a -1 dB bell at 220 Hz, a 130 Hz
// high-pass and its own triode), cross-faded over 20 ms by the Fat switch; back at the base rate a
// treble shelf, the tone stack, +4.08 dB, a 7 kHz low-pass and 15 Hz high-pass; then the second
// triode at four times the base rate. Every triode is followed by a coupling high-pass.
class PellumIVPreamp {
public:
    PellumIVPreamp(int blockSize, float sampleRate);
    void process(float* block);
    void setGain(float knob) { gainNetwork_.setGain(knob); }
    void setFat(bool on) {
        fatOn_ = on;
        on ? fatBlend_.setTargets(0.0f, 1.0f) : fatBlend_.setTargets(1.0f, 0.0f);
    }
    PellumIVToneStack& toneStack() { return toneStack_; }
    void reset();

    static constexpr int kOversampling = 4;

private:
    int blockSize_;
    OnePoleLag coupling4_;
    OnePoleLag coupling1_;
    OnePoleLag outputCoupling_;
    OnePoleLag inputHighPass_;
    SVBell fatBell_;
    OnePoleLag highPass130_;
    FirstOrderShelf toneShelf_;
    OnePoleLpf powerLowPass_;
    OnePoleLag powerHighPass_;
    PellumIVGainNetwork gainNetwork_;
    CurveStage<PiecewiseCubic> stage1_;
    CurveStage<PiecewiseCubic> stage2_;
    CurveStage<PiecewiseCubic> stage3_;
    CurveStage<PiecewiseCubic> stage4_;
    UpDownSampler::UpSampleFilter46 antiAlias_[6];
    SmoothedPair fatBlend_;
    bool fatOn_ = false;
    PellumIVToneStack toneStack_;
    std::vector<float> a_;
    std::vector<float> b_;
};

// The PellumIV power amp at four times the base rate, per sample: input filters, the two
// phase-splitter halves into the two bias-shifting output tubes, negative feedback from the
// transformer's output to the splitter's input, and a 10 Hz DC blocker. The bias knob moves the
// output tubes' threshold from 15.9 (0) to 5.3 (1).
class PellumIVPowerAmp {
public:
    PellumIVPowerAmp(int blockSize, float sampleRate);
    void process(float* block);
    void setBias(float value);
    void reset();
    // Output tube A's (0) or B's (1) bias-shift settings.
    const CurveStageSettings& biasShift(int tube) const { return tube == 0 ? outputA_.shift : outputB_.shift; }

private:
    // An output tube: its curve and its bias shift.
    struct OutputTube {
        PiecewiseCubic curve;
        CurveStageSettings shift;
        float operator()(float x) { return curve.calcWithEnds(biasShiftStep(shift, flushNaN(x))); }
    };
    static OutputTube output(int which, float sampleRate);

    int blockSize_;
    OnePoleLag dcBlocker_;
    OnePoleLpf inputLowPass_;
    SVHpf inputHighPass_;
    SVBell inputBell_;
    PiecewiseCubic driveA_;
    PiecewiseCubic driveB_;
    OutputTube outputA_;
    OutputTube outputB_;
    UpDownSampler::UpSampleFilter46 inFilter_;
    UpDownSampler::UpSampleFilter46 outFilter_;
    float feedback_ = 0.0f;
    std::vector<float> over_;
};

// The PellumIV sag: a PowerSupply2 from the middle row of the amp's sag table, input gain 1.
class PellumIVPowerSupply : public PowerSupply2 {
public:
    explicit PellumIVPowerSupply(float sampleRate);
};

// The PellumIV amp: the preamp, the master volume, the power amp with its feedback, the power-supply
// sag and the output scale (inverting). Mono on the inputs' mean; both outputs equal.
//
// Setters on the owner's control path, process() on its audio thread; nothing allocates after
// construction. A NaN knob is ignored; the gain network and tapers hold knobs within 0 .. 1.
class PellumIV : public StandardAmpAlgorithmInterface {
public:
    // A block size below 1 makes process a no-op.
    PellumIV(int blockSize, float sampleRate) : PellumIV(blockSize, sampleRate, 1.0f) {}
    PellumIV(int blockSize, float sampleRate, float inputLevel);

    void setGain(float value, bool immediate) override;
    void setBass(float value, bool immediate) override;
    void setMid(float value, bool immediate) override;
    void setTreb(float value, bool immediate) override;
    void setBias(float value, bool immediate) override;
    void setSag(int index, bool immediate) override;
    void setMasterVolume(float value, bool immediate) override;
    void setFat(bool on);

    void process(const float* inL, const float* inR, float* outL, float* outR);
    void reset();

    float masterTarget() const { return masterGain_.getTarget(); }

    // The level after the master volume: 10^-1.78825, its nearest float.
    static constexpr float kMasterScale = 0.016283585f;

private:
    int blockSize_;
    float inputLevel_;
    PellumIVPreamp preamp_;
    PellumIVPowerSupply powerSupply_;
    PellumIVPowerAmp powerAmp_;
    SmoothedValue masterGain_;
    TaperPiecewiseLinear masterTaper_;
    std::vector<float> work_;
};
