#pragma once

#include "delay/TapeLite/TapeLite.h"

// The light tape-echo delay: a TapeLite core on a line of the given maximum, the head low-pass
// at 4600 Hz, dry signal and input at full level from the start. The feedback reaches the core,
// which holds the knob to 0..1 (a NaN gives 0); the head corner is taken as it comes (the core keeps
// the head at 10 Hz or more, a NaN corner included), and a wet level with no finite gain is ignored.
// One owner thread; process allocates, locks and logs nothing.
class BoilerPlateTapeLite {
public:
    BoilerPlateTapeLite(int blockSize, float sampleRate, float maxDelaySec);

    void process(float* inL, float* inR, float* outL, float* outR) {
        core.process(inL, inL + blockSize, inR, outL, outR);
    }
    void process(const float* inLeftFirst, const float* inLeftLast, const float* inRight, float* outL, float* outR) {
        core.process(inLeftFirst, inLeftLast, inRight, outL, outR);
    }
    void reset() { core.reset(); }

    void setDelayTime(float seconds, bool immediate) { core.setDelayTime(seconds, immediate); }
    void setWetLvl(float dB, bool immediate);
    void setFeedback(float feedback, bool immediate);
    void setStereoSpread(float spread, bool immediate) { core.setStereoSpread(spread, immediate); }
    void setWowLevel(float level, bool immediate) { core.setWowLevel(level, immediate); }
    float setDryLevel(float dB, bool immediate) { return core.setDryLevel(dB, immediate); }
    void setInputGain(float gain, bool immediate) { core.setInputGain(gain, immediate); }
    // Takes the init flag as every setter here does and ignores it: the core sets the head corner at
    // once, with no smoother to jump. No unit control reaches it, so the flag may be left out.
    void setHeadCutoff(float hz, bool immediate = false);

    const TapeLite& getCore() const { return core; }

private:
    float maxDelaySec;
    int blockSize;
    TapeLite core;
};
