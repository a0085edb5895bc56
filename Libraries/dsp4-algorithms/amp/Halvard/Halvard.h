#pragma once

#include <array>
#include <vector>

#include "amp/common/PowerSupply2.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "common/CircuitSection.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedPair.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The Halvard preamp at three times the rate: a 20 Hz high-pass, two triode paths (the clean
// stage-1 path and the louder stage-2 "fat" path) cross-faded by the fat switch, the gain (smoothed
// per oversampled sample from 0, so the first samples fade in), a -5 dB low shelf at 300 Hz and the
// third triode, between tenth-order anti-imaging and anti-aliasing filters, then a 10 Hz DC blocker.
class HalvardPreamp {
public:
    HalvardPreamp(int blockSize, float sampleRate);
    // [first, last) of the block size into out; out may be first.
    void process(const float* first, const float* last, float* out);

    // Knob through the gain taper (which limits it to 0..1).
    void setGain(float knob, bool immediate);
    void setFat(bool on);

    // The path blend (normal, fat) and the volume, as they stand.
    const SmoothedPair& blend() const { return blend_; }
    const SmoothedValue& volume() const { return gain_; }
    // Read-only views of the fixed filters: the input high-pass, the two paths' DC blockers (normal,
    // fat), the low shelf before the third stage and the output's DC blocker.
    const SVHpf& inputHighPass() const { return highPass_; }
    const OnePoleLag& pathDcBlocker(int path) const { return path == 0 ? dcBlocker1_ : dcBlocker2_; }
    const SVLowShelf& lowShelf() const { return lowShelf_; }
    const OnePoleLag& outputDcBlocker() const { return dcBlockerBase_; }

    static constexpr int kOversampling = 3;
    // The exponents of the three fixed gains, 10^-0.072697 at the input, 10^0.365 on the fat path
    // and 10^0.075 after the volume: each block works them out with the single-precision power
    // function (0.84586877, 2.3173947 and 1.1885022).
    static constexpr float kInputTrimExponent = -0.072697f;
    static constexpr float kFatBoostExponent = 0.365f;
    static constexpr float kPostVolumeExponent = 0.075f;

private:
    using Stage = CurveStage<PiecewiseCubic>;

    int blockSize_;
    // The stages in the order the signal meets them.
    UpDownSampler::UpSampleFilter310 antiImaging_;
    SVHpf highPass_;
    Stage stage1_;
    OnePoleLag dcBlocker1_;
    Stage stage2_;
    OnePoleLag dcBlocker2_;
    SmoothedPair blend_;
    SmoothedValue gain_;
    SVLowShelf lowShelf_;
    Stage stage3_;
    UpDownSampler::UpSampleFilter310 antiAliasing_;
    OnePoleLag dcBlockerBase_;
    TaperPiecewiseLinear gainTaper_;
    std::vector<float> b1_;    // the base-rate block, in and out of the oversampled section
    std::vector<float> path1_; // A: the oversampled block, the fat path and then the blend
    std::vector<float> path2_; // B: the normal path
};

// The Halvard's passive tone network, six resistances and three capacitors: {C1, C2, C3} = 150 pF,
// 47 nF, 22 nF; the treble pot R1 (250k) and bass pot R2 (250k), the mid pot R3 (25k), the slope
// resistor R4 (100k), the 38,460 ohm source (the driving stage's plate resistance in parallel with its
// load) and the 100k load R6. halvardToneAnalogue gives the analogue H(s) = (n1 s + n2 s^2 + n3 s^3) /
// (d0 + d1 s + d2 s^2 + d3 s^3) with the knobs as wiper fractions (derived from the circuit by
// amp/common/tools/halvardtonestack.py); halvardToneNetwork the same as a CircuitSection's network.
constexpr std::array<double, 9> kHalvardToneComponents{150e-12, 47e-9, 22e-9,   250e3, 250e3,
                                                       25e3,    100e3, 38460.0, 100e3};
void halvardToneAnalogue(const std::array<double, 9>& c, double bass, double mid, double treble,
                         std::array<double, 3>& n, std::array<double, 4>& d);
CircuitSection<3>::Analog halvardToneNetwork(double bass, double mid, double treble);

// The Halvard tone stack over its nine components (three capacitances, six resistances): per sample
// the three smoothed wiper fractions, calcCoefficients from them, and the third-order filter in
// double precision. The coefficients are a pure function of the three fractions, so a sample whose
// fractions equal the last ones keeps the coefficients it has (the smoothers rest once they reach
// their targets): the same bits as working them out every sample, which would cost the whole amp
// about 44 % more instructions per block with the knobs at rest.
class HalvardTonestack {
public:
    HalvardTonestack(int blockSize, float sampleRate, const std::array<double, 9>& components);
    // [first, last) of the block size into out; out may be first.
    void process(const float* first, const float* last, float* out);

    void setBass(float knob, bool immediate);
    void setMid(float knob, bool immediate);
    void setTreble(float knob, bool immediate);
    // The three smoothed wiper fractions, each stepped once per sample.
    const SmoothedValue& bassPosition() const { return bass_; }
    const SmoothedValue& midPosition() const { return mid_; }
    const SmoothedValue& treblePosition() const { return treble_; }

    // The network's transfer function at three wiper fractions, by the bilinear transform (2 fs, no
    // prewarping), into b0..b3 and a0..a3 with a0 kept (the filter multiplies by its reciprocal).
    void calcCoefficients(float bass, float mid, float treble);

private:
    int blockSize_;
    [[maybe_unused]] float fs_;
    double c_; // 2 fs, the bilinear transform's constant
    std::array<double, 9> components_;
    double b0_ = 0.0, b1_ = 0.0, b2_ = 0.0, b3_ = 0.0;
    double a0_ = 1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
    double x1_ = 0.0, x2_ = 0.0, x3_ = 0.0;
    double y1_ = 0.0, y2_ = 0.0, y3_ = 0.0;
    SmoothedValue bass_;
    SmoothedValue mid_;
    SmoothedValue treble_;
    TaperPiecewiseLinear bassTaper_;
    TaperPiecewiseLinear midTaper_;
    TaperPiecewiseLinear trebleTaper_;
    // 1 / a0 and the fractions the coefficients were last worked out for: the design is a pure function
    // of them, so a sample whose smoothed fractions equal the last ones keeps that design (the same
    // coefficients a per-sample design would give) instead of working it out again.
    double inverseA0_ = 1.0;
    float kBass_ = 0.0f;
    float kMid_ = 0.0f;
    float kTreble_ = 0.0f;
    bool haveK_ = false;
};

// The Halvard power amp, sample by sample: three passes at three times the rate through two mirrored
// halves (a curve and a grid-bias shaper each), summed with +0.223064, and a 10 Hz DC blocker. Its
// block form runs the sample form, so the block size it is built with sets nothing.
class HalvardPowerAmp {
public:
    HalvardPowerAmp(int blockSize, float sampleRate);
    // One sample.
    float processSample(float x);
    // [first, last) into out (out may be first): processSample on each sample in turn.
    void process(const float* first, const float* last, float* out);
    // The grid-bias shift of each half (0 until its curve's output passes the shaper's threshold).
    float biasShiftA() const { return biasA_.settings().bias; }
    float biasShiftB() const { return biasB_.settings().bias; }

private:
    using Stage = CurveStage<PiecewiseCubic>;

    [[maybe_unused]] float fs_;
    OnePoleLag dcBlocker_;
    UpDownSampler::UpSampleFilter310SBS antiImaging_;
    UpDownSampler::UpSampleFilter310SBS antiAliasing_;
    Stage pathA_;
    Stage pathB_;
    Stage biasA_;
    Stage biasB_;
};

// The supply: second-generation sag from the middle row of the amp's sag table.
class HalvardPowerSupply : public PowerSupply2 {
public:
    explicit HalvardPowerSupply(float sampleRate);
};

// The Halvard amp, mono: input x inputLevel, the preamp, the tone stack, +3 dB, the power amp, the
// second-generation sag supply (setting 1 at construction) and / 35. Gain, bass, mid, treble and sag
// come through the amp interface, the fat switch through its own setter; the other setters log
// "<setter> not implemented". The unit fills getInputBuffer() with (L + R) / 2.
//
// Setters and process on the one thread that owns the unit; nothing is allocated after
// construction. Every block holds the constructed block size.
class Halvard : public StandardAmpAlgorithmInterface {
public:
    Halvard(int blockSize, float sampleRate, float inputLevel);

    void setGain(float value, bool immediate) override { preamp_.setGain(value, immediate); }
    void setBass(float value, bool immediate) override { tonestack_.setBass(value, immediate); }
    void setMid(float value, bool immediate) override { tonestack_.setMid(value, immediate); }
    void setTreb(float value, bool immediate) override { tonestack_.setTreble(value, immediate); }
    void setSag(int value, bool immediate) override;
    void setFat(bool value) { preamp_.setFat(value); }

    float* getInputBuffer() { return input_.data(); }
    // [first, last) of the block size into out; out may be first.
    void process(const float* first, const float* last, float* out);
    // One block of blockSize samples from input into output: the units' block call.
    void process(const float* input, float* output) { process(input, input + blockSize_, output); }

    // The exponent of the fixed +3 dB ahead of the power amp, 10^0.15 (1.4125376), worked out with
    // the single-precision power function on each block.
    static constexpr float kDriveExponent = 0.15f;

private:
    int blockSize_;
    [[maybe_unused]] float fs_;
    float inputLevel_;
    HalvardPreamp preamp_;
    HalvardTonestack tonestack_;
    HalvardPowerSupply powerSupply_;
    HalvardPowerAmp powerAmp_;
    std::vector<float> work_;
    std::vector<float> input_;
};
