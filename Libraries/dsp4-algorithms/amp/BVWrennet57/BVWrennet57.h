#pragma once

#include <vector>

#include "dsp4-math/BqHighShelfDouble.h"
#include "dsp4-math/BqLowShelfDouble.h"
#include "dsp4-math/BqPeakDouble.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/SVHpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"
#include "dsp4-math/WideSpline.h"
#include "dynamicRange/CompressorSoftKnee/CompressorSoftKnee.h"

// The BVWrennet57 preamp: an input shelf and coupling high-pass, then at four times the rate the
// first triode, the volume (smoothed per oversampled sample), an interstage peak and coupling
// high-pass and the second triode, then a 5 Hz high-pass. The triodes are double-precision splines.
class BVWrennet57Preamp {
public:
    BVWrennet57Preamp(int blockSize, float sampleRate);
    // The second triode's curve, as built.
    const CubicSpline<250, double>& getTriode2Curve() const { return triode2_; }
    void process(float* block);
    // Volume 0..1 through the taper.
    void setVolume(float volume, bool immediate);

    static constexpr int kOversampling = 4;

private:
    int blockSize_;
    UpDownSampler resampler_;
    std::vector<float> base_;
    std::vector<float> oversampled_;
    BqHighShelfDouble inputShelf_;
    OnePoleHpf coupling1_;
    BqPeakDouble interstagePeak_;
    OnePoleHpf coupling2_;
    CubicSpline<100, double> triode1_;
    CubicSpline<250, double> triode2_;
    SmoothedValue volume_;
    TaperPiecewiseLinear volumeTaper_;
    OnePoleHpf outputHighPass_;
};

// The single-ended power amp: an input peak, +0.7 dB, the power tube with its grid-conduction
// shift at four times the rate (the tube reads the shifted sample in double), a 35 Hz high-pass and a
// 5 Hz high-pass.
class BVWrennet57PowerAmp {
public:
    BVWrennet57PowerAmp(int blockSize, float sampleRate);
    void process(float* block);

private:
    int blockSize_;
    UpDownSampler resampler_;
    std::vector<float> oversampled_;
    BqPeakDouble inputPeak_;
    SVHpf highPass_;
    CurveStage<CubicSpline<75, double>> tube_;
    OnePoleHpf outputHighPass_;
};

// The five-band output EQ whose 16 kHz shelf and two upper peaks follow the volume (six tapers,
// smoothed at the block rate, applied once per block).
class BVWrennet57VolumeEq {
public:
    BVWrennet57VolumeEq(int blockSize, float sampleRate);
    void process(float* block);
    void setVolume(float volume, bool immediate);

private:
    int blockSize_;
    BqLowShelfDouble lowShelf_;
    BqPeakDouble lowPeak_;
    TaperPiecewiseLinear tapers_[6];
    BqHighShelfDouble highShelf_;
    BqPeakDouble peak12k_;
    BqPeakDouble peak5k_;
    SmoothedValue values_[6];
};

// The BVWrennet57 single-ended amp, one control (Volume): (inL + inR) / 2, the preamp, the volume
// EQ, the power amp, the supply's soft-knee compressor, x 0.06679269 and inverted on both outputs.
//
// Setters and process on the one thread that owns the unit; nothing is allocated after
// construction. Every block holds the constructed block size.
class BVWrennet57 {
public:
    BVWrennet57(int blockSize, float sampleRate);

    // Clamped to 0..1. A NaN knob is ignored and the last volume stays: it names no position, and
    // the clamp would read it as 0 and drop the amp to its quietest setting.
    void setVolume(float volume, bool immediate);
    void process(const float* inL, const float* inR, float* outL, float* outR);
    // The chain on one block in place, without the summing, the output gain and the inversion.
    void processMono(float* block);

    static constexpr float kOutputGain = 0.06679269f;

private:
    int blockSize_;
    std::vector<float> work_;
    BVWrennet57Preamp preamp_;
    BVWrennet57PowerAmp powerAmp_;
    CompressorSoftKnee powerSupply_;
    BVWrennet57VolumeEq volumeEq_;
};
