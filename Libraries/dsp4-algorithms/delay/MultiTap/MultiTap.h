#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"

// Multi-tap delay core: taps on one line fed with the mono sum of the inputs, each with a left
// and a right gain (the gain list holds the left gains of all taps, then their right gains), the
// summed taps fed back through a 5000 Hz low-pass; what the line stores is held to ±10.
//
// Levels, feedback and input gain glide once per block with the given smoothing time; the taps
// glide per sample (a 0.5 Hz one-pole). The line holds the longest delay given at construction
// and is never resized: a longer setter time is clamped to it, a NaN, zero or negative one gives
// one sample (a positive one under a sample is taken). One owner thread; process allocates, locks and logs nothing.
class MultiTap {
public:
    MultiTap(const std::vector<float>& tapDelaysSec, const std::vector<float>& tapGains, float maxDelaySec,
             int blockSize, float smoothingTimeSec, float sampleRate);

    // [inLeft, inLeftEnd) with the other buffers as start pointers; outputs may be the inputs.
    void process(const float* inLeft, const float* inLeftEnd, const float* inRight, float* outLeft, float* outRight);

    void setDelayTime(int tap, float seconds, bool immediate);
    float setWetLevel(float dB, bool immediate); // returns the linear gain
    float setDryLevel(float dB, bool immediate);
    void setFeedback(float x, bool immediate); // x / (2 · number of taps) a tap
    void setInputGain(float x, bool immediate);
    void setFeedbackCutoff(float hz) { feedbackLpf.setFreqFast(hz); }
    void setTapGain(int channel, int tap, float value);
    void reset();

    float getDelayTime(int tap) const;
    float getWetLevel() const;
    float getDryLevel() const;
    float getFeedback() const { return feedback.getCurrent() * 2.0f * static_cast<float>(numTaps); }
    float getInputGain() const { return inputGain.getCurrent(); }

private:
    // The tap's index: one beyond the last is logged with message and the last tap used.
    std::size_t tapIndex(int tap, const char* message) const;
    // Once a sample, before the reads: every tap's delay glides toward its target, and its read
    // position and fraction follow from it and the write index w.
    void updateTaps(int w);

    float sampleRate;
    [[maybe_unused]] int blockSize;
    float delayGlide;
    OnePoleLpf feedbackLpf;
    SmoothedValue wetGain;
    SmoothedValue dryGain;
    SmoothedValue feedback;
    SmoothedValue inputGain;
    int numTaps;
    std::vector<float> fraction;
    std::vector<float> allpass;
    std::vector<int> readPosition;
    std::array<std::vector<float>, 2> gains;  // left, right
    std::array<std::vector<float>, 2> delays; // target, current (samples)
    std::vector<float> line;
    int writePosition;
    float maxDelaySamples;
};
