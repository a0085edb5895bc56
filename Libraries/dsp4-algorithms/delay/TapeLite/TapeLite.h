#pragma once

#include <cstdint>
#include <vector>

#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/ZeroedArray.h"

// One wow source of the tape-lite delay: a 24-bit shift register whose lowest bit gives ±0.5,
// smoothed by three one-pole low-passes in cascade. It starts again from its seed every
// `period` samples.
class TapeLiteNoise {
public:
    TapeLiteNoise(std::uint32_t seed, std::uint32_t period, float f1, float f2, float f3, float sampleRate);

    float next();

private:
    // Back to the seed with the low-passes cleared: the delay's reset is its only caller.
    friend class TapeLite;
    void reset();

    std::uint32_t seed;
    std::uint32_t period;
    std::uint32_t state;
    std::uint32_t counter = 0;
    OnePoleLpf lpf1;
    OnePoleLpf lpf2;
    OnePoleLpf lpf3;
    [[maybe_unused]] float sampleRate;
};

// Light tape echo: one line fed with the mono sum of the inputs, a left and a right tap (the
// right one shorter by the spread), slow random wow on the delay and on the "head" low-pass,
// then a gain of 1.1885 and a 60 Hz low cut on each tap. Only the left tap feeds back, through
// the saturator x/(2x² + 1), whose output never exceeds 0.3536, so even full feedback decays.
//
// Levels, feedback and input gain glide once per block (0.05 s), wow depth and spread once per
// block (0.25 s), the delay per sample (0.25 s). The line holds the longest delay given at
// construction and is never resized; a longer time is logged and clamped, and the taps, wow
// included, are kept at that maximum; a tap under one sample is taken, one of no length (0 or
// below) reads one sample. One owner thread; process allocates,
// locks and logs nothing.
class TapeLite {
public:
    TapeLite(int blockSize, float sampleRate, float maxDelaySec);

    // [inLeft, inLeftEnd) with the other buffers as start pointers; outputs may be the inputs.
    void process(const float* inLeft, const float* inLeftEnd, const float* inRight, float* outLeft, float* outRight);

    void setDelayTime(float seconds, bool immediate);
    float setDryLevel(float dB, bool immediate); // returns the linear gain
    float setWetLevel(float dB, bool immediate);
    void setInputGain(float factor, bool immediate);
    void setFeedback(float x, bool immediate); // a knob, held to 0..1, then halved
    void setStereoSpread(float x, bool immediate);
    void setWowLevel(float x, bool immediate);
    void setHeadCutoff(float hz) { headCutoff = hz; }
    void reset();

    float getDelayTime() const { return currentDelay; }
    float getDryLevel() const;
    float getWetLevel() const;
    float getFeedback() const { return 2.0f * feedback.getCurrent(); }
    float getInputGain() const { return inputGain.getCurrent(); }
    float getStereoSpread() const { return spread.getCurrent(); }
    float getWowLevel() const { return wowDepth.getCurrent(); }
    float getHeadCutoff() const { return headCutoff; }
    // The wow mixing gains, read back: the slow and fast noise into the delay (s) and the head cutoff (Hz).
    struct WowGains {
        float delaySlow, delayFast, cutoffSlow, cutoffFast;
    };
    WowGains getWowGains() const { return {wowDelaySlow, wowDelayFast, wowCutoffSlow, wowCutoffFast}; }

private:
    float maxDelaySec;
    SmoothedValue dryGain;
    SmoothedValue wetGain;
    SmoothedValue inputGain;
    SmoothedValue feedback;
    SmoothedValue wowDepth;
    SmoothedValue spread;
    SmoothedValue delay; // seconds
    OnePoleLpf headLeft;
    OnePoleLpf headRight;
    OnePoleLag lowCutLeft;
    OnePoleLag lowCutRight;
    TapeLiteNoise wowSlow;
    TapeLiteNoise wowFast;
    float requestedDelay = 0.207f;
    float sampleRate;
    float currentDelay = 0.207f;
    float headCutoff = 4600.0f;
    // The line's vector of zeros, held as a ZeroedArray: the same zeros and element access, but
    // the seconds of line are not all written at construction (see ZeroedArray).
    ZeroedArray<float> line;
    int length;
    int writePosition;
    float allpassLeft = 0.0f;
    float allpassRight = 0.0f;
    // Wow mixing gains: the slow and fast noise into the delay (s) and into the head cutoff (Hz).
    float wowDelaySlow = 0.0630957f;  // -24 dB
    float wowDelayFast = 0.0158489f;  // -36 dB
    float wowCutoffSlow = 7.943282f;  // +18 dB
    float wowCutoffFast = 1.9952623f; // +6 dB
};
