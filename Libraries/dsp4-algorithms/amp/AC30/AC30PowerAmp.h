#pragma once

#include <vector>

#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The cut control of the AC30's power stage: a first-order passive network whose position (the cut
// taper's value, gliding per sample at 3.2 ms) is recomputed into bilinear coefficients every sample.
// At position 0 it passes the treble at -0.69 (inverting), at 1 it cuts it to about -0.026 (its
// coefficients give -0.025478), of a low-frequency gain of 0.87.
class AC30CutNetwork {
public:
    explicit AC30CutNetwork(float rate);
    float processSample(float x);
    void setCut(float position, bool immediate);
    void reset();

private:
    double k_;
    TaperPiecewiseLinear taper_;
    SmoothedValue control_;
    double x1_ = 0.0;
    double y1_ = 0.0;
};

// The power amp both AC30 channels share, at four times the base rate: the two phase-inverter
// outputs, each through its cut network and a 20 Hz coupling, into the two power tubes with their grid
// bias shift (threshold 9.66 V), whose sum is the transformer's output; then a 10 Hz high-pass and
// -1 dB.
class AC30PowerAmp {
public:
    AC30PowerAmp(int blockSize, float sampleRate);
    // blockSize samples in place.
    void process(float* block);
    void setCut(float position, bool immediate);
    // Power tube 1's (0) or 2's (1) bias-shift settings.
    const CurveStageSettings& powerTubeSettings(int tube) const { return (tube == 0 ? tube1_ : tube2_).settings(); }

    static constexpr int kOversampling = 4;

    // The fixed gains of the two branches and the output, each its decibel figure as the nearest
    // float: into phase-inverter curve A +0.9 dB and curve B +2.4 dB, into cut network A +1.6 dB
    // and B +1.8 dB, into either tube +0.4 dB, and -1 dB on the way out.
    static constexpr float kInverterADrive = 1.1091748f; // +0.9 dB
    static constexpr float kInverterBDrive = 1.3182567f; // +2.4 dB
    static constexpr float kCutADrive = 1.2022644f;      // +1.6 dB
    static constexpr float kCutBDrive = 1.2302687f;      // +1.8 dB
    static constexpr float kTubeDrive = 1.0471286f;      // +0.4 dB
    static constexpr float kOutputGain = 0.8912509f;     // -1 dB
    // The lag behind each cut network, at the oversampled rate, and the high-pass on the way out.
    static constexpr float kCouplingHz = 20.0f;
    static constexpr float kOutputHighPassHz = 10.0f;

private:
    int blockSize_;
    [[maybe_unused]] float sampleRate_; // kept as built; the stages hold what they need of it
    UpDownSampler sampler_;
    std::vector<float> block_;       // the stage's base-rate block, which the decimation fills
    std::vector<float> oversampled_; // the stage's oversampled block
    CurveStage<CubicSpline<256, float>> inverter1_;
    CurveStage<CubicSpline<256, float>> inverter2_;
    CurveStage<CubicSpline<128, float>> tube1_;
    CurveStage<CubicSpline<128, float>> tube2_;
    AC30CutNetwork cut1_;
    AC30CutNetwork cut2_;
    OnePoleLag coupling1_;
    OnePoleLag coupling2_;
    OnePoleHpf outputHpf_;
};
