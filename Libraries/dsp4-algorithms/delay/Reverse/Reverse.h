#pragma once

#include <vector>

#include "dsp4-math/SmoothedValue.h"

// Reverse-echo core: the mono sum of the inputs (scaled by 1.5464) is recorded into one line,
// which is played backwards in segments one delay long, newest sample first. Each segment's
// envelope jumps to 0 at its start and rises with a 200 Hz smoother; 0.005805 s before the
// segment ends it is forced to 1 and decays. The feedback records a plain forward echo at the
// same delay, which the reversal then plays back too. Chase x sends 1 − x of the reversed signal
// and x of the dry signal to the left output and the rest to the right; a delay change takes
// effect at the next segment start.
//
// Levels, feedback and input gain glide once per block (0.02 s), the delay per sample (0.08 s,
// from 0 after construction). The line holds twice the longest delay plus the fade and is never
// resized; a longer time is logged and clamped, a NaN, zero or negative one gives one sample.
// The feedback is passed on as it comes; a line overflowed by it (past 1 each repeat is louder than
// the last) or by an input gain far past 1 is cleared at the end of the block that shows it.
// One owner thread; process allocates, locks and logs nothing.
class Reverse {
public:
    static constexpr float kInputScale = 1.5464f;
    static constexpr float kFadeSec = 0.005805f;

    Reverse(float initialDelaySec, float maxDelaySec, int blockSize, float sampleRate);

    // [inLeft, inLeftEnd) with the other buffers as start pointers; outputs may be the inputs.
    void process(const float* inLeft, const float* inLeftEnd, const float* inRight, float* outLeft, float* outRight);

    void setDelayTime(float seconds, bool immediate);
    float setDryLevel(float dB, bool immediate); // returns the linear gain
    float setWetLevel(float dB, bool immediate);
    void setFeedback(float factor); // always glides
    void setInputGain(float factor, bool immediate);
    void setChase(float x);
    void reset();

    float getChase() const { return chaseRight; }
    float getDelayTime() const { return delay.getCurrent() / sampleRate; }
    float getDryLevel() const;
    float getWetLevel() const;
    float getFeedback() const { return feedback.getCurrent(); }
    float getInputGain() const { return inputGain.getCurrent(); }
    int getLineLength() const { return lineLength(); }

private:
    int wrap(int position) const;
    // The line's size, read from the line itself (it is never resized).
    int lineLength() const { return static_cast<int>(line.size()); }
    void clearIfOverflowed();

    SmoothedValue delay;
    SmoothedValue wetGain;
    SmoothedValue dryGain;
    SmoothedValue envelope;
    SmoothedValue feedback;
    SmoothedValue inputGain;
    float chaseLeft = 1.0f;
    float chaseRight = 0.0f;
    float sampleRate;
    int segmentLength = 0;
    std::vector<float> line;
    int writePosition;
    int reversePosition;
    int forwardPosition;
    int segmentStart;
    int previousSegmentStart;
    int fadeStart;
    float maxDelaySamples;
    int fadeLength;
};
