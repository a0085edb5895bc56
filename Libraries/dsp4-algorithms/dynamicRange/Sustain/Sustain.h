#pragma once

#include <cstdint>
#include <vector>

#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

// Sustainer whose static gain is read from seven measured gain-versus-level curves: each gives
// about 0.47 at 0 dBFS and about 0.19 at both ends of its range (-77..+9 dB), and the higher
// curves lift quiet signals more (up to about +36 dB at -60 dB). The level in dB is followed
// by a fast (238.68 Hz) and a slow (0.45 Hz) one-pole, the envelope being the larger of the two
// (both are pulled to it), so it attacks fast and releases slowly. The sensitivity knob ("t45r",
// limited to 0..0.999) blends two neighbouring curves; the output knob ("t25", 0..1) scales the
// result. Both are smoothed per block with a 0.1 s time constant.
//
// Owns a block buffer the unit fills with its mono mix. NaN knob values are ignored: a NaN passes
// the clamp, and in a smoother it would stay for good (the curve position, and so every later
// gain, not a number). One owner thread; process allocates, locks and logs nothing.
class Sustain {
public:
    Sustain(std::int32_t blockSize, float sampleRate, float inputScale);

    // With immediate the smoother jumps to the new value.
    void setSensitivity(float knob, bool immediate);
    void setOutput(float knob, bool immediate);

    // One sample at the curve position of the current block.
    float processSample(float x);
    // One block of blockSize samples from src into dst (dst may equal src): one smoother step
    // each, then every sample through processSample times the output level. This is the unit's
    // block step, held here beside the smoothers and the curve position it reads and writes, so the
    // unit only mixes its inputs into the buffer and copies the left output to the right.
    void process(const float* src, float* dst);
    // Followers to 0 dB, smoothers to their targets.
    void reset();

    float* getInputBuffer() { return blockBuffer.data(); }
    float getGain() const { return gain; }
    int getBlockSize() const { return blockSize; }
    float getSampleRate() const { return sampleRate; }
    // The seven gain curves, level in dB to linear gain.
    const std::vector<PiecewiseCubic>& getCurves() const { return curves; }

private:
    float sampleRate;
    std::int32_t blockSize;
    float inputScale;
    float inverseInputScale;
    OnePoleLpf fastFollower;
    OnePoleLpf slowFollower;
    float gain = 1.0f;
    float position = 0.0f;
    float fraction = 0.0f;
    float curveIndex = 0.0f; // the integer part of the position
    float step = 1.0f / 6.0f;  // the sensitivity between two neighbouring curves
    std::vector<PiecewiseCubic> curves;
    SmoothedValue sensitivitySmoother;
    SmoothedValue outputSmoother;
    StandardTaper sensitivityTaper;
    StandardTaper outputTaper;
    std::vector<float> blockBuffer;
};
