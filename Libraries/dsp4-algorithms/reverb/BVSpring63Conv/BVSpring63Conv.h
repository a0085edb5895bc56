#pragma once

#include <array>
#include <memory>
#include <vector>

#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

class BVReverbConvolver;

// The knob networks of BVSpring63Conv. Each is a circuit section in s whose coefficients are
// polynomials in its tapered, smoothed knob values, made digital by the bilinear transform
// s = k (1 - z^-1) / (1 + z^-1), k = 2 x its rate, without pre-warping, every coefficient divided
// by the denominator's z^0 one, and run in direct form I in double. A knob setter takes the knob
// (a NaN counts as 0), maps it through the network's taper, jumps there and clears the history
// with the flag or glides without it, logs "Volume: ..." or "Treble: knob=%0.3f, value=%0.3f,
// panel=%0.2f" under the network's name and returns the panel figure knob x 9 + 1. reset clears the
// history; nothing calls it.

// The send's Dwell network, at 4 fs: the Dwell value glides once a block (3.2 ms).
class BVSpring63ConvStage1Dwell {
public:
    BVSpring63ConvStage1Dwell(int blockSize, float rate);
    float setVolume(float knob, bool immediate);
    // Steps the Dwell smoother and designs the block's coefficients: once a block, before process.
    void updateCoefficients();
    float process(float x);
    void reset();
    float getValue() const { return value.getTarget(); }
    const SmoothedValue& getSmoother() const { return value; }
    // The digital coefficients the last design gave (a0 = 1).
    const auto& numerator() const { return b; }
    const auto& denominator() const { return a; }

private:
    [[maybe_unused]] int blockSize;
    [[maybe_unused]] float rate;
    double k;
    double k2;
    // b0, b1, b2 and a0 (1), a1, a2.
    std::array<double, 3> b{};
    std::array<double, 3> a{};
    // The input, the two past inputs and the two past outputs.
    double input = 0.0;
    std::array<double, 2> pastInputs{};
    std::array<double, 2> pastOutputs{};
    SmoothedValue value;
    TaperPiecewiseLinear taper;
};

// The wet path's tone and mixer network (Tone: volume, Mixer: treble), designed again every sample
// from both values, which glide with 30 ms.
class BVSpring63ConvToneMixer {
public:
    BVSpring63ConvToneMixer(int blockSize, float rate);
    float setVolume(float knob, bool immediate);
    float setTreble(float knob, bool immediate);
    // Steps both smoothers, designs the coefficients and filters one sample.
    float process(float x);
    void reset();
    float getVolume() const { return volume.getTarget(); }
    float getTreble() const { return treble.getTarget(); }
    const SmoothedValue& getVolumeSmoother() const { return volume; }
    const SmoothedValue& getTrebleSmoother() const { return treble; }
    // The digital coefficients the last design gave (a0 = 1).
    const auto& numerator() const { return b; }
    const auto& denominator() const { return a; }

private:
    [[maybe_unused]] int blockSize;
    [[maybe_unused]] float rate;
    double k;
    double k2;
    double k3;
    double k4;
    // b0..b4, then a0 (1), a1..a4.
    std::array<double, 5> b{};
    std::array<double, 5> a{};
    double input = 0.0;
    std::array<double, 4> pastInputs{};
    std::array<double, 4> pastOutputs{};
    SmoothedValue volume;
    SmoothedValue treble;
    TaperPiecewiseLinear volumeTaper;
    TaperPiecewiseLinear trebleTaper;
};

// The dry path's matching network (Mixer: treble), designed again every sample; the treble glides
// with 20 ms.
class BVSpring63ConvDryToneMixer {
public:
    BVSpring63ConvDryToneMixer(int blockSize, float rate);
    float setTreble(float knob, bool immediate);
    float process(float x);
    void reset();
    float getTreble() const { return treble.getTarget(); }
    const SmoothedValue& getTrebleSmoother() const { return treble; }
    // The digital coefficients the last design gave (a0 = 1).
    const auto& numerator() const { return b; }
    const auto& denominator() const { return a; }

private:
    [[maybe_unused]] int blockSize;
    [[maybe_unused]] float rate;
    double k;
    double k2;
    double k3;
    // b0..b3, a0 (1)..a3.
    std::array<double, 4> b{};
    std::array<double, 4> a{};
    double input = 0.0;
    std::array<double, 3> pastInputs{};
    std::array<double, 3> pastOutputs{};
    SmoothedValue treble;
    TaperPiecewiseLinear trebleTaper;
};

// The tank's fixed return network, an inverting first-order shelf written as the second-order
// section N(s)/D(s) = (-8.24448e-11 s^2 - 1.88936e-7 s) / (8.6e-11 s^2 + 1.1e-7 s), designed once.
// The common factor s gives the section a pole and a zero on z = 1 that cancel; rounding can part
// them by an ulp, which over any run of the unit moves nothing audible, so the section is run as it
// is written (its tail starts on a 250 Hz low cut, which leaves it no DC to gather).
class BVSpring63ConvReturnFilter {
public:
    BVSpring63ConvReturnFilter(int blockSize, float rate);
    float process(float x);
    void reset();
    // The digital coefficients (a0 = 1).
    const auto& numerator() const { return b; }
    const auto& denominator() const { return a; }

private:
    [[maybe_unused]] int blockSize;
    [[maybe_unused]] float rate;
    double k;
    double k2;
    // b0, b1, b2 and a0 (1), a1, a2.
    std::array<double, 3> b{};
    std::array<double, 3> a{};
    // The input, the two past inputs and the two past outputs.
    double input = 0.0;
    std::array<double, 2> pastInputs{};
    std::array<double, 2> pastOutputs{};
};

// A standalone tube spring reverb with three knobs (Dwell, Mixer, Tone):
//
//   dry   (left + right) / 2
//   send  4x oversampled: tube curve -> Dwell network -> tube curve -> 271 Hz high-pass -> tube
//         curve; -2.2 dB
//   tank  the engine's "Standalone63TubeReverb" response; 250 Hz low cut, -6 dB bell at 500 Hz,
//         +12 dB bell at 7.8 kHz; x -8.241e-4 (-61.7 dB, inverted); the return network
//   wet   4x oversampled recovery tube curve -> tone/mixer network (Tone: volume, Mixer: treble)
//   out   (wet + dry through the dry tone network (Mixer: treble)) -> +15 dB shelf at 18 kHz,
//         the same signal on both outputs
//
// Dwell glides once a block (3.2 ms), the tone networks every sample (30 and 20 ms); a knob set
// with the flag jumps and clears its network's history. A NaN knob counts as 0. Without an engine the tank is skipped and the wet path carries
// (up to the curves' small offsets) nothing. Built with every knob at 0.5. One owner thread; the
// constructor allocates, process allocates, locks and logs nothing (the setters log).
class BVSpring63Conv {
public:
    BVSpring63Conv(int blockSize, float sampleRate, std::shared_ptr<BVReverbConvolver> convolver);

    // blockSize samples per buffer; an output may be its side's input.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    void setDwell(float knob, bool immediate);
    void setMixer(float knob, bool immediate); // both networks' treble
    void setTone(float knob, bool immediate);  // the wet network's volume

    float getDwellValue() const { return dwell_.getValue(); }
    float getVolumeValue() const { return toneMixer_.getVolume(); }
    float getWetTrebleValue() const { return toneMixer_.getTreble(); }
    float getDryTrebleValue() const { return dryToneMixer_.getTreble(); }

    static const char* impulseResponseName() { return "Standalone63TubeReverb"; }
    // The send's trim (10^-0.11, -2.2 dB) and the tank's return gain (-61.7 dB, polarity inverted).
    static constexpr float kSendTrim = 0.776247144f;
    static constexpr float kTankReturn = -0.000824099989f;
    // The fixed filters, as built: the driver's high-pass (at 4 fs), the tank's low cut and bells, the
    // output shelf.
    const OnePoleHpf& getDriverHighPass() const { return driverHighPass_; }
    const OnePoleHpf& getTankLowCut() const { return tankLowCut_; }
    const SVBell& getTankBell(int n) const { return n == 1 ? tankBell1_ : tankBell2_; }
    const SVHighShelf& getOutputShelf() const { return outputShelf_; }

private:
    void oversampled(UpDownSampler& sampler, const float* in, float* out);

    int blockSize_;
    [[maybe_unused]] float sampleRate_;
    int oversamplingFactor_;
    int filterChoice_;
    int oversampledSize_;
    UpDownSampler driverSampler_;
    UpDownSampler recoverySampler_;
    std::vector<float> dry_;
    std::vector<float> wet_;
    std::vector<float> oversampled_;
    std::vector<float> tank_;
    CurveStage<CubicSpline<128, float>> driverCurve1_;
    BVSpring63ConvStage1Dwell dwell_;
    CurveStage<CubicSpline<128, float>> driverCurve2_;
    OnePoleHpf driverHighPass_;
    CurveStage<CubicSpline<128, float>> driverCurve3_;
    OnePoleHpf tankLowCut_;
    SVBell tankBell1_;
    SVBell tankBell2_;
    CurveStage<CubicSpline<256, float>> recoveryCurve_;
    BVSpring63ConvReturnFilter returnFilter_;
    BVSpring63ConvToneMixer toneMixer_;
    BVSpring63ConvDryToneMixer dryToneMixer_;
    SVHighShelf outputShelf_;
    std::shared_ptr<BVReverbConvolver> convolver_;
};
