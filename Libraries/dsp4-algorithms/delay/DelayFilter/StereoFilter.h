#pragma once

#include <vector>

#include "dsp4-math/ChamberlinSvf.h"
#include "dsp4-math/LfoTriangle.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/ZeroedArray.h"

// Filtered stereo delay core: two lines, left into left and right into right, read through
// allpass interpolators. Each wet output passes a state-variable band-pass whose centre a 0.08 Hz
// triangle LFO sweeps between the sweep bounds (one LFO a side, the right one from its own start
// phase); the feedback is taken ahead of the filter, so the repeats in the lines stay unfiltered.
// The band-pass damping is 0.5 (Q 2) while the delay set last is 0.333 s or shorter, the
// resonance damping above; it is chosen once a block.
//
// The sweep bounds and the resonance damping are taken as they come. A block whose damping and
// sweep the band-pass cannot settle with (a damping of 0 or below, a sweep reaching below 0 Hz or up
// to half the sample rate, or a sweep and damping past the filter's stability edge: its output would
// grow without bound) runs with the last ones it could; they take effect again once they settle. A
// sweep whose bottom is 0 Hz itself plays: there the band-pass holds still for the sample and settles
// everywhere else along the sweep.
//
// Levels, feedback and input gain glide once per block, the delays per sample (0.02 s each); the
// delays start at 0 and glide up after construction. The lines hold the longest delay given at
// construction and are never resized; a longer time is logged and clamped. The time law has no
// lower bound: a positive time under one sample is taken as it comes (its read leans on the line's
// oldest slot, as the glide up from 0 after construction does, and stays finite), while a NaN or a
// time of 0 or less, which has no past sample to read, gives one sample. One owner thread; process
// allocates, locks and logs nothing.
class StereoFilter {
public:
    StereoFilter(float initialDelayLeftSec, float initialDelayRightSec, float maxDelaySec, int blockSize,
                 float sampleRate, float rightLfoPhaseDeg);

    // [inLeft, inLeftEnd) with the other buffers as start pointers; outputs may be the inputs.
    void process(const float* inLeft, const float* inLeftEnd, const float* inRight, float* outLeft, float* outRight);

    void setDelayTimeLeft(float seconds, bool immediate);
    void setDelayTimeRight(float seconds, bool immediate);
    float setDryLevel(float dB, bool immediate); // returns the linear gain
    float setWetLevel(float dB, bool immediate);
    void setFeedback(float factor, bool immediate);
    void setInputGain(float factor, bool immediate);
    void setSweepMin(float hz) { sweepMin = hz; }
    void setSweepMax(float hz) { sweepMax = hz; }
    void setResonanceDamping(float damping) { resonanceDamping = damping; }
    void reset();

    float getDelayTimeLeft() const { return delayLeft.getCurrent() / sampleRate; }
    float getDelayTimeRight() const { return delayRight.getCurrent() / sampleRate; }
    float getDryLevel() const;
    float getWetLevel() const;
    float getFeedback() const { return feedback.getCurrent(); }
    float getInputGain() const { return inputGain.getCurrent(); }
    float getSweepMin() const { return sweepMin; }
    float getSweepMax() const { return sweepMax; }
    int getLineLength() const { return length; }
    // The damping the last block ran with.
    float getBlockDamping() const { return svfLeft.getDamping(); }
    // The band-passes' frequency coefficients as the last sample left them, each following its LFO.
    float getSweepCoefficientLeft() const { return svfLeft.getFreqCoefficient(); }
    float getSweepCoefficientRight() const { return svfRight.getFreqCoefficient(); }
    // Whether the band-pass settles with this damping over a sweep between the two bounds (Hz).
    static bool settles(float sweepLowHz, float sweepHighHz, float damping, float sampleRate);

private:
    void setDelay(SmoothedValue& smoother, float seconds, bool immediate);

    // The band-pass damping while the delay is short, and the delay (s) above which the resonance
    // damping applies.
    float fixedDamping = 0.5f;
    float resonanceThreshold = 0.333f;
    SmoothedValue delayLeft;
    SmoothedValue delayRight;
    SmoothedValue wetGain;
    SmoothedValue dryGain;
    SmoothedValue feedback;
    SmoothedValue inputGain;
    LfoTriangle lfoLeft;
    LfoTriangle lfoRight;
    ChamberlinSvf svfLeft;
    ChamberlinSvf svfRight;
    float allpassLeft = 0.0f;
    float allpassRight = 0.0f;
    float readGain = 1.0f;
    float sweepMin = 100.0f;
    float sweepMax = 2000.0f;
    float sampleRate;
    ZeroedArray<float> lineLeft;
    ZeroedArray<float> lineRight;
    int length;
    int writeLeft;
    int writeRight;
    float maxDelaySamples;
    float resonanceDamping = fixedDamping;
    float delaySeconds;
    // The sweep and damping the band-pass last ran with: a block whose own the band-pass cannot
    // settle with (see settles) runs on these instead, so they are state, not copies.
    float runSweepMin = 100.0f;
    float runSweepMax = 2000.0f;
    float runDamping = fixedDamping;
};
