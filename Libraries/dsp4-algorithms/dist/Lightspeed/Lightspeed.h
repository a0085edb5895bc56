#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The gain stage: a sixth-order section of the drive and frequency positions (smoothed over 10 ms,
// one step per call), unit gain at DC and far above the band, lifting the band as the drive rises.
// Re-tuned by the bilinear transform at the start of every call and run in transposed direct form II
// in double, every coefficient divided by the z^0 term of the denominator.
class LightspeedGainStageFilter {
public:
    LightspeedGainStageFilter(int count, float rate);
    // Positions in 0.001..0.999 and 0.01..0.99 (the owner clamps them).
    void setDrive(float value, bool immediate);
    void setFreq(float value, bool immediate);
    // count samples in place, after one step of both smoothers.
    void process(float* buffer);

private:
    std::int32_t count;
    [[maybe_unused]] float rate;
    // K = 2 rate and its powers.
    double k;
    double k2;
    double k3;
    double k4;
    double k5;
    double k6;
    std::array<double, 7> b{};                                  // b0..b6
    std::array<double, 7> a{1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}; // a0 = 1, a1..a6
    std::array<double, 6> s{};                                  // the transposed form's states
    SmoothedValue drive;
    SmoothedValue frequency;
};

// The tone and output network: a fourth-order section of the frequency and loudness positions with
// no gain at DC; loudness scales the whole response. Tuned and run as the gain stage is.
class LightspeedToneFilter {
public:
    LightspeedToneFilter(int count, float rate);
    void setFreq(float value, bool immediate);
    void setLoudness(float value, bool immediate);
    // count samples; output may be input.
    void process(const float* input, float* output);

private:
    std::int32_t count;
    [[maybe_unused]] float rate;
    double k;
    double k2;
    double k3;
    double k4;
    std::array<double, 5> b{};                        // b0..b4
    std::array<double, 5> a{1.0, 0.0, 0.0, 0.0, 0.0}; // a0 = 1, a1..a4
    std::array<double, 4> s{};                        // the transposed form's states
    SmoothedValue frequency;
    SmoothedValue loudness;
};

// Overdrive with drive, frequency and loudness: the gain stage at 2x, then at 4x an asymmetric
// soft-clipping curve (three spline segments) with a share of the clean signal added, a hard clip at
// +-1.91 and the tone and output network, back down to the base rate. Mono, in place: the unit
// writes its mono mix into getMonoBuffer(). All buffers are sized at construction; process allocates
// nothing. One owner thread.
class Lightspeed {
public:
    Lightspeed(int blockSize, float sampleRate);
    Lightspeed(const Lightspeed&) = delete;
    Lightspeed& operator=(const Lightspeed&) = delete;

    // Knobs 0..1 (clamped as each control says); a NaN knob is taken as 0.
    void setDrive(float knob, bool immediate);
    void setFreq(float knob, bool immediate);
    void setLoudness(float knob, bool immediate);

    float* getMonoBuffer() { return block.data(); }
    // One block in place.
    void process(float* samples);

    // The joined transfer curve, for the tests of its segments.
    double curve(float a);
    // One sample at four times the rate: the driven sample x 0.8912 through the curve plus the clean
    // sample x the blend, x 1.122, then x 1.2589 held to -2.7..2.7 and x 0.7079. The clean share is a
    // float product; only its sum with the curve's double value is taken in double, then stored as a
    // float before the x 1.122.
    float shape(float blend, float clean, float driven) {
        const float share = blend * clean;
        const float y = static_cast<float>(static_cast<double>(share) + curve(0.8912f * driven)) * 1.122f;
        return std::clamp(y * 1.2589f, -2.7f, 2.7f) * 0.7079f;
    }
    float getSampleRate() const { return sampleRate; }

private:
    float sampleRate;
    std::int32_t blockSize;
    std::vector<float> block;
    std::int32_t doubleSize;    // 2 x blockSize
    std::int32_t quadrupleSize; // 4 x blockSize
    UpDownSampler upA;
    UpDownSampler upB;
    UpDownSampler upC;
    UpDownSampler downD;
    std::vector<float> doubleRate;
    std::vector<float> driven;
    std::vector<float> clean;
    TaperPiecewiseLinear driveTaper;
    TaperPiecewiseLinear frequencyTaper;
    TaperPiecewiseLinear loudnessTaper;
    TaperPiecewiseLinear blendTaper;
    SmoothedValue blend;
    LightspeedGainStageFilter gainStage;
    // The three segments of the transfer curve, evaluated in double: the table's float rows widened
    // once, so a value is not rounded to float before the clean share is added to it.
    CurveStage<CubicSpline<128, double>> lower;
    CurveStage<CubicSpline<128, double>> middle;
    CurveStage<CubicSpline<128, double>> upper;
    LightspeedToneFilter tone;
};
