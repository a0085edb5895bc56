#pragma once

#include <vector>

#include "delay/common/SeamlessTimeChange.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/ZeroedArray.h"

// Stereo delay core: two independent lines, left into left and right into right. Each line is
// read through a first-order allpass interpolator whose position follows the gliding delay on
// every sample, and each feedback path runs through its own one-pole low-pass; the wet output
// itself is unfiltered.
//
// Levels, feedback and input gain glide once per block with a 0.02 s time constant; each delay
// glides per sample with the same time constant and starts at 0, so the first echoes after
// construction come early. The lines hold the longest delay given at construction and are never
// resized; a longer time is logged and clamped, a NaN, zero or negative one gives one sample (a
// positive one under a sample is taken). setDelayTimeSeamless fades everything written into the lines
// out, clears both lines 512 samples per sample period, and fades back in. Lines overflowed by an
// input gain far past 1, or by a feedback above 1 (taken as it comes), are cleared, with their
// filters, at the end of the block that shows it. One
// owner thread; process allocates, locks and logs nothing.
class Stereo {
public:
    Stereo(float initialDelayLeftSec, float initialDelayRightSec, float maxDelaySec, float cutoffHz, int blockSize,
           float sampleRate);

    // blockSize samples; the overload processes [inLeftFirst, inLeftLast). Outputs may be the inputs.
    void process(const float* inLeft, const float* inRight, float* outLeft, float* outRight);
    void process(const float* inLeftFirst, const float* inLeftLast, const float* inRight, float* outLeft,
                 float* outRight);

    // With immediate set, the value applies from the next sample (delays) or block (the rest).
    void setDelayTimeLeft(float seconds, bool immediate);
    void setDelayTimeRight(float seconds, bool immediate);
    float setDryLevel(float dB, bool immediate); // returns the linear gain
    float setWetLevel(float dB, bool immediate);
    void setFeedback(float factor, bool immediate);
    void setInputGain(float factor, bool immediate);
    void setCutoffLeft(float hz);
    void setCutoffRight(float hz);
    void setDelayTimeSeamless(float leftSec, float rightSec);

    float getDelayTimeLeft() const { return delayLeft.getCurrent() / sampleRate; }
    float getDelayTimeRight() const { return delayRight.getCurrent() / sampleRate; }
    float getDryLevel() const;
    float getWetLevel() const;
    float getFeedback() const { return feedback.getCurrent(); }
    float getInputGain() const { return inputGain.getCurrent(); }
    int getLineLength() const { return length; }
    // The left feedback low-pass's pole (the right one is set alike).
    float getFeedbackPoleLeft() const { return lpfLeft.getFeedbackWeight(); }
    // transitionState as the shared phase names (0 running, 1 fading out, 2 clearing, 3 fading in).
    SeamlessTimeChange::Phase getTransitionPhase() const {
        return static_cast<SeamlessTimeChange::Phase>(transitionState);
    }
    // Whether every element of both lines is zero (after a seamless change has cleared them).
    bool areLinesSilent() const;

private:
    // The body both process forms share: the block form runs blockSize samples through it, the
    // range form the length of its range; private, as no caller needs a count of its own.
    void processSamples(const float* inLeft, const float* inRight, float* outLeft, float* outRight, int count);
    float setDelay(SmoothedValue& smoother, float seconds, bool immediate);
    void clearIfOverflowed();

    OnePoleLpf lpfLeft;
    OnePoleLpf lpfRight;
    SmoothedValue delayLeft;
    SmoothedValue delayRight;
    SmoothedValue wetGain;
    SmoothedValue dryGain;
    SmoothedValue feedback;
    SmoothedValue inputGain;
    float readGain = 1.0f;
    float sampleRate;
    // Samples per call of the four-buffer process (the range form takes its count from its range).
    int blockSize;
    // The two lines, (int)(maxDelaySec x sampleRate) + 3 zeroes each. ZeroedArrays rather than
    // std::vectors: the same elements, zero until written and read and written alike, so the same
    // bits; only their pages come from the system's zero pages when they are first written, so long
    // lines cost no clearing pass when the delay is built (see ZeroedArray.h).
    ZeroedArray<float> lineLeft;
    ZeroedArray<float> lineRight;
    int length;
    int writeLeft;
    int writeRight;
    float maxDelaySamples;
    float allpassLeft = 0.0f;
    float allpassRight = 0.0f;
    // The seamless change: 0 running, 1 fading out, 2 clearing, 3 fading in.
    int transitionState = 0;
    [[maybe_unused]] float fadeTime = 0.01f;
    [[maybe_unused]] float fadeLength;
    float fadePosition = 0.0f;
    float fadeIncrement;
    float pendingDelayLeft = 0.0f; // seconds, clamped when applied
    float pendingDelayRight = 0.0f;
    std::size_t clearPosition = 0;
    std::size_t bufferLength;
    std::size_t clearChunk = 512;
};
