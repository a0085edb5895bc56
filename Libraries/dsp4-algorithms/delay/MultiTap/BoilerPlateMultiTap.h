#pragma once

#include "delay/MultiTap/MultiTap.h"

// The multi-tap digital delay: a MultiTap core with three taps at t, 2t and 3t (0.2, 0.4 and 0.6 s
// to start with), all at gain 0.99 on both sides, on a 2 s line with 0.02 s smoothing; the dry
// signal at full level from the start. The mode picks which taps sound; t is at most 0.5 s.
// Feedback is a knob held to 0..1 (a NaN gives 0); the feedback corner is
// taken as it comes (a negative or NaN one is ignored), and so is the level (one whose gain is not
// a finite number, a NaN or +infinity among them, is ignored; -infinity dB is a wet gain of 0). One
// owner thread; process allocates, locks and logs nothing.
class BoilerPlateMultiTap {
public:
    static constexpr float kMaxTimeSec = 0.5f;
    static constexpr float kTapGain = 0.99f;

    // The unit's further argument is not used.
    BoilerPlateMultiTap(int blockSize, float sampleRate, float unused = 0.0f);

    void process(float* inL, float* inR, float* outL, float* outR) {
        core.process(inL, inL + blockSize, inR, outL, outR);
    }
    void reset() { core.reset(); }

    void setLevel(float dB, bool immediate);
    void setDelayTime(float seconds, bool immediate);
    void setTapDelayTime(int tap, float seconds) { core.setDelayTime(tap, seconds, false); }
    void setFeedback(float feedback, bool immediate);
    // setBrite takes the unit's init flag (true on init, false on a live change), as the unit's
    // control handler passes it, and does not use it: the corner changes at once either way.
    void setBrite(float hz, bool immediate);
    // 0: taps 1 and 2; 1: taps 2 and 3; 2: taps 1 and 3; 3: all three. Any other mode changes nothing.
    // The mode alone: it sets the tap gains at once, with nothing to glide, so an init flag would
    // choose nothing; the unit passes the value alone on init and on a live change.
    void setMode(int mode);
    float setDryLevel(float dB, bool immediate) { return core.setDryLevel(dB, immediate); }
    void setInputGain(float gain, bool immediate) { core.setInputGain(gain, immediate); }

    float getDelayTime(int tap) const { return core.getDelayTime(tap); }
    float getWetLevel() const { return core.getWetLevel(); }
    float getDryLevel() const { return core.getDryLevel(); }
    float getFeedback() const { return core.getFeedback(); }
    float getInputGain() const { return core.getInputGain(); }

    const MultiTap& getCore() const { return core; }

private:
    MultiTap core;
    int blockSize;
};
