#pragma once

#include <array>
#include <vector>

#include "common/CircuitSection.h"
#include "dsp4-math/WideSpline.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The gain stage: a sixth-order section of the drive and frequency positions (smoothed over 10 ms,
// one step per call), unit gain at DC and far above the band, lifting the band as the drive rises.
class LightspeedGainStageFilter {
public:
    LightspeedGainStageFilter(int count, float rate);
    // Positions in 0.001..0.999 and 0.01..0.99 (the owner clamps them).
    void setDrive(float value, bool immediate);
    void setFreq(float value, bool immediate);
    // count samples in place, after one step of both smoothers.
    void process(float* buffer);

private:
    int count;
    CircuitSection<6> section;
    SmoothedValue drive;
    SmoothedValue frequency;
};

// The tone and output network: a fourth-order section of the frequency and loudness positions with
// no gain at DC; loudness scales the whole response.
class LightspeedToneFilter {
public:
    LightspeedToneFilter(int count, float rate);
    void setFreq(float value, bool immediate);
    void setLoudness(float value, bool immediate);
    // count samples; output may be input.
    void process(const float* input, float* output);

private:
    int count;
    CircuitSection<4> section;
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
    float getSampleRate() const { return sampleRate; }

private:
    float sampleRate;
    int blockSize;
    std::vector<float> block;
    int doubleSize;    // 2 x blockSize
    int quadrupleSize; // 4 x blockSize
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
    WideSpline<128> lower;
    WideSpline<128> middle;
    WideSpline<128> upper;
    LightspeedToneFilter tone;
};
