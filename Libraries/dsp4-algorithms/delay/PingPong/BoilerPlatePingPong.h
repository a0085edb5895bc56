#pragma once

#include "delay/PingPong/PingPong.h"

// The ping-pong digital delay: a PingPong core with one tap at 0.5 s to start with, panned
// evenly (left and right gain 0.5), on a line of the given maximum; dry signal and input at full
// level from the start. The unit hands "WetLvl" over as dB and "FdbkFc" as Hz. Feedback and
// stereo depth reach the core, which holds both knobs to 0..1 (NaN gives 0); the feedback corner is
// taken as it comes (a negative or NaN corner and a wet level with no finite gain are ignored).
// One owner thread; process allocates, locks and logs nothing.
class BoilerPlatePingPong {
public:
    BoilerPlatePingPong(int blockSize, float sampleRate, float maxDelaySec);

    // [inLeft, inLeftEnd): the unit passes inLeft + getBlockSize().
    void process(const float* inLeft, const float* inLeftEnd, const float* inRight, float* outLeft, float* outRight) {
        core.process(inLeft, inLeftEnd, inRight, outLeft, outRight);
    }
    void reset() { core.reset(); }

    void setDelayTime(float seconds, bool immediate, int tap); // the flag is not used
    void setWetLvl(float dB, bool immediate);
    void setFeedback(float feedback, bool immediate);
    void setFdbkFc(float hz);
    void setStereoDepth(float depth);
    float setDryLevel(float dB, bool immediate) { return core.setDryLevel(dB, immediate); }
    void setInputGain(float gain, bool immediate) { core.setInputGain(gain, immediate); }

    float getDelayTime(int tap) const { return core.getDelayTime(tap); }
    float getDryLevel() const { return core.getDryLevel(); }
    float getWetLevel() const { return core.getWetLevel(); }
    float getFeedback() const { return core.getFeedback(); }
    float getInputGain() const { return core.getInputGain(); }
    float getStereoDepth() const { return core.getStereoDepth(); }
    float getPanFrequency() const { return core.getPanFrequency(); }
    int getBlockSize() const { return blockSize; }
    const PingPong& getCore() const { return core; }

private:
    int blockSize;
    float maxDelaySec;
    PingPong core;
};
