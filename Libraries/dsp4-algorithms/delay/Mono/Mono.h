#pragma once

#include <vector>

#include "delay/common/SeamlessTimeChange.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/ZeroedArray.h"

// Mono delay core: one line fed with the mono sum of both inputs, its echo added to both
// outputs. The line is read with linear interpolation, whose position is placed again only when
// the integer part of the delay changes; the echo is darkened by two one-pole low-passes in
// cascade on the wet output, while the feedback stays unfiltered.
//
// Levels, feedback and input gain glide once per block; the delay glides per sample and starts at
// 0, so after construction it rises to its initial value and the first echoes come early. The line
// holds the longest delay given at construction and is never resized; a longer time is logged and
// clamped, a NaN, zero or negative one gives one sample (a positive one under a sample is taken).
// setDelayTimeSeamless fades the input into the line out, clears the line 1024 samples per sample
// period, and fades back in; the read position runs on during the clear while the write position
// stands, so the echoes then come early by the clearing time until the integer delay next changes.
// One owner thread; process allocates, locks and logs nothing. A line overflowed by an input gain
// far past 1, or by a feedback above 1 (taken as it comes), is cleared, with its filters, at the end
// of the block that shows it.
class Mono {
public:
    Mono(float initialDelaySec, float readGain, float maxDelaySec, float cutoffHz, float smoothingTimeSec,
         int blockSize, float sampleRate);

    // blockSize samples; the overload processes [inLeftFirst, inLeftLast). Outputs may be the inputs.
    void process(const float* inLeft, const float* inRight, float* outLeft, float* outRight);
    void process(const float* inLeftFirst, const float* inLeftLast, const float* inRight, float* outLeft,
                 float* outRight);

    // With immediate set, the value applies from the next sample (delay) or block (the rest).
    void setDelayTime(float seconds, bool immediate);
    float setDryLevel(float dB, bool immediate); // returns the linear gain
    float setWetLevel(float dB, bool immediate);
    void setFeedback(float factor, bool immediate);
    void setInputGain(float factor, bool immediate);
    void setCutoff(float hz);
    void setDelayTimeSeamless(float seconds);
    void reset();

    float getDelayTime() const;
    float getDryLevel() const;
    float getWetLevel() const;
    float getFeedback() const { return feedback.getCurrent(); }
    float getInputGain() const { return inputGain.getCurrent(); }
    int getLineLength() const { return static_cast<int>(line.size()); }
    // transitionState as the shared phase names (0 running, 1 fading out, 2 clearing, 3 fading in).
    SeamlessTimeChange::Phase getTransitionPhase() const {
        return static_cast<SeamlessTimeChange::Phase>(transitionState);
    }
    // Whether every element of the line is zero (after a seamless change has cleared it).
    bool isLineSilent() const;

private:
    void updateReadPosition(float delaySamples);
    // The body both process forms share: the block form runs blockSize samples through it, the
    // range form the length of its range; private, as no caller needs a count of its own.
    void processSamples(const float* inLeft, const float* inRight, float* outLeft, float* outRight, int count);
    float readEcho(int length);
    void clearIfOverflowed();

    OnePoleLpf lpfA;
    OnePoleLpf lpfB;
    SmoothedValue delay;
    SmoothedValue wetGain;
    SmoothedValue dryGain;
    SmoothedValue feedback;
    SmoothedValue inputGain;
    float readGain;
    float sampleRate;
    int blockSize;
    int lastIntegerDelay = 0;
    // The line, (int)(maxDelaySec x sampleRate) + 3 zeroes. A ZeroedArray rather than a
    // std::vector: the same elements, zero until written and read and written alike, so the same
    // bits; only its pages come from the system's zero pages when they are first written, so a
    // long line costs no clearing pass when the delay is built (see ZeroedArray.h).
    ZeroedArray<float> line;
    int writePosition;
    int readPosition = 0;
    float fraction = 0.0f;
    float maxDelaySamples;
    float lastRead = 0.0f;
    // The seamless change: 0 running, 1 fading out, 2 clearing, 3 fading in.
    int transitionState = 0;
    [[maybe_unused]] float fadeTime = 0.01f;
    [[maybe_unused]] float fadeLength;
    float fadePosition = 0.0f;
    float fadeIncrement;
    float pendingDelay = 0.0f; // seconds, clamped when applied
    std::size_t clearPosition = 0;
    std::size_t bufferLength;
    std::size_t clearChunk = 1024;
};
