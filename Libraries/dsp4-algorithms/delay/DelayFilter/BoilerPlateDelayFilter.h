#pragma once

#include "delay/DelayFilter/StereoFilter.h"

// The filtered digital delay: a StereoFilter core on a line of the given maximum, both echoes at
// 0.575 s to start with and the two sweep LFOs in phase; dry signal and input at full level from
// the start. "Frequency" moves the sweep from 100..500 Hz (0) to 500..5000 Hz (1), "Resonance"
// the band-pass damping from 1 down to 0.125 (used above 0.333 s). Feedback is held to
// -1..1; frequency and resonance pass on as they come (the core runs its band-pass with the last sweep
// and damping it settles with) and a NaN level is ignored. The seamless tempo hook
// makes both delays jump. One owner thread; process allocates, locks and logs nothing.
class BoilerPlateDelayFilter {
public:
    static constexpr float kInitialDelaySec = 0.575f;

    BoilerPlateDelayFilter(int blockSize, float sampleRate, float maxDelaySec)
        : BoilerPlateDelayFilter(blockSize, sampleRate, maxDelaySec, 0.0f) {}

    void process(float* inL, float* inR, float* outL, float* outR) {
        core.process(inL, inL + blockSize, inR, outL, outR);
    }
    void reset() { core.reset(); }

    void setLevel(float dB, bool immediate);
    void setDelayTime(float seconds, bool immediate);
    void setFeedback(float feedback, bool immediate);
    // The sweep and the resonance take the value alone: the filtered-delay core holds no ramp for either, so
    // a value applies at once, init or set. These setters belong to the delay wrapper, so their form holds
    // for the unit too: its handlers forward the knob value without the init flag.
    void setFrequency(float x);
    float setResonance(float x); // returns the damping
    void setDelayTimeSeamless(float seconds) { setDelayTime(seconds, true); }

    const StereoFilter& getCore() const { return core; }

protected:
    BoilerPlateDelayFilter(int blockSize, float sampleRate, float maxDelaySec, float rightLfoPhaseDeg);

private:
    float maxDelaySec;
    int blockSize;
    StereoFilter core;
};
